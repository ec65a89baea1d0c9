/*
 * Checks how a guardian's stats are worked out from level, path, talents, gear, auras and held
 * buffs. The fixture owns these sources and hands them to updateStats by pointer, so a test
 * changes a source and then runs an update to see the effect. A full update rebuilds everything,
 * while an aura-only update refreshes the quick values, such as attack speed, crit and
 * regeneration, on top of what the last full one left. The remaining tests call the functions for
 * crits, rage gains and kills directly.
 */
#include "guardian/rules/guardian_stats.h"

#include <cmath>

#include <gtest/gtest.h>

#include "board/grid/aura_entries.h"
#include "combat/rules/server_multipliers.h"
#include "engine/core/value.h"
#include "items/equipment_totals.h"

namespace drunvald {
namespace {

/// A guardian's sources of stats, with the server's default armour table.
struct StatFixture {
    Value adventure = Value::object();
    EquipmentTotals items;
    AuraEntries auras;
    ServerMultipliers server;
    // Points at the adventure, items and auras of this same fixture, so a copied fixture would go
    // on reading the sources of the first.
    GuardianStatInputs inputs;
    GuardianStats stats;
    GuardianResources resources;

    explicit StatFixture(std::optional<GuardianPath> path, int level = 1) {
        // Has to run before armMultis is handed to the inputs; with an empty table the damage
        // reduction would be 0.
        server.update({});
        inputs = {.level = level,
                  .adventurePath = path,
                  .adventure = &adventure,
                  .items = &items,
                  .auras = &auras,
                  .armMultis = server.armMultis};
    }
    // Works on the stored adventure only, as gear() does on the totals; the stats keep their old
    // values until the next update.
    void talents(std::initializer_list<std::pair<std::string_view, double>> levels) {
        for (auto [name, level] : levels) adventure.set(name, level);
    }
    void gear(std::initializer_list<std::pair<std::string_view, double>> totals) {
        for (auto [name, total] : totals) items.itemStats[name] = total;
    }
    // With the default of 10 ticks, ten calls of countDown() end the aura.
    void aura(AuraEffectName name, double value, double ticks = 10) {
        auras.take({.name = name, .value = value}, ticks);
    }
    // The result tells whether a held tower buff is in force. With heal set to false the maximum
    // may change while the current life stays as it is.
    bool full(bool heal = true) { return updateStats(stats, inputs, {.fullHeal = heal}, resources); }
    bool auraOnly() { return updateStats(stats, inputs, {.auraOnly = true}, resources); }
};

TEST(GuardianStats, LevelOneFighterMatchesTheWorkedValues) {
    StatFixture g(GuardianPath::Fighter);
    g.full();
    EXPECT_EQ(g.stats.maxHp, 100);
    EXPECT_EQ(g.stats.maxMana, 100);
    EXPECT_DOUBLE_EQ(g.stats.manaRegen, 1.0);
    EXPECT_EQ(g.stats.armour, 15);
    // The damage range is 0.7 and 1.3 times the weapon damage, rounded: 1.6 gives 1.12 and 2.08,
    // so 1 and 2.
    EXPECT_DOUBLE_EQ(g.stats.weaponDamage, 1.6);
    EXPECT_EQ(g.stats.minDamage, 1);
    EXPECT_EQ(g.stats.maxDamage, 2);
    // Two seconds shrink by a factor of 0.999 per level, so level 1 already stands at 1.998.
    EXPECT_DOUBLE_EQ(g.stats.Attackspeed, 1.998);
    EXPECT_DOUBLE_EQ(g.stats.actioncooldown, 1.998 * 1000 / 50);
    EXPECT_EQ(g.stats.critMultiplier, 150);
    EXPECT_EQ(g.stats.maxRage, 100);
    EXPECT_DOUBLE_EQ(g.stats.energyRegen, 1.0);
    EXPECT_DOUBLE_EQ(g.stats.towers.towerQuality, 1);
    EXPECT_DOUBLE_EQ(g.stats.costMultiplier, 1);
    EXPECT_DOUBLE_EQ(g.stats.refundMultiplier, 0.55);
    EXPECT_EQ(g.stats.animationCooldown, 100);
    EXPECT_EQ(g.stats.nextLvlExp, 100);
    // The armour table counts from level 0, and the guardian reads the entry of its level + 1.
    EXPECT_DOUBLE_EQ(g.stats.damageRed, 15.0 / 46.0);
    EXPECT_EQ(g.resources.hp, 100);
    EXPECT_EQ(g.resources.mana, 100);

    // Each point of rage adds 0.005 to the damage factor: 1.6 × 1.25 = 2.0. A full update is
    // needed for it, since the aura-only one leaves the weapon damage alone.
    g.resources.rage = 50;
    g.full();
    EXPECT_DOUBLE_EQ(g.stats.weaponDamage, 2.0);
    EXPECT_EQ(g.stats.minDamage, 1);
    EXPECT_EQ(g.stats.maxDamage, 3);
}

TEST(GuardianStats, PathGivesBaseArmourAndRage) {
    struct Case {
        std::optional<GuardianPath> adventure, constructor;
        double armour, maxRage;
    };
    // Armour follows the adventure's path, while rage is also granted when the constructor's path
    // is Fighter, hence 10 armour with 100 rage in the last case. No path at all counts like a
    // Magician here.
    for (const Case& c : {Case{GuardianPath::Magician, {}, 5, 0}, Case{GuardianPath::Builder, {}, 10, 0},
                          Case{GuardianPath::Fighter, {}, 15, 100}, Case{{}, {}, 5, 0},
                          Case{GuardianPath::Builder, GuardianPath::Fighter, 10, 100}}) {
        StatFixture g(c.adventure);
        g.inputs.constructorPath = c.constructor;
        g.full();
        EXPECT_EQ(g.stats.armour, c.armour);
        EXPECT_EQ(g.stats.maxRage, c.maxRage);
    }
}

TEST(GuardianStats, WeaponDamageNeverFallsBelowTheLevelsFloor) {
    StatFixture g(GuardianPath::Fighter, 10);
    // One damage from gear is below the floor of level 10, which is 2.5 against 1.6 at level 1. In
    // the second step 4 + 1 = 5 is above it and is taken as it is.
    g.gear({{"Damage", 1.0}});
    g.full();
    EXPECT_DOUBLE_EQ(g.stats.weaponDamage, 2.5);
    g.gear({{"Damage", 4.0}, {"Weapon_Damage", 1}});
    g.full();
    EXPECT_DOUBLE_EQ(g.stats.weaponDamage, 5.0);
}

TEST(GuardianStats, FighterStrengthWorksIntoLifeArmourDamageAndTowers) {
    StatFixture g(GuardianPath::Fighter, 5);
    g.gear({{"Strength", 40}, {"percStrength", 10}, {"Armour", 10}, {"Damage", 5}, {"Weapon_Damage", 1}});
    g.talents({{"Heavy Strikes", 5}, {"Constitution", 2}, {"Heavy Plating", 3}});
    g.full();
    EXPECT_DOUBLE_EQ(g.stats.Strength, 40 * 1.1 * 1.2);   // 52.8, so m_str = 26.4
    EXPECT_EQ(g.stats.maxHp, 166);                        // (140 + 10.56) × 1.1 = 165.616
    EXPECT_EQ(g.stats.armour, 67);                        // (15 + 10 + 26.4) × 1.3 = 66.82
    // Damage and Weapon_Damage add up to 6 before the factor, which is 1 + 0.015 × 26.4 = 1.396.
    // The towers receive the same factor.
    EXPECT_NEAR(g.stats.weaponDamage, 6 * 1.396, 1e-12);  // 8.376
    EXPECT_EQ(g.stats.minDamage, 6);                      // 5.86
    EXPECT_EQ(g.stats.maxDamage, 11);                     // 10.89
    EXPECT_NEAR(g.stats.towers.towerDamage, 1.396, 1e-12);
}

TEST(GuardianStats, MagicianIntelligenceWorksIntoManaSpellsAndTowers) {
    StatFixture g(GuardianPath::Magician, 20);
    // Arcane Mind comes both from an item and from the adventure, so the two sources of one talent
    // are exercised together.
    g.gear({{"Intelligence", 20}, {"Arcane Mind", 1}});
    g.talents({{"Arcane Studies", 5},
               {"Arcane Mind", 2},
               {"Manaflow", 2},
               {"Embrittling Mind", 3},
               {"Shattering", 2},
               {"Violent Impact", 4},
               {"Arcane Overload", 2},
               {"Frost Rune Specialization", 5}});
    g.full();
    EXPECT_DOUBLE_EQ(g.stats.Intelligence, 34.5);  // (20 + 10) × 1.15, so m_int = 17.25
    // Level 20 gives 290, and m_int brings it to 307.25, which is rounded. The regeneration is a
    // hundredth of the rounded maximum, and a fifth of that remains in a fight.
    EXPECT_EQ(g.stats.maxMana, 307);
    EXPECT_DOUBLE_EQ(g.stats.manaRegen, 3.07);
    EXPECT_NEAR(g.stats.inFightManaRegen, 0.614, 1e-12);
    EXPECT_EQ(g.stats.critMultiplier, 167);
    // 1 + 0.015 × 17.25 for spells, and 1 + 0.01 × 17.25 for the tower quality below.
    EXPECT_NEAR(g.stats.spelldamage, 1.25875, 1e-12);
    EXPECT_NEAR(g.stats.towers.towerQuality, 1.1725, 1e-12);
    EXPECT_EQ(g.stats.maxHp, 290);
    EXPECT_NEAR(g.stats.armourbreak, 10.35, 1e-12);
    EXPECT_NEAR(g.stats.spellarmourbreak, 4.14, 1e-12);
    EXPECT_NEAR(g.stats.spellcrit, 0.04, 1e-12);
    EXPECT_DOUBLE_EQ(g.stats.manaMultiplier, 1.1);
    // The talent is looked up by the rune family's name; a family without a learnt talent gives 1,
    // which changes nothing.
    EXPECT_DOUBLE_EQ(g.stats.runeSpecializationMulti("Frost Rune"), 0.85);
    EXPECT_DOUBLE_EQ(g.stats.runeSpecializationMulti("Fire Rune"), 1);
    EXPECT_NEAR(g.stats.Attackspeed, 2 * std::pow(0.999, 20), 1e-12);
}

TEST(GuardianStats, BuilderTalentsWorkIntoTowersBombsAndTheTurret) {
    StatFixture g(GuardianPath::Builder, 10);
    g.gear({{"Towerquality", 20},
            {"percTQ", 5},
            {"Efficiency", 0.05},
            {"Buildspeed", 15},
            {"Enhanced Explosives", 1},
            {"Turret Plating", 2}});
    g.talents({{"Quality Work", 10},
               {"Efficiency", 4},
               {"Speedy Builder", 3},
               {"Enhanced Explosives", 3},
               {"Aerodynamic", 5},
               {"Turret Plating", 2},
               {"Turret Damage", 5},
               {"Turret Mastery", 4}});
    g.full();
    EXPECT_NEAR(g.stats.towers.towerQuality, 1.1 * 1.2 * 1.05, 1e-12);  // 1.386
    EXPECT_NEAR(g.stats.costMultiplier, 0.85, 1e-12);
    EXPECT_EQ(g.stats.constructionSpeed, 45);
    // The item's level counts with the talent's three: 1 + 4 × 0.1. The cooldown reduction below
    // uses the same four levels, at 0.05 each.
    EXPECT_NEAR(g.stats.explosivesQuality, 1.4, 1e-12);
    EXPECT_NEAR(g.stats.explosivesCDreduction, 0.2, 1e-12);
    EXPECT_NEAR(g.stats.explosivesSpeed, 1.5, 1e-12);
    EXPECT_NEAR(g.stats.additionalBombs, 1.0, 1e-12);
    const TurretModifiers& t = g.stats.turret;
    EXPECT_EQ(t.turretAgrressionLvl, 2);
    EXPECT_NEAR(t.turretProjectiles, 1.75, 1e-12);
    // A fifth of the tower quality above 1 reaches the turret: 1 + 0.386 × 0.2 = 1.0772. Life,
    // armour and damage multiply this by their own talents, so life ends at 1.2 × 1.0772 =
    // 1.29264.
    EXPECT_NEAR(t.turretTowerQualityMulti, 1.0772, 1e-12);
    EXPECT_NEAR(t.turretHP, 1.2 * 1.0772, 1e-12);
    EXPECT_NEAR(t.turretArmour, 1.2 * 1.0772, 1e-12);
    EXPECT_NEAR(t.turretAttSpeed.value(), 1.0772, 1e-12);
    EXPECT_NEAR(t.turretDamage, 1.1 * 1.0772, 1e-12);
    EXPECT_EQ(g.stats.towers.level, 10);
    EXPECT_DOUBLE_EQ(g.stats.towers.ragemodifier, 0.005);
}

TEST(GuardianStats, RefundIsCappedAtNinetyFivePercent) {
    // Each level adds 0.08 to 0.55. Level 5 lands exactly on the cap, and level 10 would reach
    // 1.35 without it.
    for (auto [recycling, refund] : {std::pair{0, 0.55}, {3, 0.79}, {5, 0.95}, {10, 0.95}}) {
        StatFixture g(GuardianPath::Builder);
        g.talents({{"Recycling", recycling}});
        g.full();
        EXPECT_NEAR(g.stats.refundMultiplier, refund, 1e-12) << recycling;
    }
}

TEST(GuardianStats, ShoutsQuickenAttacksAndRaiseDamageAndCrit) {
    StatFixture g(GuardianPath::Fighter);
    g.gear({{"Damage", 10}, {"Crit", 0.1}});
    g.talents({{"Shout of Carnage", 3}});
    g.full();
    EXPECT_EQ(g.stats.minDamage, 7);
    EXPECT_EQ(g.stats.maxDamage, 13);
    // The Battle Shout takes a tenth more speed and damage, and three levels of Shout of Carnage
    // add 0.08 crit. Both are inputs of the quick group, so the aura-only update is enough, and
    // the towers get the raised crit too.
    g.inputs.battleshout = 5;
    g.inputs.carnageshout = 5;
    g.auraOnly();
    EXPECT_NEAR(g.stats.Attackspeed, 1.998 / 1.1, 1e-12);
    EXPECT_EQ(g.stats.minDamage, 8);   // 7.7
    EXPECT_EQ(g.stats.maxDamage, 14);  // 14.3
    EXPECT_NEAR(g.stats.crit, 0.18, 1e-12);
    EXPECT_NEAR(g.stats.towers.crit, 0.18, 1e-12);
    // The shouts are still running during this full update, so it would show if their crit leaked
    // into the spells.
    g.full();
    EXPECT_NEAR(g.stats.spellcrit, 0.1, 1e-12);  // spells keep the crit without the shout
}

TEST(GuardianStats, RunningAurasChangeTheQuickStats) {
    StatFixture g(GuardianPath::Fighter);
    g.gear({{"Damage", 10}, {"proj_res", 0.2}, {"Armourpenetration", 0.1}, {"Life_Regen.", 0.01}});
    g.full();
    g.aura(AuraEffectName::Attackspeed, 0.25);
    g.aura(AuraEffectName::Damage, 0.2);
    g.aura(AuraEffectName::Rage, 50);
    g.aura(AuraEffectName::ArmourMultiplier, 0.5);
    g.aura(AuraEffectName::ProjectileProtection, 0.5);
    g.aura(AuraEffectName::DotResistance, 0.3);
    g.aura(AuraEffectName::Armourpenetration, 0.2);
    g.aura(AuraEffectName::LifeRegen, 0.05);
    g.auraOnly();
    EXPECT_NEAR(g.stats.Attackspeed, 1.998 / 1.25, 1e-12);
    EXPECT_EQ(g.stats.minDamage, 11);  // 10 × 0.7 × 1.2 × 1.25 = 10.5
    EXPECT_EQ(g.stats.maxDamage, 20);  // 19.5
    // Armour raised by an aura is not rounded: 15 × 1.5 = 22.5.
    EXPECT_NEAR(g.stats.armour, 22.5, 1e-12);
    // Protection applies to what still gets through, 0.2 + 0.8 × 0.5 = 0.6, whereas armour
    // penetration and regeneration below are plain sums.
    EXPECT_NEAR(g.stats.proj_res, 0.6, 1e-12);
    EXPECT_NEAR(g.stats.dot_res, 0.3, 1e-12);
    EXPECT_NEAR(g.stats.Armourpenetration, 0.3, 1e-12);
    EXPECT_NEAR(g.stats.inFightRegen, 0.06, 1e-12);
    EXPECT_NEAR(g.stats.offence().Armourpenetration, 0.3, 1e-12);

    // Counting down does not touch the stats, so the update after it is needed. The old values
    // return exactly because each update starts from the base values and not from the last result.
    for (int tick = 0; tick < 10; ++tick) g.auras.countDown();
    g.auraOnly();
    EXPECT_NEAR(g.stats.inFightRegen, 0.01, 1e-12);
    EXPECT_EQ(g.stats.armour, 15);
    EXPECT_NEAR(g.stats.proj_res, 0.2, 1e-12);
    EXPECT_EQ(g.stats.maxDamage, 13);
}

TEST(GuardianStats, StasisAddsRegenerationOnlyWhileItLasts) {
    StatFixture g(GuardianPath::Builder);
    g.talents({{"Stasis", 2}, {"Trollblood", 5}});
    g.gear({{"Stasis", 1}});
    g.full();
    EXPECT_NEAR(g.stats.inFightRegen, 0.015, 1e-12);
    // Any time left switches the bonus on: 0.015 from Trollblood plus 0.06 from Stasis. Having
    // learnt Stasis is not enough, as the check before shows.
    g.inputs.inStasis = 3;
    g.auraOnly();
    EXPECT_NEAR(g.stats.inFightRegen, 0.075, 1e-12);
}

TEST(GuardianStats, AuraOnlyUpdateKeepsTheFullGroup) {
    StatFixture g(GuardianPath::Fighter);
    g.full();
    // Rage and life are changed before the aura-only update to show that neither reaches
    // weaponDamage or maxHp until the full one: 1.6 × 1.5 = 2.4 and 100 + 50 = 150.
    g.resources.rage = 100;
    g.gear({{"Life", 50}});
    g.auraOnly();
    EXPECT_DOUBLE_EQ(g.stats.weaponDamage, 1.6);
    EXPECT_EQ(g.stats.maxHp, 100);
    g.full(false);
    EXPECT_DOUBLE_EQ(g.stats.weaponDamage, 2.4);
    EXPECT_EQ(g.stats.maxHp, 150);
    EXPECT_EQ(g.resources.hp, 100);  // no heal asked for; life is not cut either
    // The maximum falls back to 100 while life is set to 150, and the update leaves life above the
    // maximum.
    g.gear({{"Life", 0}});
    g.resources.hp = 150;
    g.full(false);
    EXPECT_EQ(g.resources.hp, 150);
}

TEST(GuardianStats, HeldTowerBuffsReachTheTowers) {
    StatFixture g(GuardianPath::Builder);
    EXPECT_FALSE(g.full());
    // One buff is limited by uses and the other by duration; either form counts as held.
    g.inputs.projTowerBaseDamage = HeldTowerBuff{.value = 5, .remainingUses = 100};
    g.inputs.towerRootChance = HeldTowerBuff{.value = 12, .duration = 3};
    EXPECT_TRUE(g.auraOnly());
    EXPECT_EQ(g.stats.towers.projTowerBaseDamage, 5);
    EXPECT_EQ(g.stats.towers.towerRootChance, 12);

    // A buff ends when its uses run out, and one marked freeConsumable is not counted even with
    // duration left. Both values must go back to 0 instead of keeping the last one.
    g.inputs.projTowerBaseDamage->remainingUses = 0;
    g.inputs.towerRootChance->freeConsumable = true;
    EXPECT_FALSE(g.auraOnly());
    EXPECT_EQ(g.stats.projTowerBaseDamage, 0);
    EXPECT_EQ(g.stats.towers.towerRootChance, 0);
}

TEST(GuardianStats, BlooddrinkerGrowsLifeAndArmourUpToTwiceTheLife) {
    StatFixture g(GuardianPath::Fighter);
    g.full();
    EXPECT_FALSE(onCrit(g.stats, g.resources));  // without the talent

    // onCrit receives only stats and resources, so the talent has no effect until a full update
    // has carried it into the stats.
    g.talents({{"Blooddrinker", 5}});
    g.full();
    EXPECT_TRUE(onCrit(g.stats, g.resources));
    EXPECT_NEAR(g.stats.maxHp, 101, 1e-9);
    EXPECT_NEAR(g.resources.hp, 101, 1e-9);
    EXPECT_NEAR(g.stats.armour, 15.15, 1e-9);
    // Starts at 1 for the crit checked above. At 1 life per crit the way from 100 to 200 takes 100
    // crits, and the bound of 101 leaves room for one more. The loop relies on onCrit returning
    // false once the limit is reached.
    int crits = 1;
    while (onCrit(g.stats, g.resources)) ++crits;
    EXPECT_GE(g.stats.maxHp, 200);
    EXPECT_LT(g.stats.maxHp, 201);
    EXPECT_LE(crits, 101);

    // What the crits gave survives a full update.
    g.full(false);
    // The gains are kept apart in hp_inc and armour_inc and added to the rebuilt base, which is
    // how they outlast the update.
    EXPECT_NEAR(g.stats.maxHp, 100 + g.stats.hp_inc, 1e-9);
    EXPECT_NEAR(g.stats.armour, 15 + g.stats.armour_inc, 1e-9);
    EXPECT_GE(g.stats.maxHp, 200);
}

TEST(GuardianStats, CoinMultipliersStayOnceSet) {
    StatFixture g(GuardianPath::Fighter);
    g.gear({{"extraCoins_fire", 20}});
    g.full();
    EXPECT_DOUBLE_EQ(g.stats.extraCoins.fire.value(), 1.2);
    EXPECT_FALSE(g.stats.extraCoins.orc);
    // Taking the gear away does not lower the multiplier: an update without a total for it leaves
    // the old value. One that was never set stays empty, as for orc.
    g.items.itemStats.clear();
    g.full();
    EXPECT_DOUBLE_EQ(g.stats.extraCoins.fire.value(), 1.2);
}

TEST(GuardianStats, ArmourTableEdges) {
    StatFixture g(GuardianPath::Fighter, 600);  // beyond the table: its last entry
    g.full();
    EXPECT_GT(g.stats.damageRed, 0);
    EXPECT_LT(g.stats.damageRed, 0.9);
    g.gear({{"Armour", 1e8}});
    g.full();
    EXPECT_DOUBLE_EQ(g.stats.damageRed, 0.9);
    // The huge armour is still worn here, so the 0 comes from the missing table and not from low
    // armour.
    g.inputs.armMultis = {};
    g.full();
    EXPECT_EQ(g.stats.damageRed, 0);  // no table yet: no reduction rather than the cap
}

TEST(GuardianStats, MissingSourcesCountZero) {
    GuardianStats stats;
    GuardianResources resources;
    // No adventure, items, auras or table are given. Level 3 alone yields 100 + 2 × 10 life, and
    // the missing path yields 5 armour.
    updateStats(stats, {.level = 3}, {.fullHeal = true}, resources);
    EXPECT_EQ(stats.maxHp, 120);
    EXPECT_EQ(stats.armour, 5);
    EXPECT_EQ(resources.hp, 120);
    EXPECT_EQ(stats.blockchance, 0);
    EXPECT_TRUE(std::isfinite(stats.damageRed));
}

TEST(GuardianRage, GainsStopAtTheMaximumAndRefreshStatsInSteps) {
    GuardianStats fighter;
    fighter.maxRage = 100;
    GuardianResources resources;
    EXPECT_FALSE(addRage(resources, fighter, std::nullopt).redraw);
    struct Step {
        double amount, rage;
        bool refresh;
    };
    // The rage carries over from step to step, so their order matters. Going from 4 to 11 and from
    // 12 to the maximum asks for new stats, while reaching 4 and 12 does not. The last gain would
    // make 102 and is cut to 100.
    for (const Step& step : {Step{4, 4, false}, Step{7, 11, true}, Step{1, 12, false}, Step{90, 100, true}}) {
        const RageGain gain = addRage(resources, fighter, step.amount);
        EXPECT_EQ(resources.rage, step.rage);
        EXPECT_TRUE(gain.redraw);
        EXPECT_EQ(gain.refreshStats, step.refresh) << step.rage;
    }
    // A default maxRage of 0 means that the guardian has no rage, so the gain is cut to nothing.
    GuardianStats builder;
    resources.rage = 0;
    addRage(resources, builder, 5);
    EXPECT_EQ(resources.rage, 0);
}

TEST(GuardianRage, KillsGiveAFifthOfTheScrapsAndAtLeastOne) {
    EXPECT_EQ(rageFromKill(20), 4);
    // A fifth of 3 is 0.6, which is raised to 1; an unknown amount of scraps gives the same
    // minimum.
    EXPECT_EQ(rageFromKill(3), 1);
    EXPECT_EQ(rageFromKill(std::nullopt), 1);
}

TEST(GuardianRage, BloodrageNeedsALearntLevel) {
    auto triggers = [](double level) {
        int count = 0;
        // Tries the six draws from 0 to 5. Level 1 triggers on two of them, in line with a draw up
        // to the level, but by that rule level 0 would still trigger on draw 0, so it has to be
        // ruled out separately.
        for (int draw = 0; draw <= 5; ++draw) count += bloodrageTriggers(level, draw);
        return count;
    };
    EXPECT_EQ(triggers(0), 0);  // an unlearnt talent is stored as 0
    EXPECT_EQ(triggers(1), 2);  // one kill in three
    EXPECT_EQ(triggers(5), 6);  // every kill
}

}  // namespace
}  // namespace drunvald
