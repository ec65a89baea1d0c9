/*
 * Checks how a grid finds ways and converts points, how wins unlock elements, and whether the
 * table of elements forms a sound upgrade tree. The boards are drawn as lines of text through
 * `sketch`, with cells counted from 1, so at a cell size of 10 the centre of cell (i, j) lies at
 * (10i - 5, 10j - 5). Progression never sees a save directly: it asks a predicate about keys made
 * of a level and a difficulty, which the tests answer from a set or from an adventure's box.
 */
#include "board/grid/grid.h"

#include <set>

#include <gmock/gmock.h>

#include "board/grid/auras.h"
#include "board/grid/progression.h"
#include "tests/board/grid/sketch.h"

namespace drunvald {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr double kCell = 10;

// The spawns are (3, 1) and (1, 2), the exits (5, 1) and (4, 3). Column order puts (1, 2) and (4,
// 3) first although they lie in lower rows. The exit (5, 1) is walled in, and its place in the
// list of paths is kept by a nullopt.
TEST(Grid, FindsAWayFromEverySpawnToEveryExitInColumnOrder) {
    const Grid grid(sketch({"#.S#E", "S.###", "#..E#"}), kCell);
    const Pathing& pathing = grid.pathing();
    ASSERT_EQ(pathing.spawnPoints.size(), 2U);
    EXPECT_EQ(pathing.spawnPoints[0].cell, (GridPos{1, 2}));
    EXPECT_THAT(pathing.spawnPoints[0].paths,
                ElementsAre(PixelPath{{5, 15}, {15, 15}, {15, 25}, {25, 25}, {35, 25}}, std::nullopt));
    // The exit's centre is (35, 25): a point 3.9 away is swallowed, one exactly 4 away is not.
    EXPECT_TRUE(pathing.exitPoints[0].swallows({31.1, 25}));
    EXPECT_FALSE(pathing.exitPoints[0].swallows({31, 25}));
}

// Both corners can reach the middle sideways or up and down in two steps, and the vertical step
// comes first each time. A way from a cell to itself is that one point, and a start outside the
// board gives none.
TEST(Grid, TiesGoToTheNeighbourAddedLast) {
    const Grid grid(sketch({"...", "...", "..."}), kCell);
    EXPECT_EQ(grid.findPath({1, 1}, {2, 2}), (PixelPath{{5, 5}, {5, 15}, {15, 15}}));
    EXPECT_EQ(grid.findPath({3, 3}, {2, 2}), (PixelPath{{25, 25}, {25, 15}, {15, 15}}));
    EXPECT_EQ(grid.findPath({2, 2}, {2, 2}), (PixelPath{{15, 15}}));
    EXPECT_EQ(grid.findPath({0, 2}, {2, 2}), std::nullopt);
}

// Column 50 is 49 steps away, which leaves 98 cells at the sides; column 51 takes 50 steps and
// leaves 100, and with the road's own next cell the limit is passed. The way is open, yet none is
// given.
TEST(Grid, GivesUpWhenMoreThanAHundredCellsWait) {
    // Each step along the middle of a wide road leaves two cells waiting at its sides.
    const std::string road(60, '.');
    const Grid grid(sketch({road, road, road}), kCell);
    EXPECT_TRUE(grid.findPath({1, 2}, {50, 2}));
    EXPECT_FALSE(grid.findPath({1, 2}, {51, 2}));
}

// The middle line has one mark while the board is three wide, so (2, 2) was never drawn.
TEST(Grid, CellsLeftOutAreBlocked) {
    const Grid grid(sketch({"...", ".", "..."}), kCell);
    EXPECT_TRUE(grid.isOpen({1, 2}, Walker::Monster));
    EXPECT_FALSE(grid.isOpen({2, 2}, Walker::Monster));
    EXPECT_FALSE(grid.isOpen({2, 2}, Walker::Guardian));
}

// A point on a border belongs to the cell after it: x = 10 is column 2, y = 9.99 still row 1. Near
// the centre there are no neighbours. Further out the point is moved to 1 beyond the border, as
// from 8 to 11, even off the board to -1. The larger offset comes first: (8, 3) is 3 off sideways
// and 2 upwards, so sideways leads; at (8, 8) they tie and the vertical one leads.
TEST(Grid, ConvertsPoints) {
    const Grid grid(sketch({"..", ".."}), kCell);
    EXPECT_EQ(grid.pixelToGridCoords({10, 9.99}), (GridPos{2, 1}));
    EXPECT_THAT(grid.pixelToNearestNeighbours({5.9, 4.1}), IsEmpty());
    EXPECT_THAT(grid.pixelToNearestNeighbours({8, 5}), ElementsAre(Vec2{11, 5}));
    EXPECT_THAT(grid.pixelToNearestNeighbours({8, 3}), ElementsAre(Vec2{11, 3}, Vec2{8, -1}, Vec2{11, -1}));
    EXPECT_THAT(grid.pixelToNearestNeighbours({8, 8}), ElementsAre(Vec2{8, 11}, Vec2{11, 8}, Vec2{11, 11}));
}

TEST(Progression, AWinAtTheNamedDifficultyOrAboveUnlocks) {
    std::set<std::string> wins = {"spidercaves3d2", "darktunnel4d0"};
    // Holds the set by reference, so the win inserted further down is seen without a new
    // predicate.
    const auto hasWon = [&](const std::string& key) { return wins.contains(key); };
    Progression progression;
    progression.updateForProgression(hasWon, std::vector{1002, 77});
    for (const ElementId id : {1001, 1005, 1024}) EXPECT_TRUE(progression.unlocked(id)) << id;
    for (const ElementId id : {1003, 1025, 1500}) EXPECT_FALSE(progression.unlocked(id)) << id;
    EXPECT_TRUE(progression.specialLock(1002));

    wins.insert("spidercaves1d0");
    // Only rows that the new win opens are reported, and only once. A fresh Progression that has
    // not been updated reports nothing, whatever the wins.
    EXPECT_THAT(progression.unlockNewRows(hasWon), ElementsAre(findItemByID(1003), findItemByID(1007)));
    EXPECT_THAT(progression.unlockNewRows(hasWon), IsEmpty());
    EXPECT_THAT(Progression().unlockNewRows(hasWon), IsEmpty());
    // Updating without a list lifts the special lock that the first update put on 1002.
    progression.updateForProgression(hasWon);
    EXPECT_FALSE(progression.specialLock(1002));
}

TEST(Progression, AnAdventureHasWonALevelWhenItsBoxHoldsAnyValueUnderTheKey) {
    const struct {
        const char* name;
        Value stored;
        bool unlocks;
    } cases[] = {{"a counted win", 2, true}, {"a counter of 0", 0, true}, {"nothing", Value(), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Value adventure = Value::object();
        if (!c.stored.isNull()) adventure.set("spidercaves1d3", c.stored);
        Progression progression;
        progression.updateForProgression(Progression::winsIn(adventure));
        EXPECT_EQ(progression.unlocked(1003), c.unlocks);  // asks for a win from difficulty 0 on
    }
}

// The building spot's upgrades are at depth 1 and cost row 3001, theirs 3002, and so on. The set
// counts a tower once even if several branches lead to it. A failed ASSERT leaves only the current
// visit, so the other branches are still walked.
TEST(ElementRows, EveryTowerHangsInTheUpgradeTreeAtThePriceOfItsDepth) {
    std::set<ElementId> reached;
    const std::function<void(ElementId, int)> visit = [&](ElementId id, int depth) {
        for (const ElementId next : findItemByID(id)->upgrades) {
            const ElementRow* row = findAdvItemByID(next);
            ASSERT_TRUE(row && row->tower) << next;
            EXPECT_EQ(row->costID, 3000 + depth) << next;
            for (const ElementId aura : row->tower->auraIDs) EXPECT_TRUE(findAuraByID(aura)) << aura;
            reached.insert(next);
            visit(next, depth + 1);
        }
    };
    visit(kBuildingSpotId, 1);
    EXPECT_EQ(reached.size(), 37U);
}

}  // namespace
}  // namespace drunvald
