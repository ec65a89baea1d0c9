/*
 * Reads the campaign's content from its folder and checks that each level can be played, and tests
 * apart from that how a board written as text becomes cells. The campaign test walks through the
 * checkpoints, loads each of their levels and hands it to the expect helpers, which look up its
 * ids and build its grid in each state of its timeline. The helpers report failures under the
 * level's id, and under the timeline index where one applies, through SCOPED_TRACE.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "board/grid/element_row.h"
#include "board/grid/grid.h"
#include "combat/rows/monster_items.h"
#include "content/content_library.h"
#include "content/table.h"
#include "content/text_plan.h"
#include "engine/system/folder.h"
#include "frame/state/sounds.h"

namespace drunvald {
namespace {

// The main id may stand in either of two tables. A sub of 0 means that there is none and is not
// looked up.
void expectRows(const CellState& state) {
    EXPECT_TRUE(findItemByID(state.id) || findAdvItemByID(state.id)) << state.id;
    EXPECT_TRUE(!state.sub || findSubItemByID(state.sub));
}

// The ASSERTs guard the indexing below them. They leave just this helper, so the caller goes on
// with the next state of the board.
void expectPlayable(const Grid& grid) {
    const Pathing& pathing = grid.pathing();
    ASSERT_FALSE(pathing.spawnPoints.empty());
    ASSERT_FALSE(pathing.exitPoints.empty());
    ASSERT_EQ(pathing.guardianSpawnPoints.size(), 1U);
    EXPECT_TRUE(grid.findPath(pathing.guardianSpawnPoints[0].cell, pathing.exitPoints[0].cell, Walker::Guardian));
    for (const SpawnPoint& spawn : pathing.spawnPoints)
        EXPECT_TRUE(spawn.paths.at(0)) << spawn.cell.i << "," << spawn.cell.j;
}

void expectKnownMonsters(const LevelTable& level) {
    // A copy of the level's groups, to which the bosses are added so that one loop checks both. A
    // recipe without a boss adds an empty group.
    MonsterGroups groups = level.types;
    for (const WaveRecipe& recipe : level.wavegenerator) groups.push_back(recipe.boss);
    for (const std::vector<int>& group : groups) {
        for (const int id : group) EXPECT_TRUE(findMonsterByID(id)) << id;
    }
}

/// The guardian can walk each way of a cut-scene, from its mark through every point, in the state the level ends in.
void expectWalkableCutscene(const CutsceneTable& cutscene, const LevelTable& level) {
    const BoardPlan& board = level.board.value();
    std::vector<int> used = level.useTimelineChanges;
    // The start index also keeps the list from being empty, which std::ranges::max does not allow.
    used.push_back(level.startTimeLineIndex.value_or(kBaseTimelineIndex));
    Grid grid(board, 32);
    grid.applyTimeline(board, std::ranges::max(used));
    ASSERT_EQ(grid.pathing().guardianSpawnPoints.size(), 1U);
    for (const CutsceneWalk& walk : cutscene.guardianPath) {
        // Each walk starts again from the guardian's mark, and each of its points is reached from
        // the point before.
        GridPos from = grid.pathing().guardianSpawnPoints[0].cell;
        for (const CutscenePoint& point : walk.points) {
            EXPECT_TRUE(grid.isOpen(point.cell, Walker::Guardian)) << point.cell.i << "," << point.cell.j;
            EXPECT_TRUE(grid.findPath(from, point.cell, Walker::Guardian)) << point.cell.i << "," << point.cell.j;
            from = point.cell;
        }
    }
}

void expectSoundLevel(const LevelTable& level) {
    const BoardPlan& board = level.board.value();
    int lastIndex = kBaseTimelineIndex;
    for (const std::vector<BoardCell>& row : board.rows) {
        for (const BoardCell& cell : row) {
            expectRows(cell.base);
            for (const auto& [index, state] : cell.variants) {
                expectRows(state);
                EXPECT_NE(cell.base.id, kBuildingSpotId) << "a later state would take a tower away";
                lastIndex = std::max(lastIndex, index);
            }
        }
    }
    std::vector<int> used = level.useTimelineChanges;
    used.push_back(level.startTimeLineIndex.value_or(kBaseTimelineIndex));
    // The highest state that the level uses must exist on its board and, where waves are
    // generated, may not exceed the number of wave recipes.
    const int lastUsed = std::ranges::max(used);
    EXPECT_LE(lastUsed, lastIndex);
    EXPECT_TRUE(level.wavegenerator.empty() || lastUsed <= std::ssize(level.wavegenerator));

    Grid grid(board, 32);
    // One grid goes through the states in rising order from the base, including those between the
    // ones that the level names.
    for (int index = kBaseTimelineIndex; index <= lastIndex; ++index) {
        SCOPED_TRACE(index);
        grid.applyTimeline(board, index);
        expectPlayable(grid);
    }
}

TEST(Campaign, EveryLevelCanBePlayedInEveryStateOfItsBoard) {
    const DiskFolder folder(DRUNVALD_CONTENT_FOLDER);
    ContentLibrary library(folder);
    int cutscenes = 0;
    for (int number = 0; number <= kLastCheckpoint; ++number) {
        // Held by reference while its neighbours are loaded below, so the library has to keep
        // loaded checkpoints in place.
        const CheckpointTable& checkpoint = library.checkpoint(number);
        for (const int other : checkpoint.connections) EXPECT_NO_THROW(library.checkpoint(other));
        EXPECT_EQ(std::ranges::count(soundTable(), checkpoint.music, &SoundRow::key), 1) << checkpoint.music;
        std::vector<std::string> ids;
        for (const CheckpointLevel& entry : checkpoint.levels) ids.push_back(entry.id);
        if (checkpoint.bossrun) ids.push_back(*checkpoint.bossrun);
        for (const std::string& id : ids) {
            SCOPED_TRACE(id);
            const LevelTable level = library.levelAt(number, id);
            const TileMapTable ground = library.tileMap(level.map.value());
            EXPECT_EQ(std::ssize(ground.layers.at(0).data), ground.width * ground.height);
            expectKnownMonsters(level);
            expectSoundLevel(level);
            if (const std::optional<CutsceneTable> cutscene = library.cutscene(id)) {
                expectWalkableCutscene(*cutscene, level);
                ++cutscenes;
            }
        }
    }
    EXPECT_TRUE(library.cutscene("mountainpeak4"));
    // Shows that the loop did meet the one cut-scene; a level that gains another needs this count
    // raised.
    EXPECT_EQ(cutscenes, 1);
    EXPECT_EQ(library.levelAt(1, "spidercaves2").width, 31);
    EXPECT_EQ(library.levelAt(1, "spidercaves3").width, 27);
    EXPECT_EQ(library.level("maelstrom1").money, 400);
    EXPECT_EQ(library.tileMap(0).pixelSize().height, 4500);
    EXPECT_THROW(library.level("nowhere"), ContentError);
}

TEST(TextPlan, ARoadTurnsToMeetABranchThatOpensLater) {
    // The plan's rows count from 1, so top = 2 and the second character of " B" put the branch at
    // rows[1][1], right below the road. From index 2 on, the road cell above it changes from -212
    // to -214, while the start cell beside it gets no variant.
    const BoardPlan plan = readTextPlan(TableNode::parse(R"(return { landscape = "snow", plan = { "S=X", "..." },
        timeline = {{ index = 2, top = 2, plan = { " B" } }} })",
                                                         "plan"),
                                        3, 2);
    const BoardCell& middle = plan.rows[0][1];
    EXPECT_EQ(middle.base, (CellState{.id = -212, .rot = 90}));
    EXPECT_EQ(middle.variants.at(2), (CellState{.id = -214, .rot = 90}));
    EXPECT_TRUE(plan.rows[0][0].variants.empty());
    EXPECT_EQ(plan.rows[1][1].variants.at(2).type, 2);
}

}  // namespace
}  // namespace drunvald
