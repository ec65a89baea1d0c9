/*
 * Pins down how edits to a Timeline, a map from wave number to cell state, behave at their edges.
 * Wave 1 holds the base state, so stepping skips it, deletion refuses it and moving it away leaves
 * darkness in its place. The editing functions change the map in place, so each table case works
 * on a copy. Turning and positioning are plain calculations; positioning asks a callback which
 * cells are taken.
 */
#include "editor/timeline_edit.h"

#include <gtest/gtest.h>

namespace drunvald {
namespace {

// Steps wrap within waves 2 to waveCount: of 5 waves, 5 + 1 gives 2 and 2 - 1 gives 5. With one
// wave or none the result stays 1.
TEST(TimelineEdit, WaveStepsSkipTheBaseWave) {
    const struct {
        int index, step, waveCount, expected;
    } cases[] = {{5, 1, 5, 2}, {2, -1, 5, 5}, {3, 1, 5, 4},  {4, -1, 5, 3}, {2, 1, 2, 2}, {2, -1, 2, 2},
                 {1, 1, 5, 2}, {1, 1, 1, 1},  {1, -1, 1, 1}, {1, 1, 0, 1},  {1, -1, 0, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(steppedWave(c.index, c.step, c.waveCount), c.expected)
            << c.index << " by " << c.step << " of " << c.waveCount;
    }
}

// The numbers all differ and none is zero, so comparing whole states shows a field that a move
// drops or mixes up.
const CellState kTower{.id = 1001, .rot = 90, .sub = 7, .subRot = 180, .subX = 8, .subRotX = 270, .type = 3};
const CellState kPath{.id = -1};
const CellState kSpot{.id = 1};

TEST(TimelineEdit, MovingTheBaseStateLeavesDarknessBehind) {
    Timeline timeline{{1, kTower}};
    moveEntry(timeline, 1, 2);
    EXPECT_EQ(timeline, (Timeline{{1, CellState{.id = kDarknessId}}, {2, kTower}}));
}

// Direction decides what becomes of a taken target. Moving 3 to 4 shifts 4 to 5, which in turn
// shifts a taken 5 to 6; moving 4 to 3 overwrites 3. Waves between source and target stay as they
// are.
TEST(TimelineEdit, MovesPushLaterStatesOnAndReplaceEarlierOnes) {
    const struct {
        const char* what;
        Timeline before;
        int from, to;
        Timeline after;
    } cases[] = {
        {"forward onto a taken wave pushes it on",
         {{1, kSpot}, {3, kTower}, {4, kPath}},
         3,
         4,
         {{1, kSpot}, {4, kTower}, {5, kPath}}},
        {"the push runs down the timeline",
         {{1, kSpot}, {3, kTower}, {4, kPath}, {5, kSpot}},
         3,
         4,
         {{1, kSpot}, {4, kTower}, {5, kPath}, {6, kSpot}}},
        {"a jump onto a taken later wave pushes that wave's state, not the next one's",
         {{1, kSpot}, {2, kTower}, {3, kPath}, {5, kSpot}},
         2,
         5,
         {{1, kSpot}, {3, kPath}, {5, kTower}, {6, kSpot}}},
        {"backward onto a taken wave replaces it",
         {{1, kSpot}, {3, kPath}, {4, kTower}},
         4,
         3,
         {{1, kSpot}, {3, kTower}}},
        {"onto a free wave", {{1, kSpot}, {2, kTower}}, 2, 3, {{1, kSpot}, {3, kTower}}},
        {"onto the same wave nothing changes", {{1, kSpot}, {2, kTower}}, 2, 2, {{1, kSpot}, {2, kTower}}},
        {"a wave without a state moves nothing", {{1, kSpot}, {4, kPath}}, 2, 4, {{1, kSpot}, {4, kPath}}},
    };
    for (const auto& c : cases) {
        Timeline timeline = c.before;
        moveEntry(timeline, c.from, c.to);
        EXPECT_EQ(timeline, c.after) << c.what;
    }
}

TEST(TimelineEdit, TheLastWaveWrapsWithoutLosingItsState) {
    // With two waves, "+" on wave 2 comes back to wave 2: the state must stay.
    Timeline timeline{{1, kSpot}, {2, kTower}};
    // steppedWave gives 2 here, so source and target are the same wave; writing the target and
    // then erasing the source would lose the tower.
    moveEntry(timeline, 2, steppedWave(2, 1, 2));
    EXPECT_EQ(timeline.at(2), kTower);
}

TEST(TimelineEdit, DeleteTypeAndLayers) {
    Timeline timeline{{1, kSpot}, {2, kPath}};
    EXPECT_FALSE(deleteEntry(timeline, 1));
    EXPECT_FALSE(deleteEntry(timeline, 3));
    EXPECT_TRUE(deleteEntry(timeline, 2));
    EXPECT_EQ(timeline, (Timeline{{1, kSpot}}));

    constexpr int kCycles = 6;
    std::vector<int> types;
    types.reserve(kCycles);
    // Dereferencing relies on wave 1 having an entry; for a wave without one the result is empty,
    // as checked below for the deleted wave 2.
    for (int n = 0; n < kCycles; ++n) types.push_back(*cycleType(timeline, 1));
    EXPECT_EQ(types, (std::vector{1, 2, 3, 4, 0, 1}));
    EXPECT_FALSE(cycleType(timeline, 2));

    EXPECT_EQ(flipLayer(timeline, 1, DrawLayer::Main), true);
    EXPECT_EQ(flipLayer(timeline, 1, DrawLayer::Sub), true);
    EXPECT_EQ(flipLayer(timeline, 1, DrawLayer::Main), false);
    // Main was flipped twice and is off again; this flag follows the sub layer, flipped once in
    // between.
    EXPECT_TRUE(timeline.at(1).sIsUnit);
    EXPECT_FALSE(flipLayer(timeline, 2, DrawLayer::Main));
}

// The angle is brought to a quarter before it is turned: 100 counts as 90, so counterclockwise
// gives 0, not 90. Results stay within 0 to 270, so -90 less 90 reads 180.
TEST(TimelineEdit, TurnsLandOnQuarters) {
    const struct {
        double rotation;
        Turn turn;
        double expected;
    } cases[] = {{30, Turn::Clockwise, 90},  {0, Turn::Counterclockwise, 270},
                 {270, Turn::Clockwise, 0},  {-90, Turn::Counterclockwise, 180},
                 {720, Turn::Clockwise, 90}, {100, Turn::Counterclockwise, 0}};
    for (const auto& c : cases) EXPECT_EQ(turned(c.rotation, c.turn), c.expected) << c.rotation;
}

TEST(TimelineEdit, PositioningSnapsTriesNeighboursOrGivesUp) {
    constexpr double b = 80;
    // Cells are taken by their centres' columns: column 3 (x 160 to 240) is full.
    const auto column3Taken = [](Vec2 point) { return point.x >= 160 && point.x < 240; };
    const auto everythingTaken = [](Vec2) { return true; };
    const auto nothingTaken = [](Vec2) { return false; };

    const std::optional<Placement> back = tryPositioning({430, 230}, Vec2{440, 200}, b, nothingTaken);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->backToStart);
    EXPECT_EQ(back->position, (Vec2{440, 200}));

    // Cells are b wide and the result is a cell's centre: 130 lies in 80 to 160, giving 120, and
    // 10 lies in 0 to 80, giving 40.
    const std::optional<Placement> snapped = tryPositioning({130, 10}, std::nullopt, b, nothingTaken);
    ASSERT_TRUE(snapped);
    EXPECT_EQ(snapped->position, (Vec2{120, 40}));

    // In the right half of a taken cell, the column to the left is tried.
    const std::optional<Placement> left = tryPositioning({230, 50}, std::nullopt, b, column3Taken);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->position, (Vec2{120, 40}));
    // In its left half the other column is the same one, so nothing fits.
    EXPECT_FALSE(tryPositioning({170, 50}, std::nullopt, b, column3Taken));

    // No cell is free, but the drop is only 60 by 20 away from the start, so it goes back there.
    // The drop at x 700 is 260 away and gets no placement.
    const std::optional<Placement> home = tryPositioning({500, 300}, Vec2{440, 280}, b, everythingTaken);
    ASSERT_TRUE(home);
    EXPECT_TRUE(home->backToStart);
    EXPECT_FALSE(tryPositioning({700, 300}, Vec2{440, 280}, b, everythingTaken));
}

}  // namespace
}  // namespace drunvald
