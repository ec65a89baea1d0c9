/*
 * Checks how a tile map draws its cells and moves its camera, with cells of 80 pixels and one tile
 * of 160 by 240. The drawing tests must call draw before they look into bottomTileGroup. The
 * camera tests need no layer: tick carries the movement out, and physicsGroup shifts against the
 * camera.
 */
#include "content/ui/tiled_map.h"

#include "tests/engine/stage/stage_fixture.h"

namespace drunvald {
namespace {

class TiledMapTest : public StageTest {
protected:
    TiledMap& addMap(std::vector<MapLayer> layers = {}, int tilesAcross = 60) {
        Tileset tileset;
        tileset.tiles[0] = {"", {160, 240}};
        return root.add<TiledMap>(TileMapTable{tilesAcross, tilesAcross, square(80), {tileset}, std::move(layers)},
                                  relayout);
    }

    Listeners<void()> relayout;
};

TEST_F(TiledMapTest, TilesStandOnTheirCellsAndFollowTheirFlags) {
    // The 0 draws nothing, so the bottom child is the second cell, mirrored by the top bit. Its
    // middle is at x = 80 + 160 / 2 and, standing on the row's lower edge, at y = 80 - 240 / 2 =
    // -40.
    TiledMap& map = addMap({{.data = {0, 0x80000001, 0x60000001}}}, 2);
    map.draw();
    const auto& tiles = static_cast<Group&>(*map.bottomTileGroup.bottomChild());
    ASSERT_EQ(tiles.childCount(), 3);
    EXPECT_EQ(tiles.bottomChild()->position(), (Vec2{160, -40}));
    EXPECT_EQ(tiles.bottomChild()->xScale, -1);
    EXPECT_EQ(tiles.bottomChild()->siblingAbove()->rotation, -90);
}

TEST_F(TiledMapTest, ABoardLargerThanTheTableIsCoveredByItsCellsOnceMore) {
    TiledMap& map = addMap({{.data = {1, 0x80000001, 0, 1}}}, 2);
    map.draw({230, 80});
    const auto& tiles = static_cast<Group&>(*map.bottomTileGroup.bottomChild());
    std::vector<std::pair<Vec2, double>> shown;
    for (const DisplayObject& tile : tiles) shown.emplace_back(tile.position(), tile.xScale);
    // Three columns of the top row: the third one is the first again; the second row lies within the table.
    const std::vector<std::pair<Vec2, double>> expected{
        {{80, -40}, 1}, {{160, -40}, -1}, {{240, -40}, 1}, {{160, 40}, 1}};
    EXPECT_EQ(shown, expected);
}

TEST_F(TiledMapTest, TheCameraKeepsWithinItsLimitsAndDriftDiesAway) {
    TiledMap& map = addMap();
    map.camera.increment = {1, 0};
    tick(200);
    EXPECT_NEAR(map.physicsGroup.x, -1440, 1);
    map.camera.high = {500, -107};
    map.moveCamera({600, 5});
    EXPECT_EQ(map.camera.position, (Vec2{500, -107}));
}

TEST_F(TiledMapTest, ASmoothMoveEndsWithinTheLimitsUnlessItIsStopped) {
    TiledMap& map = addMap();
    map.moveCameraSmoothly({9000, 100});
    tick(40);
    // The 60 cells span 4800 pixels, and the view takes 1280 of them.
    EXPECT_NEAR(map.camera.position.x, 4800 - 1280, 0.01);
    map.moveCameraSmoothly({0, 0});
    tick(15);
    // Stops the move on its way; otherwise the next 40 ticks would bring the camera to 0.
    map.snapCameraTo();
    tick(40);
    EXPECT_GT(map.camera.position.x, 1000);
}

TEST_F(TiledMapTest, AFollowedObjectDragsTheViewOnlyFromTheEdgeOfItsBox) {
    TiledMap& map = addMap();
    Group& hero = map.physicsGroup.add<Group>(Vec2{700, 480});
    map.snapCameraTo(&hero);
    tick();
    EXPECT_EQ(map.camera.position, Vec2{});
    hero.x = 1000;
    tick();
    // At 700 the hero was 60 from the view's middle, within the 211.2 allowed; at 1000 it is 360
    // away, so the view moves 148.8.
    EXPECT_NEAR(map.camera.position.x, 1000 - 640 - 1280 * 0.165, 0.01);
    // Ref does not keep the map alive, so it turns null when the map goes with its physicsGroup.
    const Ref<TiledMap> alive = &map;
    map.physicsGroup.remove();
    tick(2);
    EXPECT_FALSE(alive.get());
}

}  // namespace
}  // namespace drunvald
