// Every level table that the game ships, taken into the editor's board, written and read back, is the same level.

#include <gtest/gtest.h>

#include "content/checkpoint_table.h"
#include "content/content_library.h"
#include "content/table.h"
#include "editor/level_editor.h"
#include "tests/battle/scene/battle_scene_fixture.h"

namespace drunvald {
namespace {

/// The Maelstrom, whose board its level that no checkpoint names is made for.
constexpr int kUnnamedLevelsCheckpoint = 13;

class LevelRoundTrip : public BattleSceneTest {
protected:
    LevelRoundTrip() { state.globalData.editorMode = true; }

    /// Every level file, with the first checkpoint that plays it.
    std::vector<std::pair<std::string, int>> shippedLevels() {
        ContentLibrary shipped(assets);
        std::vector<std::pair<std::string, int>> levels;
        constexpr std::string_view kFolder = "levels/";
        constexpr std::string_view kExtension = ".table";
        for (const std::string& path : assets.list("levels")) {
            if (!path.starts_with(kFolder) || !path.ends_with(kExtension)) continue;
            const std::string id = path.substr(kFolder.size(), path.size() - kFolder.size() - kExtension.size());
            levels.emplace_back(id, checkpointOf(shipped, id));
        }
        return levels;
    }

    static int checkpointOf(ContentLibrary& shipped, std::string_view id) {
        for (int number = 0; number <= kLastCheckpoint; ++number) {
            const CheckpointTable& checkpoint = shipped.checkpoint(number);
            const bool named =
                std::ranges::any_of(checkpoint.levels, [id](const CheckpointLevel& level) { return level.id == id; });
            if (named || checkpoint.bossrun == id) return number;
        }
        return kUnnamedLevelsCheckpoint;
    }

    /// Enters the level in the editor, as the level popup does, and gives its board as the editor writes it.
    BoardPlan editedBoard(const std::string& id, int checkpoint) {
        enter(id, checkpoint, std::nullopt);
        if (!scene().isPlayable()) throw std::runtime_error("the level " + id + " cannot be entered");
        return scene().levelEditor()->boardPlan();
    }
    void leave() {
        engine.scenes.gotoScene("level_select");
        tick(3);
    }
};

/// The fields that the file holds besides its board; a board of the level's own brings its size.
void expectSameTable(const LevelTable& read, const LevelTable& file, const BoardPlan& board) {
    EXPECT_EQ(std::tuple(read.map, read.money, read.lifes, read.town, read.map_level, read.blocksize, read.avgLvl),
              std::tuple(file.map, file.money, file.lifes, file.town, file.map_level, file.blocksize, file.avgLvl));
    EXPECT_EQ(read.types, file.types);
    EXPECT_EQ(read.waves, file.waves);
    EXPECT_EQ(read.wavegenerator, file.wavegenerator);
    EXPECT_EQ(std::tuple(read.startTimeLineIndex, read.useTimelineChanges, read.useTimelineOffset),
              std::tuple(file.startTimeLineIndex, file.useTimelineChanges, file.useTimelineOffset));
    EXPECT_EQ(std::pair(read.width, read.height), std::pair(std::optional(board.width), std::optional(board.height)));
}

/// The editor's board holds every state of the shipped board that play can reach: up to the level's recipes, or every
/// one for a level without recipes, whose waves the server counts. Only the drawing layer of a base may differ, which
/// the board takes from the element's row.
void expectEveryPlayedState(const BoardPlan& edited, const LevelTable& played) {
    const BoardPlan& shipped = *played.board;
    const int bound = played.wavegenerator.empty() ? shipped.lastTimelineIndex() : timelineBound(played);
    for (int j = 1; j <= shipped.height; ++j) {
        for (int i = 1; i <= shipped.width; ++i) {
            const BoardCell* cell = shipped.find({i, j});
            if (!cell || cell->base.id == kEmptyCellId) continue;
            const BoardCell& editedCell = *edited.find({i, j});
            CellState base = editedCell.base;
            base.mIsUnit = cell->base.mIsUnit;
            EXPECT_TRUE(base == cell->base) << "the base of cell " << i << ", " << j;
            for (const auto& [index, state] : cell->variants) {
                if (index > bound || index == kBaseTimelineIndex) continue;
                const auto found = editedCell.variants.find(index);
                EXPECT_TRUE(found != editedCell.variants.end() && found->second == state)
                    << "state " << index << " of cell " << i << ", " << j;
            }
        }
    }
}

void expectSameBoard(const BoardPlan& again, const BoardPlan& first) {
    ASSERT_EQ(std::pair(again.width, again.height), std::pair(first.width, first.height));
    for (int j = 1; j <= first.height; ++j) {
        for (int i = 1; i <= first.width; ++i) {
            EXPECT_TRUE(*again.find({i, j}) == *first.find({i, j})) << "cell " << i << ", " << j;
        }
    }
}

TEST_F(LevelRoundTrip, EveryShippedLevelTableComesBackAsItWas) {
    ContentLibrary shipped(assets);
    const auto levels = shippedLevels();
    ASSERT_GT(levels.size(), 80u);
    int withLaterStates = 0;
    for (const auto& [id, checkpoint] : levels) {
        SCOPED_TRACE(id);
        const LevelTable file = shipped.level(id);
        const BoardPlan first = editedBoard(id, checkpoint);
        expectEveryPlayedState(first, shipped.levelAt(checkpoint, id));
        withLaterStates += first.lastTimelineIndex() > 0;
        const std::string text = scene().levelEditor()->saveLevel(false);
        ASSERT_TRUE(scene().levelEditor()->lastWriteSucceeded());
        leave();

        expectSameTable(readLevel(TableNode::parse(text, levelFileName(id))), file, first);
        // Played again from the written file, the board is the same, and written again, so is the text.
        const BoardPlan again = editedBoard(id, checkpoint);
        expectSameBoard(again, first);
        EXPECT_EQ(scene().levelEditor()->saveLevel(false, false), text);
        leave();
        fakes.resources.files.erase(levelFileName(id));
    }
    // Most boards open up as the waves come: the later states are among what comes back.
    EXPECT_GT(withLaterStates, 60);
}

}  // namespace
}  // namespace drunvald
