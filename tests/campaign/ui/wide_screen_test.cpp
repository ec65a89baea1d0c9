/*
 * Runs the world map scene and its level popup at 1920 by 1080, checks the camera against the
 * edges of the map at both ends of the zoom, and saves pictures of both. Unlike the shared map
 * fixture, the class here builds its own frame, requests and fake menus on a test driver of that
 * size. The test opens the scene again before each new part, so zoom and texts start afresh.
 */
#include "tests/campaign/ui/world_map_fixture.h"
#include "tests/support/screenshots.h"

namespace drunvald {
namespace {

/// The map and the popup on a large screen, where everything is laid out from the screen's size.
class WideScreenTest : public testing::Test, public TestDriver {
protected:
    WideScreenTest() : TestDriver({1920, 1080}) {
        engine.scenes.define<WorldMapScene>(WorldMapScene::kName, frame, requests, menus);
        state.globalData.sconString = "ann|4f";
        state.databox.set("tut_items1_shown", true);
        StorageBox& adventure = state.advbox.slot(1);
        adventure.set("guardianLevel", 3);
        adventure.set("spidercaves1d0", 1);
        adventure.set("group1", 137);
        adventure.set("lastSelectedCheckpoint", 1);
    }
    // Scenes are built with references to the frame, requests and menus below, so the engine is
    // shut down here, before those members are destroyed.
    ~WideScreenTest() override { engine.shutDown(); }

    WorldMapScene& open() {
        engine.scenes.gotoScene(WorldMapScene::kName, {.params = 1});
        tick();
        wait(50);
        return *dynamic_cast<WorldMapScene*>(engine.scenes.current());
    }

    GameState state{fakes.system};
    Frame frame{engine, state};
    FakeWorldMapMenus menus;
    Requests requests{state, engine.timers, [this] { return dynamic_cast<RequestScreen*>(engine.scenes.current()); }};
};

TEST_F(WideScreenTest, TheMapAndThePopupFillTheScreen) {
    WorldMapScene& map = open();
    const Size screen = frame.screen.size();
    // The map covers the screen at the least zoom as at the most.
    for (const double step : {-WorldMapScene::kZoomStep, WorldMapScene::kZoomStep}) {
        // Twenty steps of 0.1 overshoot either limit; the tick then applies the sum once, within
        // the limits.
        for (int i = 0; i < 20; ++i) map.zoomBy(step);
        tick();
        const MapCamera& camera = map.map().camera;
        // Dividing by the zoom turns screen pixels into map units: at 0.7, 1920 pixels show about
        // 2743 units.
        EXPECT_LE(camera.position.x + screen.width / map.zoomFactor(), map.mapSize().width + 1e-6);
        EXPECT_LE(camera.position.y + screen.height / map.zoomFactor(), map.mapSize().height + 1e-6);
        EXPECT_GE(camera.position.x, 0);
    }
    // One press a frame, as a player zooms.
    WorldMapScene& fresh = open();
    for (int i = 0; i < 3; ++i) {
        fresh.zoomBy(-WorldMapScene::kZoomStep);
        tick();
    }
    EXPECT_DOUBLE_EQ(fresh.zoomFactor(), 0.7);
    saveScreenshot(*this, "world_map_1920");
    fresh.onCheckpointTap(1);
    tick();
    fresh.levelPopup()->onLevelButton(1);
    tick();
    EXPECT_TRUE(fresh.levelPopup()->startButton()->isVisible);
    saveScreenshot(*this, "level_popup_1920");
    fresh.levelPopup()->exitPopup();
    state.databox.set("language", "russian");
    open().onCheckpointTap(1);
    tick();
    saveScreenshot(*this, "level_popup_1920_ru");
}

}  // namespace
}  // namespace drunvald
