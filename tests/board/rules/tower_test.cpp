/*
 * Checks a tower's timing, stats, buffs and auras, and then how it picks its targets. The tower
 * rules run tick by tick on a TowerState, whose stats are read after a tick has worked them out;
 * at 25 milliseconds a tick, 40 ticks make a second. Targeting needs no tower: `chooseTargets`
 * takes a list of sightings and gives back indices into it, one for each shot.
 */
#include <set>

#include <gmock/gmock.h>

#include "board/rules/targeting.h"
#include "board/rules/tower_state.h"

namespace drunvald {
namespace {

constexpr double kClose = 1e-3;

class TowerRules : public testing::Test {
protected:
    void run(int ticks) {
        for (int tick = 0; tick < ticks; ++tick) tower.tick();
    }
    // Gives the number of the tick on which the tower is due, so 1 means at once. The cap ends the
    // loop at 1000 for a tower that never is.
    int ticksUntilDue() {
        int ticks = 1;
        while (!tower.tick() && ticks < 1000) ++ticks;
        return ticks;
    }

    // The row and the surroundings stand before the tower because its constructor takes them.
    // Later changes to the surroundings reach the tower on its next tick.
    ElementRow row = {.id = 1001, .tower = TowerColumns{.damage = 11, .range = 1.5, .speed = 2.4}};
    TowerSurroundings surroundings = {.blocksize = 10, .actionInterval = 25};
    TowerState tower{row, {0, 0}, surroundings};
};

// A quality of 1.5 is diminished to about 1.3104. Reach becomes 15 * 1.3104 + 5 = 24.656 and the
// attack interval 2.4 / 1.3104 = 1.8315. Damage takes the full 1.5 on its spread of 0.7 to 1.3: 11
// * 0.7 * 1.5 = 11.55 and 11 * 1.3 * 1.5 = 21.45.
TEST_F(TowerRules, QualityIsDiminishedForReachAndSpeedButNotForDamage) {
    for (const auto& [quality, diminished] : {std::pair{2.0, 1.5874}, {3, 1.8473}, {10, 2.6675}, {20, 2.9385}}) {
        EXPECT_NEAR(calculateDiminishedTQuality(quality), diminished, kClose) << quality;
    }
    surroundings.guardian.towerQuality = 1.5;
    tower.tick(true);
    EXPECT_NEAR(tower.stats().range_p, 24.656, kClose);
    EXPECT_NEAR(tower.stats().Attackspeed, 1.8315, kClose);
    EXPECT_NEAR(tower.stats().minDamage, 11.55, kClose);
    EXPECT_NEAR(tower.stats().maxDamage, 21.45, kClose);
}

// A due tower that doesn't finish an action tries again 10 ticks later. An interval of 2.4 seconds
// is 96 ticks; the extra attack uses up one of them, and 95 remain.
TEST_F(TowerRules, RetriesSoonWhenIdleAndAnExtraAttackLeavesTheIntervalAlone) {
    EXPECT_EQ(ticksUntilDue(), 1);
    EXPECT_EQ(ticksUntilDue(), 10);
    tower.finishAction();
    tower.getBuff({.name = "Attack Command"});
    EXPECT_EQ(ticksUntilDue(), 1);
    tower.finishAction();
    EXPECT_EQ(ticksUntilDue(), 95);
}

// Clockwork halves the interval for 5 seconds, 200 ticks, whatever the distance. Then the interval
// doubles for 11 - 3 = 8 seconds, the talent of 3 being taken off, which ends on tick 520.
TEST_F(TowerRules, ClockworkSpeedsUpAndThenOverheats) {
    surroundings.guardian.clockworkTalent = 3;
    tower.getBuff({.name = "Battle Shout", .position = {31, 0}, .area = 5, .duration = 60});  // Just out of reach.
    tower.getBuff({.name = "Clockwork", .position = {900, 0}, .duration = 5, .debuffDuration = 11});
    run(199);
    EXPECT_NEAR(tower.stats().Attackspeed, 1.2, kClose);
    run(320);
    EXPECT_NEAR(tower.stats().Attackspeed, 4.8, kClose);
    run(1);
    EXPECT_NEAR(tower.stats().Attackspeed, 2.4, kClose);
}

// The 90 comes from the tower's own id and the 80 from just too far away, so neither counts; at
// distance 25 the 20 still does. The weaker 10 is dropped rather than kept waiting: once the 20 is
// gone, damage falls to the plain 11 * 0.7 = 7.7 although the 10 had 30 seconds.
TEST_F(TowerRules, TheStrongestAuraHoldsUntilItRunsOut) {
    tower.getAuraEffects(rageAura(90), {.seconds = 3, .source = row.id});
    tower.getAuraEffects(rageAura(80), {.position = {26, 0}, .reach = 20, .seconds = 3});
    tower.getAuraEffects(rageAura(20), {.position = {25, 0}, .reach = 20, .seconds = 3});
    tower.getAuraEffects(rageAura(10), {.seconds = 30});
    run(127);
    EXPECT_NEAR(tower.stats().minDamage, 7.7 * 1.2, kClose);
    run(1);
    EXPECT_NEAR(tower.stats().minDamage, 7.7, kClose);
}

// The support aura divides the interval by 1.2 and frenzy by 1.15; after the wipe only the 1.15 is
// left.
TEST_F(TowerRules, WipingEndsSupportAurasButNotFrenzy) {
    tower.getAuraEffects(*findAuraByID(4102), {.seconds = 3});
    tower.getAuraEffects(frenzyAura(), {.seconds = 5});
    run(1);
    EXPECT_NEAR(tower.stats().Attackspeed, 2.4 / 1.2 / 1.15, kClose);
    tower.wipeAuras();
    run(1);
    EXPECT_NEAR(tower.stats().Attackspeed, 2.4 / 1.15, kClose);
}

TEST(Targeting, EachModePicksItsChampionAmongThoseThatCanBeShot) {
    // The first three can't be shot: one stands exactly at the range of 10, one is hidden, one has
    // no health. Of the others, index 3 has the least health, 4 the highest difficulty, though 5
    // has more health, and 5 the shortest way left.
    const std::vector<TargetSighting> monsters = {
        {.position = {10, 0}, .hp = 1, .difficulty = 9},
        {.hp = 1, .difficulty = 9, .stealth = true},
        {.hp = 0, .difficulty = 9},
        {.hp = 5, .difficulty = 1, .remainingPath = 7},
        {.hp = 5, .difficulty = 3, .remainingPath = 7},
        {.hp = 8, .difficulty = 2, .remainingPath = 2},
    };
    Random random;
    using enum TargetingMode;
    for (const auto& [mode, target] : {std::pair{Lowest, 3U}, {Strongest, 4U}, {Furthest, 5U}}) {
        EXPECT_THAT(chooseTargets({.range_p = 10, .mode = mode, .shots = 2}, monsters, random),
                    testing::ElementsAre(target, target));
    }
    EXPECT_TRUE(chooseTargets({.position = {50, 0}, .range_p = 10}, monsters, random).empty());
}

// The sightings are all alike, so only the rule of choice can tell them apart. With 200 shots, an
// index that can be chosen is practically sure to turn up.
TEST(Targeting, ATowerWithoutModesSeesOnlyTheFirstFive) {
    const std::vector<TargetSighting> monsters(8, {.hp = 1});
    Random random;
    const auto distinctTargets = [&](std::optional<TargetingMode> mode) {
        const auto targets = chooseTargets({.range_p = 1, .mode = mode, .shots = 200}, monsters, random);
        return std::set(targets.begin(), targets.end());
    };
    EXPECT_THAT(distinctTargets(std::nullopt), testing::ElementsAre(0, 1, 2, 3, 4));
    EXPECT_EQ(distinctTargets(TargetingMode::Random).size(), 8U);
}

}  // namespace
}  // namespace drunvald
