/*
 * Sets up one campaign level with its real tile map, grid, battlefield and board, plays it briefly
 * and saves two pictures. The order of setup matters: the battlefield works on layers that the
 * board adds to the map's physics group, and the board then needs both the battlefield and the
 * grid. Towers are bought through selection as a player would, monsters are put on the road, and
 * some frames are played before the camera moves. The checks in between confirm that there is
 * something to see.
 */
#include "content/content_library.h"
#include "content/ui/tiled_map.h"
#include "frame/state/game_state.h"
#include "tests/board/stage/drawn_board_fixture.h"
#include "tests/support/screenshots.h"
#include "tests/support/test_driver.h"

namespace drunvald {
namespace {

constexpr double kCell = 100;
constexpr double kZoom = 0.72;
constexpr double kCloseZoom = 1.8;

/// The first level of the caves as the battle shows it, with the real art: towers of several kinds on its spots, a
/// few monsters on the road, a support tower's aura, a selected tower with its range and a construction under way.
class BoardPicture : public DrawnBoardTest {};

TEST_F(BoardPicture, ALevelsBoardWithTowersAndMonsters) {
    const DiskFolder content(DRUNVALD_CONTENT_FOLDER);
    ContentLibrary library(content);
    const LevelTable level = library.levelAt(1, "spidercaves1");
    const BoardPlan& plan = level.board.value();

    Group& zoom = engine.root.add<Group>();
    zoom.setScale(kZoom);
    TiledMap& map = zoom.add<TiledMap>(library.tileMap(level.map.value()), relayout);
    map.draw();
    Grid grid(plan, kCell);
    Battlefield field{{engine, sprites, state.sounds, state.random, multipliers},
                      Board::addLayers(map.physicsGroup),
                      {.blockSize = kCell, .actionInterval = 1000.0 / 30, .host = &host, .board = &grid}};
    field.launcher = &launcher;
    boardHost.metal = 100'000;
    Board board({field, grid, boardHost, owner, selection, counters, serial},
                {.plan = &plan, .physicsGroup = &map.physicsGroup, .timelineBound = 7});

    const Pathing& pathing = grid.pathing();
    ASSERT_FALSE(pathing.spawnPoints.empty());
    for (const SpawnPoint& spawn : pathing.spawnPoints) {
        for (const auto& path : spawn.paths) EXPECT_TRUE(path);
    }

    // A failed ASSERT leaves only this lambda, not the test, so a purchase that was skipped also
    // shows up in the tower count further down.
    const auto buy = [&](GridPos cell, ElementId id) {
        BoardElement* spot = board.getElementByCoordinates(cell);
        ASSERT_TRUE(spot && spot->id == kBuildingSpotId) << cell.i << "," << cell.j;
        board.selectElement(*spot);
        board.upgradeCurrentElement(id);
    };
    buy({11, 5}, 1005);
    buy({9, 7}, 1002);
    buy({12, 7}, 1008);
    buy({13, 9}, 1021);
    buy({14, 12}, 1039);
    // Long enough for all five constructions to end, so the count below is five and leaves out the
    // sixth tower, which is bought afterwards.
    wait(4000);
    buy({19, 12}, 1027);  // still going up in the picture
    ASSERT_EQ(board.towers().size(), 5u);

    const PixelPath& road = *pathing.spawnPoints[0].paths[0];
    // Each monster starts at its own step and gets only the rest of the road as its path, so it
    // never walks back to the spawn point. Step 9 is the one odd step and gives monster 2001; the
    // others give 2041.
    for (const std::size_t step : {2u, 4u, 6u, 9u, 12u}) {
        Monster& monster = *Monster::make(field.layers.units, field,
                                          {.position = road[step],
                                           .item = findMonsterByID(step % 2 ? 2001 : 2041),
                                           .path = PixelPath(road.begin() + static_cast<long>(step), road.end())});
        field.monsters.emplace_back(monster);
    }
    for (int frame = 0; frame < 20; ++frame) {
        board.performAction();
        tick();
    }
    EXPECT_FALSE(launcher.shots.empty());
    Tower& sniper = *board.getElementByCoordinates({9, 7})->asTower();
    board.selectElement(sniper);
    EXPECT_TRUE(sniper.rangeCircle()->isVisible);
    EXPECT_FALSE(board.getElementByCoordinates({11, 5})->asTower()->shownEffects().empty());

    map.moveCamera({150, 330}, true);
    tick();
    saveScreenshot(*this, "board_spidercaves1");
    zoom.setScale(kCloseZoom);
    map.moveCamera({750, 380}, true);
    tick();
    saveScreenshot(*this, "board_spidercaves1_close");
    engine.shutDown();
}

}  // namespace
}  // namespace drunvald
