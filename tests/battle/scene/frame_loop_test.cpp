// The parts of the battle's frame loop that decide by numbers: the frame-rate mode, the depth order and the despawn
// run.

#include <map>

#include <gmock/gmock.h>

#include "battle/scene/depth_order.h"
#include "battle/scene/despawn.h"
#include "battle/scene/frame_rate_monitor.h"
#include "engine/core/numbers.h"
#include "tests/combat/world/battlefield_fixture.h"

namespace drunvald {
namespace {

using testing::ElementsAre;

/// A monitor whose notices are written down.
struct Monitor {
    /// One window of 60 equal frames.
    void window(double frameTime, double playTime, double zoom = 1) {
        // One call makes exactly one judgement, provided the monitor starts on a window boundary,
        // so tests can count windows instead of frames.
        for (int frame = 0; frame < FrameRateMonitor::kWindow; ++frame) monitor.calcFPS(frameTime, playTime, zoom);
    }
    // Declared before `monitor` because members are built in order and the callback writes here.
    // The callback holds `this`, so a copied or moved Monitor would still write to the old object.
    std::vector<bool> notices;
    FrameRateMonitor monitor{[this](bool on) { notices.push_back(on); }};
};

// The rows bracket the two conditions without fixing the exact limits: 1000 / 45 = 22.2 frames a
// second is slow while 1000 / 38 = 26.3 is not, and 8 s is too early while 12 s is late enough.
// The stall row has a late play time, so only its frame length can keep the mode off.
TEST(FrameRateMonitorTest, ASlowWindowAfterTheFirstSecondsTurnsTheModeOnWithANotice) {
    const struct {
        const char* name;
        double frameTime;
        double playTime;
        bool on;
    } cases[] = {
        {"45 ms a frame, 22 a second, 12 s in", 45, 12, true},
        {"the same 8 s in", 45, 8, false},
        {"38 ms a frame, 26.3 a second", 38, 12, false},
        {"a stall of 2.5 s is no sample", 2500, 12, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Monitor watch;
        watch.window(c.frameTime, c.playTime);
        EXPECT_EQ(watch.monitor.fpsMode(), c.on);
        // Comparing the whole list also catches a repeated notice, which the mode flag alone would
        // not show.
        EXPECT_EQ(watch.notices, c.on ? std::vector<bool>{true} : std::vector<bool>{});
    }
}

// With a window of 60, the first 59 slow frames change nothing and the 60th turns the mode on.
TEST(FrameRateMonitorTest, OnlyEveryFullWindowIsJudged) {
    Monitor watch;
    for (int frame = 0; frame < FrameRateMonitor::kWindow - 1; ++frame) watch.monitor.calcFPS(45, 12, 1);
    EXPECT_FALSE(watch.monitor.fpsMode());
    watch.monitor.calcFPS(45, 12, 1);
    EXPECT_TRUE(watch.monitor.fpsMode());
}

TEST(FrameRateMonitorTest, TheModeEndsAfterFiveGoodWindowsAtFullZoomOrSixteenBelowIt) {
    const struct {
        double zoom;
        // The number of good windows in a row at which the mode ends. A zoom of exactly 1 belongs
        // with the larger zooms and needs 5.
        int goodWindows;
    } cases[] = {{1.2, 5}, {1, 5}, {0.8, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zoom);
        Monitor watch;
        watch.window(45, 12);
        // Counting from 1 runs one window fewer than needed, 4 or 15, so the mode must still be
        // on; the window after the loop is the one that ends it. At 30 ms a frame these run at
        // 33.3 frames a second.
        for (int window = 1; window < c.goodWindows; ++window) watch.window(30, 20, c.zoom);
        EXPECT_TRUE(watch.monitor.fpsMode());
        watch.window(30, 20, c.zoom);
        EXPECT_FALSE(watch.monitor.fpsMode());
        EXPECT_THAT(watch.notices, ElementsAre(true, false));
    }

    // One bad window between the good ones starts the count again.
    Monitor watch;
    // One slow window turns the mode on, then four good, one bad and four good follow. The eight
    // good windows in total are not enough, as the bad one cleared the first four; only the fifth
    // after it ends the mode. The bad window also sends no second notice, since the mode is
    // already on.
    watch.window(45, 12);
    for (int window = 0; window < 4; ++window) watch.window(30, 20);
    watch.window(45, 20);
    for (int window = 0; window < 4; ++window) watch.window(30, 20);
    EXPECT_TRUE(watch.monitor.fpsMode());
    EXPECT_THAT(watch.notices, ElementsAre(true));
    watch.window(30, 20);
    EXPECT_FALSE(watch.monitor.fpsMode());
}

class FrameLoopTest : public BattlefieldTest {
protected:
    /// The names of the named units in the units' layer, from the bottom.
    std::vector<std::string> drawnOrder() const {
        std::vector<std::string> names;
        // Children are visited in drawing order, and those without a name are passed over, so
        // other units in the layer do not disturb the expected lists.
        for (const DisplayObject& child : field.layers.units) {
            if (const auto found = names_.find(&child); found != names_.end()) names.push_back(found->second);
        }
        return names;
    }
    Dummy& unit(const std::string& name) {
        Dummy& dummy = field.layers.units.add<Dummy>(Vec2{});
        // The address is the key, so a name is found again only if reordering moves the object
        // itself and does not replace it.
        names_[&dummy] = name;
        return dummy;
    }

private:
    std::map<const DisplayObject*, std::string> names_;
};

TEST_F(FrameLoopTest, UnitsLowerOnTheScreenAreDrawnOverThoseHigherUp) {
    Dummy& low = unit("low");
    Dummy& high = unit("high");
    Dummy& first = unit("first");
    Dummy& second = unit("second");
    // The heights round to 101 for `low`, 100 for `high` and 90 for both others. The units were
    // created in nearly the opposite order, so the expected list cannot come from creation order.
    DepthOrder order;
    order.add(low, 100.6);
    order.add(high, 100.4);
    order.add(second, 90.2);
    order.add(first, 89.6);  // rounds to the same line as `second`, and was added after it
    order.reinsert();
    EXPECT_THAT(drawnOrder(), ElementsAre("second", "first", "high", "low"));

    // The order is forgotten with each run, and the next one sorts anew.
    order.add(low, -5);
    // Were the old heights kept, -5 would sort `low` beneath the two units at 90. It lands above
    // them because only the units added for this run are sorted, and they go on top of the rest.
    order.add(high, 3000);
    order.reinsert();
    EXPECT_THAT(drawnOrder(), ElementsAre("second", "first", "low", "high"));
}

class DespawnTest : public FrameLoopTest {
protected:
    DespawnTest() { exits.push_back({.cell = {1, 1}, .centre = {40, 40}, .area = {0, 0, kBlock, kBlock}}); }
    Monster& dead(double metalScraps) {
        // Placed away from the exit, so its removal counts as a kill and costs no life.
        Monster& monster = spawn(kOrc, {.position = {400, 400}});
        monster.metalScraps = metalScraps;
        monster.hp = 0;
        return monster;
    }
    Monster& atExit() { return spawn(kOrc, {.position = {40, 40}}); }
    DespawnTally run(int lives, bool editor = false) {
        return monsterDespawn(
            field.monsters, field.allies, exits,
            {.guardian = &guardian,
             .reward =
                 [](const BattleUnit& unit) {
                     // The cast to a reference throws if the unit is no Monster, so a reward asked
                     // for any other unit fails the test loudly.
                     return roundHalfUp(kCoinMultiplier * dynamic_cast<const Monster&>(unit).metalScraps);
                 },
             .remainingLives = lives,
             .editorMode = editor});
    }

    static constexpr int kOrc = 2041;
    static constexpr double kCoinMultiplier = 1.5;
    std::vector<ExitPoint> exits;
    Dummy& guardian = ally({600, 600});
};

TEST_F(DespawnTest, EveryDeadMonsterIsRewardedOnceAndLeavesTheField) {
    dead(10);
    // Neighbours in the list show that removing one entry does not make the loop skip the next.
    dead(3);  // right behind the first one in the list
    Monster& living = spawn(kOrc, {.position = {300, 300}});
    const DespawnTally tally = run(20);
    EXPECT_EQ(tally.reward, 15 + 5);  // 4.5 rounds up
    EXPECT_EQ(tally.livesLost, 0);
    EXPECT_EQ(tally.remainingLives, 20);
    EXPECT_GT(guardian.gained, 0) << "the guardian is booked as the killer";
    ASSERT_EQ(field.monsters.size(), 1U);
    EXPECT_EQ(field.monsters[0].get(), &living);
    EXPECT_EQ(run(20).reward, 0) << "nobody is rewarded twice";
}

TEST_F(DespawnTest, AMonsterAtAnExitTakesALifeWhileLivesAreLeft) {
    const struct {
        const char* name;
        int lives;
        bool editor;
        int lost;
        int left;
    } cases[] = {
        {"two monsters, one life", 1, false, 1, 0},
        {"two monsters, no lives", 0, false, 0, 0},
        {"two monsters, plenty", 10, false, 2, 8},
        {"in the editor always", 0, true, 2, -2},
    };
    // With one life, the first monster takes it and the second finds none left, yet both leave the
    // field. The editor ignores the limit, so 0 lives go down to -2.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        atExit();
        atExit();
        Monster& onTheEdge = spawn(kOrc, {.position = {kBlock, 40}});  // the exit's edge does not count
        const DespawnTally tally = run(c.lives, c.editor);
        EXPECT_EQ(tally.livesLost, c.lost);
        EXPECT_EQ(tally.remainingLives, c.left);
        EXPECT_EQ(tally.reward, 0);
        ASSERT_EQ(field.monsters.size(), 1U);
        EXPECT_EQ(field.monsters[0].get(), &onTheEdge);
        // The field is shared by all rows; the monster left on the edge would otherwise be counted
        // in the next one.
        field.monsters.clear();
    }
}

}  // namespace
}  // namespace drunvald
