#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "board/rules/tower_formulas.h"
#include "combat/rules/combat_unit.h"
#include "talents/guardian_path.h"

namespace drunvald {

class AuraEntries;
class Value;
struct EquipmentTotals;

/// A talent's level in the adventure box, which keeps every talent under its own name; 0 when absent or not a number.
double talentLevel(const Value& adventure, std::string_view talent);

/// A tower buff that a consumable gives while it lasts.
struct HeldTowerBuff {
    double value = 0;
    std::optional<double> duration;       ///< Ticks, for buffs that run out with time.
    std::optional<double> remainingUses;  ///< Tower projectiles, for buffs that are used up.
    bool freeConsumable = false;          ///< Used up outside the countdown: no longer held.

    bool held() const { return !freeConsumable && (duration.value_or(0) > 0 || remainingUses.value_or(0) > 0); }
};

/// Everything that the guardian's stats are worked from. Pointers that are null count as empty.
struct GuardianStatInputs {
    int level = 1;
    /// The adventure's `guardianPath`: base armour and the rage capacity.
    std::optional<GuardianPath> adventurePath;
    /// The path the guardian was made with, which also gives a Fighter its rage.
    std::optional<GuardianPath> constructorPath;
    /// The adventure box's data: talent levels under their names, `Armourbreak` likewise.
    const Value* adventure = nullptr;
    const EquipmentTotals* items = nullptr;
    /// The guardian's running aura effects.
    const AuraEntries* auras = nullptr;
    int battleshout = 0;   ///< Ticks left of Battle Shout.
    int carnageshout = 0;  ///< Ticks left of Shout of Carnage.
    int inStasis = 0;      ///< Ticks of stasis left.
    std::optional<HeldTowerBuff> projTowerBaseDamage;
    std::optional<HeldTowerBuff> towerRootChance;
    double actionInterval = 50;  ///< Milliseconds of game time per tick.
    double gameSpeed = 1;        ///< `speedMode`.
    /// The server's armour table, entry 0 for level 0: the guardian reads the entry of its level + 1.
    std::span<const double> armMultis;
};

/// What a guardian's hit points, mana, rage and energy stand at. The stats read rage and fill life and mana.
struct GuardianResources {
    double hp = 0;
    double mana = 0;
    double rage = 0;
    double energy = 100;
};

/// The metal-scrap multipliers by monster family; a family without one keeps 1.
struct ExtraCoins {
    std::optional<double> fire, frost, arachnoid, orc;
};

/// The allied turret's modifiers.
struct TurretModifiers {
    double turretHP = 1;
    double turretArmour = 1;
    int turretAgrressionLvl = 1;
    double turretDamage = 1;
    double turretProjectiles = 1;
    double turretTowerStatsMulti = 0;
    double turretTowerQualityMulti = 1;
    double turretTowerDamageMulti = 1;
    std::optional<double> turretAttSpeed;
    double extraTurretChance = 0;
};

/// Every stat that the guardian's level, talents, gear, auras, shouts and buffs give it. Chances and shares are
/// fractions; critical multipliers are percent.
struct GuardianStats {
    static constexpr double kRagemodifier = 0.005;

    double Intelligence = 0;
    double Strength = 0;

    // Life and defence
    double originalMaxHp = 100;
    double maxHp = 100;
    double hp_inc = 0;  ///< Grows with Blooddrinker's crits and survives every update.
    double originalArmour = 0;
    double armour = 0;
    double armour_inc = 0;  ///< Likewise.
    double baseArmour = 0;
    double damageRed = 0;
    double blockchance = 0;
    double blockvalue = 0.6;
    double parry = 0;
    double dodge = 0;
    double fire_res = 0;
    double frost_res = 0;
    double lightning_res = 0;
    double poison_res = 0;
    double proj_res = 0;
    double dot_res = 0;
    double thorns = 0;

    // Resources
    double maxMana = 100;
    double manaRegen = 1;         ///< Per second.
    double inFightManaRegen = 0;  ///< Per second.
    double inFightRegen = 0;      ///< Share of `maxHp` per second.
    double maxRage = 0;
    double maxEnergy = 100;
    double energyRegen = 1;
    double energyMultiplier = 1;
    double manaMultiplier = 1;
    double ragemodifier = kRagemodifier;

    // Movement and attacks
    double movespeed = 1;
    double speed = 1000;  ///< Milliseconds per cell.
    double weaponDamage = 1.5;
    double minDamage = 1;
    double maxDamage = 2;
    double Attackspeed = 2;      ///< Seconds per weapon attack.
    double actioncooldown = 40;  ///< Ticks between weapon attacks.
    double animationCooldown = 100;
    double accuracy = 0;
    double crit = 0;
    double critMultiplier = 150;
    double executionMultiplier = 1;
    double Armourpenetration = 0;
    double armourbreak = 0;
    double rangedAttackDist = 3;  ///< Cells.
    int rangedAttackID = 4004;
    double double_TD_on_Hit = 0;
    double rage_on_Hit = 0;
    ExtraCoins extraCoins;
    double itemQuantity = 1;
    double itemRarity = 1;

    // Spells and abilities
    double spelldamage = 1;
    double spellcrit = 0;
    double spellarmourbreak = 0;
    double incinerating = 0;
    double arcane_res_Pen = 0;
    double fire_res_Pen = 0;
    double frost_res_Pen = 0;
    double spellCDreduction = 0;
    double spellAreaMulti = 1;
    double spellRangeMulti = 1;
    double cooldownReduction = 0;
    double basic_spell_CD = 0;
    double shoutAndAuraArea = 1;
    double debuffDurationMulti = 1;
    double cascade = 0;
    double armageddon = 0;
    double armageddon_chance = 0.05;
    std::optional<double> teleport_carry;
    double frostRuneSpecializationMulti = 1;
    double fireRuneSpecializationMulti = 1;
    double arcaneRuneSpecializationMulti = 1;
    double explosivesQuality = 1;
    double explosivesSpeed = 1;
    double explosivesCDreduction = 0;
    double additionalBombs = 0;
    TurretModifiers turret;

    // Consumables and the board
    double more_enh_materials = 1;
    double extraEnhancedArrows = 0;  ///< The field "extra Enhanced Arrows": more uses of the arrows buff.
    double projTowerBaseDamage = 0;
    double towerRootChance = 0;  ///< Percent.
    TowerBonuses towers;
    double costMultiplier = 1;
    double refundMultiplier = 0.55;
    double constructionSpeed = 0;  ///< Percent.
    /// Life and armour gained per crit with Blooddrinker, as a share of the originals; 0 without the talent.
    double blooddrinkerGain = 0;
    double nextLvlExp = 100;

    /// The multiplier of rune stats of a kind: "Fire Rune", "Frost Rune" or "Arcane Rune"; 1 for any other.
    double runeSpecializationMulti(std::string_view runeKind) const;
    /// The guardian as one who hits, for the damage pipeline.
    Offence offence() const;
    /// The guardian as the one hit.
    Defence defence() const;
};

/// How far an update goes.
struct StatUpdate {
    bool fullHeal = false;  ///< Fill life and mana afterwards.
    bool auraOnly = false;  ///< Only the quick part that auras, shouts, stasis and buffs change.
};

/// Recomputes the stats. A full update runs every formula; an aura-only one keeps what the level, talents, gear and
/// rage gave at the last full one. True when a tower buff is held, so the towers must take the new values.
bool updateStats(GuardianStats& stats, const GuardianStatInputs& inputs, StatUpdate update,
                 GuardianResources& resources);

/// Blooddrinker after a critical hit: life and armour grow until the life reaches twice its original. True when
/// they grew, so the life bar must be redrawn.
bool onCrit(GuardianStats& stats, GuardianResources& resources);

/// What a gain of rage did.
struct RageGain {
    bool redraw = false;        ///< The resource bars must show the new rage.
    bool refreshStats = false;  ///< A full stat update is due: the weapon grows with rage in steps.
};

/// Adds rage up to the maximum. Nothing happens without an amount.
RageGain addRage(GuardianResources& resources, const GuardianStats& stats, std::optional<double> amount);

/// The rage a kill gives: a fifth of the victim's metal scraps, and at least 1.
double rageFromKill(std::optional<double> metalScraps);

/// Whether a kill shortens the running cooldowns, for a draw from 0 to 5. An unlearnt talent, stored as 0, never does.
bool bloodrageTriggers(double bloodrageLevel, int draw);

}  // namespace drunvald
