/*
 * Checks how a monster's table row, its spawn, the server's multipliers and the running auras
 * combine into its starting values and current stats. The fixture holds tables, pace and auras as
 * shared state, and statsOf reads them afresh at every call. Tests therefore change that state
 * first and then ask for new stats.
 */
#include "combat/rules/monster_stats.h"

#include <cmath>

#include <gtest/gtest.h>

namespace drunvald {
namespace {

struct MonsterStatsTest : testing::Test {
    // An update without parameters fills the tables with their defaults, which the expected
    // numbers below rely on.
    MonsterStatsTest() { tables.update({}); }

    // The lookup's result is dereferenced unchecked, so the id must exist in the monster table.
    const MonsterItem& row(int id) const { return *findMonsterByID(id); }
    MonsterStats statsOf(const MonsterItem& monster, const MonsterSpawn& spawn = {}) {
        return monsterStats(monster, spawn, MonsterScaling::of(monster, spawn, tables), tables, pace, 0, auras, 50);
    }
    void offer(AuraEffect effect, double ticks = 10) { auras.take(effect, ticks); }

    ServerMultipliers tables;
    MonsterPace pace;
    AuraEntries auras;
};

TEST_F(MonsterStatsTest, TheTablesWithoutParametersHaveTheServersDefaults) {
    EXPECT_DOUBLE_EQ(tables.difMulti(0), 1);
    EXPECT_DOUBLE_EQ(tables.difMulti(1), 1.001);
    EXPECT_DOUBLE_EQ(tables.difMulti(2), 1.308);
    EXPECT_DOUBLE_EQ(tables.difMulti(10), 4.7);
    EXPECT_DOUBLE_EQ(tables.difMulti(900), tables.difMulti(500));
    for (const auto& [level, armour] : {std::pair{0, 5}, {1, 16}, {2, 31}, {10, 261}}) {
        EXPECT_EQ(tables.armMulti(level), armour) << level;
    }
    EXPECT_EQ(tables.monsterLifeExp, 1.1);
    EXPECT_EQ(tables.damageRedMulti(300), std::nullopt);

    tables.update({.DRM = 0.9, .sDRM = 130});
    EXPECT_NEAR(*tables.damageRedMulti(130), 0.9, 1e-12);
    tables.update({.DRM = 0.8, .sDRM = 200});
    // The second update keeps what the first laid down below 200. The exponent grows by one per
    // ten levels, from 1 at 130 to 3 at 150, and 200 starts again with 0.8.
    EXPECT_NEAR(*tables.damageRedMulti(150), std::pow(0.9, 3), 1e-12);
    EXPECT_NEAR(*tables.damageRedMulti(200), 0.8, 1e-12);
    EXPECT_EQ(tables.damageRedMulti(129), std::nullopt);
}

TEST_F(MonsterStatsTest, AnOrcTenLevelsUpMatchesTheNumbersWorkedByHand) {
    const MonsterItem& orc = row(2041);
    const MonsterSpawn spawn{.difficulty = 10};
    const MonsterScaling scaling = MonsterScaling::of(orc, spawn, tables);
    EXPECT_DOUBLE_EQ(scaling.levelMulti, 5.331);
    EXPECT_EQ(scaling.difficulty, 12);

    const MonsterStart start = monsterStart(orc, spawn, scaling, tables);
    EXPECT_EQ(start.hp, 189);
    // The fraction is 12 / (12 + 31), where 31 is armMulti(2). The same 12 times the levelMulti of
    // 5.331 gives the armour of 64 below.
    EXPECT_NEAR(start.damageRed, 12.0 / 43, 1e-12);
    EXPECT_EQ(start.metalScraps, 9);

    const MonsterStats stats = statsOf(orc, spawn);
    EXPECT_EQ(stats.armour, 64);
    EXPECT_EQ(stats.damage, 30);
    EXPECT_EQ(stats.speed, 2500);
    EXPECT_EQ(stats.actioncooldown, 40);
}

TEST_F(MonsterStatsTest, MonstersMeantForHarderWavesAreWorthMore) {
    // Both spawns are empty, so the difference in metal comes from the rows alone.
    for (const auto& [id, metal] : {std::pair{2004, 41}, {2003, 20}}) {
        const MonsterScaling scaling = MonsterScaling::of(row(id), {}, tables);
        EXPECT_EQ(monsterStart(row(id), {}, scaling, tables).metalScraps, metal) << id;
    }
}

TEST_F(MonsterStatsTest, ResistancesAlwaysComeFromTheType) {
    const Resistances rakui = statsOf(row(2045)).resistances;
    for (const double resistance :
         {rakui.fire_res, rakui.frost_res, rakui.lightning_res, rakui.poison_res, rakui.arcane_res}) {
        EXPECT_EQ(resistance, 0.25);
    }
}

TEST_F(MonsterStatsTest, RunningEffectsChangeTheStatsInTheirOrder) {
    const MonsterItem& orc = row(2041);
    offer({.name = AuraEffectName::Slow, .value = 0.95});
    offer({.name = AuraEffectName::Bloodlust, .value = 0.3, .debuffvalue = 0.5});
    MonsterStats stats = statsOf(orc);
    // A higher speed value means a slower monster. Dividing by 1 - 0.95 would make it twentyfold,
    // but the slowdown ends at tenfold. Bloodlust halves the armour from 12 to 6.
    EXPECT_DOUBLE_EQ(stats.speed, 2500 * 10);
    EXPECT_DOUBLE_EQ(stats.Attackspeed, 2 / 1.3);
    EXPECT_DOUBLE_EQ(stats.armour, 6);
    EXPECT_TRUE(stats.ignoreExitPull);

    offer({.name = AuraEffectName::Stealth, .value = 0.2});
    stats = statsOf(orc);
    EXPECT_TRUE(stats.stealth);
    EXPECT_DOUBLE_EQ(stats.crit, 0.55);

    offer({.name = AuraEffectName::Disruption, .value = 1});
    stats = statsOf(orc);
    EXPECT_FALSE(stats.stealth);
    // The Stealth entry itself is gone, not just hidden, so it cannot come back when Disruption
    // ends.
    EXPECT_EQ(auras.running(AuraEffectName::Stealth), nullptr);

    pace.monsterSpeed = 2;
    pace.speedMode = 0.25;
    // Without this reset the Slow offered above would still count.
    auras = {};
    EXPECT_EQ(statsOf(orc).speed, 2500);
}

TEST_F(MonsterStatsTest, FrostArmourLetsAQuarterLessThroughAboveItsCap) {
    EXPECT_EQ(frostArmourCap(200, 1000, auras), 200);
    offer({.name = AuraEffectName::Frostarmour, .value = 0.05});
    // The cap is 0.05 * 1000 = 50. The 150 above it is cut by a quarter to 112.5, which makes
    // 162.5; a hit of 40 stays below the cap and is unchanged.
    EXPECT_EQ(frostArmourCap(200, 1000, auras), 162.5);
    EXPECT_EQ(frostArmourCap(40, 1000, auras), 40);
}

}  // namespace
}  // namespace drunvald
