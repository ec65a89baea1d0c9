/*
 * Computes a guardian's stats from level, path, talents, gear and running auras, and applies the
 * life, armour and rage gained in a fight. updateStats runs fullGroup for what rests on level,
 * talents and gear, then commonGroup for what shouts and auras change; an auraOnly call skips the
 * first. commonGroup builds on results that fullGroup left in GuardianStats, so a full update must
 * come first. onCrit and addRage change values between updates, so the same stats and resources
 * objects have to be passed on from call to call. offence and defence copy out the current
 * numbers.
 */
#include "guardian/rules/guardian_stats.h"

#include <algorithm>
#include <cmath>

#include "board/grid/aura_entries.h"
#include "engine/core/numbers.h"
#include "engine/core/value.h"
#include "engine/time/clock.h"
#include "items/equipment_totals.h"
#include "talents/guardian_experience.h"

namespace drunvald {
namespace {

constexpr double kBaseLifeAndMana = 90;
constexpr double kLifeAndManaPerLevel = 10;
constexpr double kBaseWeaponDamage = 1.5;
constexpr double kWeaponDamagePerLevel = 0.1;
constexpr double kBaseAttackInterval = 2;  // seconds
// Applied once per level, so each level takes 0.1 percent off the interval that is left.
constexpr double kAttackIntervalDecay = 0.999;
constexpr double kBaseCritMultiplier = 150;
constexpr double kFighterRage = 100;
constexpr double kMaxRefund = 0.95;
constexpr double kBaseRefund = 0.55;
constexpr double kShoutFactor = 1.1;
constexpr double kMostDamageReduction = 0.9;
// minDamage and maxDamage lie at 70 and 130 percent of weaponDamage, before shouts and auras.
constexpr double kMinDamageShare = 0.7;
constexpr double kMaxDamageShare = 1.3;
constexpr double kOutOfFightHealSeconds = 5;
// Turns percentage points into a fraction. Item stats read without it, such as Movespeed and
// Attackspeed, enter the formulas as fractions already: 0.25 means a quarter more.
constexpr double kPercent = 0.01;

/// Reads the three sources of the formulas: talents (T), item totals (I) and running auras (A).
class Sources {
public:
    // Keeps only a reference, so the inputs must outlive this object.
    explicit Sources(const GuardianStatInputs& inputs) : inputs_(inputs) {}

    // Without an adventure, items or auras the matching reader gives 0, so the formulas need no
    // null checks of their own.
    double T(std::string_view name) const { return inputs_.adventure ? talentLevel(*inputs_.adventure, name) : 0; }
    double I(std::string_view name) const { return inputs_.items ? (*inputs_.items)[name] : 0; }
    /// A talent and the item stat of the same name.
    double TI(std::string_view name) const { return T(name) + I(name); }
    bool hasItem(std::string_view name) const { return inputs_.items && inputs_.items->itemStats.contains(name); }
    double A(AuraEffectName name) const { return inputs_.auras ? inputs_.auras->valueOf(name) : 0; }

private:
    const GuardianStatInputs& inputs_;
};

// An empty path equals neither constant and gets 5, like any path other than these two.
double baseArmourOf(std::optional<GuardianPath> path) {
    if (path == GuardianPath::Fighter) return 15;
    if (path == GuardianPath::Builder) return 10;
    return 5;
}

/// Intelligence, strength, life, armour and the other defences.
void attributesAndDefence(GuardianStats& s, const GuardianStatInputs& in, const Sources& src) {
    const int L = in.level;
    s.Intelligence = (src.I("Intelligence") + 2 * src.T("Arcane Studies")) * (1 + 0.05 * src.TI("Arcane Mind"));
    s.Strength = src.I("Strength") * (1 + kPercent * src.I("percStrength")) * (1 + 0.04 * src.T("Heavy Strikes"));
    // Half of Strength counts as armour points below, while life takes 0.2 of the whole Strength.
    const double mStr = 0.5 * s.Strength;
    // At level 10 with 50 Life, 100 Strength and Constitution 2 this is (90 + 100 + 50 + 20) * 1.1
    // = 286.
    s.originalMaxHp = roundHalfUp((kBaseLifeAndMana + kLifeAndManaPerLevel * L + src.I("Life") + 0.2 * s.Strength) *
                                  (1 + 0.05 * src.T("Constitution")));
    // hp_inc holds the life won in onCrit, which a full update would otherwise wipe out.
    // originalMaxHp stays without it because onCrit takes both its gain and its limit from that
    // value.
    s.maxHp = s.originalMaxHp + s.hp_inc;
    s.blockchance = 0.03 * src.TI("Block Mastery");
    s.blockvalue = 0.6;
    s.parry = src.I("Parry");
    s.dodge = src.I("Dodge");
    s.originalArmour =
        roundHalfUp((baseArmourOf(in.adventurePath) + src.I("Armour") + mStr) * (1 + 0.1 * src.TI("Heavy Plating")));
    s.armour = s.originalArmour + s.armour_inc;
    // The armour before auras. commonGroup multiplies this value afresh on each update, so an aura
    // does not compound from tick to tick.
    s.baseArmour = s.armour;
    s.movespeed = 1 + src.I("Movespeed");
    // Falls as movespeed rises: a movespeed of 1.25 at an effective game speed of 1 gives 800.
    s.speed = 1000 / s.movespeed / effectiveGameSpeed(in.gameSpeed);
    s.itemQuantity = 1 + kPercent * src.I("Item_Quantity");
    s.itemRarity = 1 + kPercent * src.I("Item_Rarity");
    s.fire_res = src.I("Fire_Res.");
    s.frost_res = src.I("Cold_Res.");
    s.lightning_res = src.I("Lightning_Res.");
    s.poison_res = src.I("Poison_Res.");
}

/// The weapon, crits, armour break and what a hit or a kill brings.
void weaponAndOffence(GuardianStats& s, const GuardianStatInputs& in, const Sources& src, double rage) {
    const double mInt = 0.5 * s.Intelligence;
    const double mStr = 0.5 * s.Strength;
    const double least = kBaseWeaponDamage + kWeaponDamagePerLevel * in.level;
    // The level sets a floor under the weapon's own damage, and Weapon_Damage comes on top of
    // either. At level 10 with Damage 2, Weapon_Damage 1 and 80 Strength: (2.5 + 1) * (1 + 0.015 *
    // 40) = 5.6. The inner max keeps negative Strength from lowering the result.
    s.weaponDamage = (std::max(least, src.I("Damage")) + src.I("Weapon_Damage")) * std::max(1.0, 1 + 0.015 * mStr);
    // Rage enters weaponDamage only here, in the full group, so newly gained rage has no effect on
    // it until the next full update.
    if (rage > 0) s.weaponDamage *= 1 + rage * s.ragemodifier;
    // Five seconds expressed in action intervals: with an interval of 100 this is 50.
    s.animationCooldown = kOutOfFightHealSeconds * 1000 / in.actionInterval;
    s.accuracy = src.I("Accuracy");
    s.crit = src.I("Crit");
    s.critMultiplier = roundHalfUp(kBaseCritMultiplier + src.I("Crit_Multiplier") + mInt);
    s.executionMultiplier = 1 + 0.1 * src.TI("Executioner");
    s.armourbreak =
        src.I("Armourbreak") + 0.1 * src.T("Armourbreak") + 0.1 * src.T("Embrittling Mind") * s.Intelligence;
    s.cooldownReduction = src.I("CD_Reduction");
    s.rangedAttackDist = 3;
    s.rangedAttackID = 4004;
    s.arcane_res_Pen = kPercent * src.I("arcane_res_Pen");
    s.fire_res_Pen = kPercent * src.I("fire_res_Pen");
    s.frost_res_Pen = kPercent * src.I("frost_res_Pen");
    s.basic_spell_CD = kPercent * src.I("basic_spell_CD");
    s.double_TD_on_Hit = kPercent * src.I("double_TD_on_Hit");
    s.rage_on_Hit = src.I("rage_on_Hit");
    s.more_enh_materials = 1 + 0.2 * src.TI("Extra Materials");
    s.extraEnhancedArrows = src.I("extraArrows");
    // Either path being Fighter is enough. With a maximum of 0, addRage holds rage at 0, unless
    // gear adds some maxRage below.
    s.maxRage =
        in.adventurePath == GuardianPath::Fighter || in.constructorPath == GuardianPath::Fighter ? kFighterRage : 0;
    if (src.I("maxRage") > 0) s.maxRage += src.I("maxRage");
    const auto coins = [&](std::optional<double>& family, std::string_view key) {
        // Asks whether the stat is present, not whether it is above 0: a listed stat of 0 sets the
        // factor to 1.
        if (src.hasItem(key)) family = 1 + kPercent * src.I(key);
    };
    coins(s.extraCoins.fire, "extraCoins_fire");
    coins(s.extraCoins.frost, "extraCoins_frost");
    coins(s.extraCoins.arachnoid, "extraCoins_arachnoid");
    coins(s.extraCoins.orc, "extraCoins_orcs");
    s.shoutAndAuraArea = 1 + 0.1 * src.TI("Shout & Aura Mastery");
    // Gear adds to the talent but cannot replace it: talent 3 and item 2 give 0.002 * 5 = 0.01,
    // item 2 alone gives 0.
    s.blooddrinkerGain = src.T("Blooddrinker") > 0 ? 0.002 * src.TI("Blooddrinker") : 0;
}

/// Mana and everything that spells and runes read.
void manaAndSpells(GuardianStats& s, const GuardianStatInputs& in, const Sources& src) {
    const double mInt = 0.5 * s.Intelligence;
    // At level 10 with 30 Mana, 40 Intelligence and 10 percMana this is (90 + 100 + 30 + 20) * 1.1
    // = 264. The regeneration below starts from 1 percent of it, so it has to be computed first.
    s.maxMana = roundHalfUp((kBaseLifeAndMana + kLifeAndManaPerLevel * in.level + src.I("Mana") + mInt) *
                            (1 + kPercent * src.I("percMana")));
    s.manaRegen = kPercent * s.maxMana * (1 + kPercent * src.I("Mana_Regen."));
    s.inFightManaRegen = 0.1 * src.T("Manaflow") * s.manaRegen;
    s.spelldamage = 1 + kPercent * src.I("Spelldamage") + 0.015 * mInt;
    // Arcane Overload works on two stats: level 2 gives a mana multiplier of 1.1 and, in the next
    // line, a cooldown reduction of 0.1.
    s.manaMultiplier = 1 + 0.05 * src.T("Arcane Overload");
    s.spellCDreduction = 0.05 * src.T("Arcane Overload");
    s.spellAreaMulti = 1 + 0.05 * src.T("Combustion");
    s.spellRangeMulti = 1 + 0.05 * src.T("Velocity");
    // Needs crit and armourbreak from weaponAndOffence, so that function has to run earlier.
    s.spellcrit = s.crit + kPercent * src.T("Violent Impact");
    s.spellarmourbreak = 0.2 * src.T("Shattering") * s.armourbreak;
    s.incinerating = kPercent * src.T("Incinerate");
    s.cascade = src.TI("Cascade");
    s.armageddon = src.TI("Armageddon");
    s.armageddon_chance = 0.05;
    if (src.hasItem("teleport_carry")) s.teleport_carry = src.I("teleport_carry");
    s.frostRuneSpecializationMulti = 1 - 0.03 * src.TI("Frost Rune Specialization");
    s.fireRuneSpecializationMulti = 1 - 0.03 * src.TI("Fire Rune Specialization");
    s.arcaneRuneSpecializationMulti = 1 - 0.03 * src.TI("Arcane Rune Specialization");
    s.debuffDurationMulti = 1 + 0.05 * src.T("Frozen Bones");
}

/// What the guardian lends to towers, buildings, bombs and the turret.
void builderBonuses(GuardianStats& s, const GuardianStatInputs& in, const Sources& src) {
    const double mInt = 0.5 * s.Intelligence;
    const double mStr = 0.5 * s.Strength;
    s.constructionSpeed = 10 * src.T("Speedy Builder") + src.I("Buildspeed");
    TowerBonuses& t = s.towers;
    t.level = in.level;
    // The three factors multiply, but Towerquality and Intelligence add up within the second.
    // Quality Work 10, Towerquality 20 and 60 Intelligence give 1.1 * (1 + 0.2 + 0.3) = 1.65.
    t.towerQuality = (1 + kPercent * src.T("Quality Work")) * (1 + kPercent * src.I("Towerquality") + kPercent * mInt) *
                     (1 + kPercent * src.I("percTQ"));
    t.towerDamage = 1 + 0.015 * mStr + kPercent * src.I("Towerdamage");
    t.towerCrit = kPercent * src.I("towerCrit");
    t.towerAttkSpeed = 1 + kPercent * src.I("towerAttkSpeed");
    t.accuracy = s.accuracy;
    t.critMultiplier = s.critMultiplier;
    t.ragemodifier = s.ragemodifier;
    t.clockworkTalent = toInt(src.T("Clockwork"));
    t.carnageTalent = toInt(src.T("Shout of Carnage"));
    // The talent takes off 0.025 per level, while the item stat of the same name is subtracted as
    // a fraction.
    s.costMultiplier = 1 - 0.025 * src.T("Efficiency") - src.I("Efficiency");
    // Recycling 5 reaches 0.55 + 0.4 = 0.95, the cap, so further levels add nothing.
    s.refundMultiplier = std::min(kMaxRefund, kBaseRefund + 0.08 * src.T("Recycling"));
    s.explosivesQuality = 1 + 0.1 * src.TI("Enhanced Explosives");
    s.explosivesSpeed = 1 + 0.1 * src.T("Aerodynamic");
    s.explosivesCDreduction = 0.05 * src.TI("Enhanced Explosives");
    s.additionalBombs = 0.2 * src.T("Aerodynamic");
    s.energyMultiplier = 1;
    // maxEnergy is only read here, so it must be set before the update.
    s.energyRegen = kPercent * s.maxEnergy * (1 + kPercent * src.I("Energy_Regen."));
}

void turretModifiers(GuardianStats& s, const Sources& src) {
    TurretModifiers& t = s.turret;
    t.turretHP = t.turretArmour = 1 + 0.05 * src.TI("Turret Plating");
    // Gear alone counts here, and two points make one step: 3 points give 1 + floor(1.5) = 2.
    t.turretAgrressionLvl = 1 + toInt(std::floor(0.5 * src.I("Turret Plating")));
    t.turretDamage = 1 + 0.02 * src.TI("Turret Damage");
    t.turretProjectiles = 1 + 0.15 * src.TI("Turret Damage");
    t.turretTowerStatsMulti = 0.05 * src.TI("Turret Mastery");
    // The turret gets a share of what the towers gain above 1, so towerQuality and towerDamage
    // must be ready. With Turret Mastery 4 the share is 0.2: a quality of 1.5 becomes 1.1 and a
    // damage of 1.25 becomes 1.05, which together multiply turretDamage by 1.155.
    t.turretTowerQualityMulti = 1 + (s.towers.towerQuality - 1) * t.turretTowerStatsMulti;
    t.turretTowerDamageMulti = 1 + (s.towers.towerDamage - 1) * t.turretTowerStatsMulti;
    t.extraTurretChance = kPercent * src.I("extraTurretChance");
    // Cleared first so that a value from an earlier update does not outlast the mastery; without
    // mastery it stays absent.
    t.turretAttSpeed.reset();
    if (t.turretTowerStatsMulti > 0) {
        t.turretHP *= t.turretTowerQualityMulti;
        t.turretArmour *= t.turretTowerQualityMulti;
        t.turretAttSpeed = t.turretTowerQualityMulti;
        t.turretDamage *= t.turretTowerQualityMulti * t.turretTowerDamageMulti;
    }
}

// The order matters. Strength and Intelligence come first, weaponAndOffence then supplies crit,
// accuracy and armourbreak to the next two, and turretModifiers reads the tower bonuses.
void fullGroup(GuardianStats& s, const GuardianStatInputs& in, const Sources& src, double rage) {
    attributesAndDefence(s, in, src);
    weaponAndOffence(s, in, src, rage);
    manaAndSpells(s, in, src);
    builderBonuses(s, in, src);
    turretModifiers(s, src);
    s.nextLvlExp = calculateGuardianExp(in.level);
}

/// A resistance that an aura tops up: the aura covers a share of what the gear leaves open.
double withAuraResistance(double base, double aura) {
    // A base of 0.4 with an aura of 0.5 gives 0.4 + 0.6 * 0.5 = 0.7, so two shares below 1 never
    // add up to 1. A base of 0 or less is replaced by the aura.
    if (aura == 0) return base;
    return base > 0 ? base + (1 - base) * aura : aura;
}

double damageReduction(double armour, const GuardianStatInputs& in) {
    if (in.armMultis.empty()) return 0;  // no table from the server yet: no reduction rather than the cap
    const auto last = static_cast<int>(in.armMultis.size()) - 1;
    // Levels beyond the table use its last entry: with five entries, level 3 reads index 4 and so
    // does level 10.
    const double divisor = in.armMultis[static_cast<std::size_t>(std::clamp(in.level + 1, 0, last))];
    // Keeps the division below from a zero or negative divisor. In the normal case 50 armour
    // against 150 gives 50 / 200 = 0.25.
    if (armour + divisor <= 0) return 0;
    return std::min(kMostDamageReduction, armour / (armour + divisor));
}

/// Attack speed and damage: what shouts and auras change from tick to tick.
void attackGroup(GuardianStats& s, const GuardianStatInputs& in, const Sources& src) {
    const double shout = in.battleshout > 0 ? kShoutFactor : 1;
    // Set anew from gear each time, so the bonus of the carnage shout ends with the shout and does
    // not pile up. With Shout of Carnage 3 the bonus is 0.08.
    s.crit = src.I("Crit");
    if (in.carnageshout > 0) s.crit += kPercent * (5 + src.T("Shout of Carnage"));
    // This is the interval between attacks in seconds, so each bonus divides it. At level 0 with
    // Swiftness 5 it is 2 / 1.2 = 1.67, and a battle shout brings it to 1.52.
    s.Attackspeed = kBaseAttackInterval * std::pow(kAttackIntervalDecay, in.level) / (1 + 0.04 * src.T("Swiftness")) /
                    (1 + src.I("Attackspeed")) / shout;
    s.Attackspeed /= 1 + src.A(AuraEffectName::Attackspeed);
    s.actioncooldown = s.Attackspeed * 1000 / in.actionInterval;
    const double factor =
        shout * (1 + src.A(AuraEffectName::Damage)) * (1 + src.A(AuraEffectName::Rage) * s.ragemodifier);
    // With weaponDamage 10, a battle shout and a damage aura of 0.2 the factor is 1.32, and 9.24
    // and 17.16 round to 9 and 17.
    s.minDamage = roundHalfUp(s.weaponDamage * kMinDamageShare * factor);
    s.maxDamage = roundHalfUp(s.weaponDamage * kMaxDamageShare * factor);
    s.towers.crit = s.crit;
}

void commonGroup(GuardianStats& s, const GuardianStatInputs& in, const Sources& src) {
    // Starts with an assignment, so the additions below count once per update.
    s.inFightRegen = 0.003 * src.T("Trollblood") + src.I("Life_Regen.");
    if (in.inStasis > 0) s.inFightRegen += 0.02 * src.TI("Stasis");
    s.inFightRegen += src.A(AuraEffectName::LifeRegen);
    attackGroup(s, in, src);
    s.Armourpenetration = src.I("Armourpenetration") + src.A(AuraEffectName::Armourpenetration);
    // Comes before damageRed and thorns, which both use the armour with the aura in it.
    s.armour = s.baseArmour * (1 + src.A(AuraEffectName::ArmourMultiplier));
    s.damageRed = damageReduction(s.armour, in);
    s.thorns = src.I("Thorns") + src.I("ThornsPercentage") * s.armour;
    s.proj_res = withAuraResistance(src.I("proj_res"), src.A(AuraEffectName::ProjectileProtection));
    s.dot_res = withAuraResistance(src.I("dot_res"), src.A(AuraEffectName::DotResistance));
}

}  // namespace

double talentLevel(const Value& adventure, std::string_view talent) {
    return adventure[talent].numberOr(0);
}

double GuardianStats::runeSpecializationMulti(std::string_view runeKind) const {
    // A multiplier falls by 0.03 per specialization level, so level 5 gives 0.85. Another kind of
    // rune gets the neutral 1.
    if (runeKind == "Fire Rune") return fireRuneSpecializationMulti;
    if (runeKind == "Frost Rune") return frostRuneSpecializationMulti;
    if (runeKind == "Arcane Rune") return arcaneRuneSpecializationMulti;
    return 1;
}

Offence GuardianStats::offence() const {
    // A copy of the values as they stand: take a new one after each update, since this one does
    // not follow later changes.
    return {
        .accuracy = accuracy,
        .crit = crit,
        .spellcrit = spellcrit,
        .critMultiplier = critMultiplier,
        .executionMultiplier = executionMultiplier,
        .Armourpenetration = Armourpenetration,
        .resistancePenetration = {.fire_res = fire_res_Pen, .frost_res = frost_res_Pen, .arcane_res = arcane_res_Pen},
        .armourbreak = armourbreak,
        .spellarmourbreak = spellarmourbreak,
        .incinerating = incinerating,
    };
}

Defence GuardianStats::defence() const {
    return {
        .parry = parry,
        .dodge = dodge,
        .blockchance = blockchance,
        .blockvalue = blockvalue,
        .resistances = {.fire_res = fire_res,
                        .frost_res = frost_res,
                        .lightning_res = lightning_res,
                        .poison_res = poison_res},
        .proj_res = proj_res,
        .dot_res = dot_res,
        .armour = armour,
        .damageRed = damageRed,
        .thorns = thorns,
    };
}

bool updateStats(GuardianStats& stats, const GuardianStatInputs& inputs, StatUpdate update,
                 GuardianResources& resources) {
    const Sources sources(inputs);
    stats.projTowerBaseDamage = 0;
    stats.towerRootChance = 0;
    // Without this group, commonGroup works with the weaponDamage and baseArmour of the last full
    // update.
    if (!update.auraOnly) fullGroup(stats, inputs, sources, resources.rage);
    commonGroup(stats, inputs, sources);
    // Runs after both groups so that it fills up to the new maximums. Rage is left as it is.
    if (update.fullHeal) {
        resources.hp = stats.maxHp;
        resources.mana = stats.maxMana;
    }
    bool towersChanged = false;
    if (inputs.projTowerBaseDamage && inputs.projTowerBaseDamage->held()) {
        stats.projTowerBaseDamage += inputs.projTowerBaseDamage->value;
        towersChanged = true;
    }
    if (inputs.towerRootChance && inputs.towerRootChance->held()) {
        stats.towerRootChance += inputs.towerRootChance->value;
        towersChanged = true;
    }
    stats.towers.projTowerBaseDamage = stats.projTowerBaseDamage;
    stats.towers.towerRootChance = stats.towerRootChance;
    // True whenever one of the two tower bonuses is held, even if its value is the same as in the
    // last call.
    return towersChanged;
}

bool onCrit(GuardianStats& stats, GuardianResources& resources) {
    // Gains end once maxHp is twice the original. With an original of 200 and a gain of 0.01 each
    // crit adds 2 life, so 100 crits reach the limit of 400.
    if (stats.blooddrinkerGain <= 0 || stats.maxHp >= 2 * stats.originalMaxHp) return false;
    const double life = stats.originalMaxHp * stats.blooddrinkerGain;
    const double armour = stats.originalArmour * stats.blooddrinkerGain;
    stats.maxHp += life;
    stats.hp_inc += life;
    resources.hp += life;
    // All three armour fields move together: armour takes effect at once, baseArmour carries the
    // gain through the next commonGroup, and armour_inc carries it through the next full update.
    stats.baseArmour += armour;
    stats.armour += armour;
    stats.armour_inc += armour;
    return true;
}

RageGain addRage(GuardianResources& resources, const GuardianStats& stats, std::optional<double> amount) {
    constexpr double kRageStep = 10;
    constexpr double kRageStepMargin = 2;
    if (!amount) return {};
    resources.rage = std::min(resources.rage + *amount, stats.maxRage);
    // Asks for a stat refresh when the new total lands in the first two points of a step of ten:
    // 31 leaves 1 and does, 35 leaves 5 and does not. The damage from rage is thus not recomputed
    // on every gain.
    return {.redraw = true, .refreshStats = std::fmod(resources.rage, kRageStep) < kRageStepMargin};
}

double rageFromKill(std::optional<double> metalScraps) {
    constexpr double kRagePerScrap = 0.2;
    // Never less than 1: 20 scraps give 4, 3 scraps would give 0.6 and are raised to 1, and a kill
    // without a scrap value also gives 1.
    return metalScraps ? std::max(1.0, kRagePerScrap * *metalScraps) : 1;
}

bool bloodrageTriggers(double bloodrageLevel, int draw) {
    // At level 5 a draw of 5 triggers and 6 does not. The first test keeps a draw of 0 from
    // triggering at level 0.
    return bloodrageLevel > 0 && draw <= bloodrageLevel;
}

}  // namespace drunvald
