#include <algorithm>
#include <cmath>
#include <set>

#include "content/content_library.h"
#include "content/ui/tiled_map.h"
#include "frame/state/game_state.h"
#include "tests/board/stage/drawn_board_fixture.h"
#include "tests/support/screenshots.h"
#include "tests/support/test_driver.h"

namespace drunvald {
namespace {

constexpr double kSmallestCell = 80;
constexpr int kPlayedFrames = 60;

/// The battle's cell size on a screen: at least 80 pixels, large enough that the board fills the view, and even.
double cellSizeFor(int width, int height, Size screen) {
    const double fit = std::max({kSmallestCell, screen.height / height, screen.width / width});
    return std::floor((fit + 1) * 0.5 + 0.5) * 2;
}

/// Every timeline index that some cell of the plan names, the base one included.
std::set<int> timelineIndices(const BoardPlan& plan) {
    std::set<int> indices{kBaseTimelineIndex};
    for (const std::vector<BoardCell>& row : plan.rows) {
        for (const BoardCell& cell : row) {
            for (const auto& entry : cell.variants) indices.insert(entry.first);
        }
    }
    return indices;
}

struct Showing {
    int checkpoint;
    std::string levelId;
    std::string name;
};

/// One entry for each board of the campaign: a checkpoint's, drawn with its first level, and each level's own.
std::vector<Showing> everyBoard(ContentLibrary& library) {
    std::vector<Showing> boards;
    for (int number = 0; number <= kLastCheckpoint; ++number) {
        const CheckpointTable& checkpoint = library.checkpoint(number);
        bool shared = false;
        for (const CheckpointLevel& entry : checkpoint.levels) {
            const LevelTable own = library.level(entry.id);
            if (own.board && !own.board->rows.empty()) {
                boards.push_back({number, entry.id, entry.id});
            } else if (!shared) {
                shared = true;
                const LevelTable played = library.levelAt(number, entry.id);
                if (played.board && !played.board->rows.empty())
                    boards.push_back({number, entry.id, "checkpoint" + std::to_string(number)});
            }
        }
    }
    return boards;
}

/// Each board of the campaign on its tile map, through the board that the battle uses: in the first state of its
/// timeline and, with every later state applied in turn, in its last. Every cell stands on ground and every
/// spawn point keeps its way to the first exit. With DRUNVALD_SCREENSHOTS set it leaves a picture of each.
class BoardGallery : public DrawnBoardTest {
protected:
    void show(const Showing& showing);

    const DiskFolder content{DRUNVALD_CONTENT_FOLDER};
    ContentLibrary library{content};
};

void expectWays(const Grid& grid) {
    const Pathing& pathing = grid.pathing();
    ASSERT_FALSE(pathing.exitPoints.empty());
    ASSERT_FALSE(pathing.spawnPoints.empty());
    for (const SpawnPoint& spawn : pathing.spawnPoints)
        EXPECT_TRUE(spawn.paths.at(0)) << spawn.cell.i << "," << spawn.cell.j;
}

void BoardGallery::show(const Showing& showing) {
    const LevelTable level = library.levelAt(showing.checkpoint, showing.levelId);
    const BoardPlan& plan = level.board.value();
    const Size screen = engine.window.contentSize();
    const double cell = cellSizeFor(plan.width, plan.height, screen);
    const Size extent{plan.width * cell, plan.height * cell};

    Group& zoom = engine.root.add<Group>();
    zoom.setScale(std::min(screen.width / extent.width, screen.height / extent.height));
    TiledMap& map = zoom.add<TiledMap>(library.tileMap(level.map.value()), relayout);
    map.draw(extent);
    EXPECT_TRUE(map.bottomTileGroup.localBounds().contains({extent.width, extent.height}))
        << "the board reaches past its ground";
    Grid grid(plan, cell);
    const std::set<int> indices = timelineIndices(plan);
    const int lastIndex = *indices.rbegin();
    Battlefield field{{engine, sprites, state.sounds, state.random, multipliers},
                      Board::addLayers(map.physicsGroup),
                      {.blockSize = cell, .actionInterval = 1000.0 / 30, .host = &host, .board = &grid}};
    field.launcher = &launcher;
    {
        Board board({field, grid, boardHost, owner, selection, counters, serial},
                    {.plan = &plan,
                     .physicsGroup = &map.physicsGroup,
                     .town = level.town,
                     .timelineBound = std::max(lastIndex, static_cast<int>(level.wavegenerator.size()))});
        const int first = *indices.begin();
        if (first != kBaseTimelineIndex) board.updateForTimeline(first);
        expectWays(grid);
        map.moveCamera({0, 0}, true);
        tick();
        saveScreenshot(*this, "board_" + showing.name + "_first");
        for (const int index : indices) {
            if (index <= kBaseTimelineIndex) continue;
            SCOPED_TRACE(index);
            board.updateForTimeline(index);
            expectWays(grid);
        }
        // Two seconds of play, so that the pools and channels show as they bubble.
        for (int frame = 0; frame < kPlayedFrames; ++frame) {
            board.performAction();
            tick();
        }
        saveScreenshot(*this, "board_" + showing.name + "_last");
        board.cleanup();
    }
    zoom.remove();
    tick();
}

TEST_F(BoardGallery, EveryBoardLiesOnItsMapAndKeepsItsWays) {
    const std::vector<Showing> boards = everyBoard(library);
    EXPECT_GE(boards.size(), 24U);
    for (const Showing& showing : boards) {
        SCOPED_TRACE(showing.name);
        show(showing);
    }
    engine.shutDown();
}

}  // namespace
}  // namespace drunvald
