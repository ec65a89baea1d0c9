/*
 * Opens the world map over a prepared save and checks which flags, marks and tutorials appear,
 * then drives zoom, drag and taps through the engine's input. What the map shows depends on the
 * stored wins and checkpoints, so tests write to the adventure or the databox first and call
 * open() after it. Zoom changes are only collected when they are made; a tick applies them and
 * brings the camera bounds up to date, which is why most checks of the camera follow a tick.
 */
#include "campaign/ui/world_map_scene.h"

#include <fmt/format.h>

#include "engine/core/json.h"
#include "tests/campaign/ui/world_map_fixture.h"
#include "tests/support/screenshots.h"

namespace drunvald {
namespace {

// Lists the checkpoints that have a flag, in ascending order. A hidden checkpoint has a null flag,
// and the last checkpoint is included, so a full map gives kLastMapCheckpoint + 1 entries.
std::vector<int> shownCheckpoints(const WorldMapScene& map) {
    std::vector<int> shown;
    for (int i = 0; i <= kLastMapCheckpoint; ++i) {
        if (map.flag(i)) shown.push_back(i);
    }
    return shown;
}

TEST_F(WorldMapTest, ANewAdventureShowsTheTownTheFirstCavesAndWhatNeedsNothing) {
    WorldMapScene& map = open();
    EXPECT_EQ(shownCheckpoints(map), (std::vector<int>{0, 1, 13}));
    EXPECT_EQ(map.marks(1)->flagImage, "images/buttons/redflag.png");
    EXPECT_EQ(map.marks(0)->flagImage, "images/buttons/town.png");
    EXPECT_TRUE(shows(state.texts.translate("Tutorial_checkpoints")));
    // The calls are searched rather than compared as a list, so neither their order nor further
    // calls matter here.
    EXPECT_NE(std::ranges::find(menus.calls, "navigation"), menus.calls.end());
    EXPECT_NE(std::ranges::find(menus.calls, "achievements"), menus.calls.end());

    // Every visit shows it again until the first level is won.
    open();
    EXPECT_TRUE(shows(state.texts.translate("Tutorial_checkpoints")));
    // Writes 1 under "spidercaves1d0", the level name followed by its difficulty.
    winLevel("spidercaves1");
    open();
    EXPECT_FALSE(shows(state.texts.translate("Tutorial_checkpoints")));
}

TEST_F(WorldMapTest, TheTutorialsFollowTheFirstWinsOnceEach) {
    // The fixture marks this tutorial as shown; an empty value takes the mark away again.
    state.databox.set("tut_items1_shown", {});
    adventure().set("guardianPath", "Fighter");
    winLevel("spidercaves1");
    open();
    EXPECT_TRUE(shows(state.texts.translate("Tutorial_items1")));
    // The mark is set by showing the tutorial, not by closing it, so the second visit is already
    // free of it.
    EXPECT_TRUE(state.databox["tut_items1_shown"].isSet());
    open();
    EXPECT_FALSE(shows(state.texts.translate("Tutorial_items1")));

    winLevel("spidercaves3");
    open();
    EXPECT_TRUE(shows(state.texts.translate("Tutorial_checkpoints2")));
    EXPECT_TRUE(shows(state.texts.translate("Tutorial_checkpoints2_title")));
    open();
    EXPECT_FALSE(shows(state.texts.translate("Tutorial_checkpoints2")));
}

TEST_F(WorldMapTest, ReachedCheckpointsAndSpecialRequirementsOpenFlags) {
    // The reached mark of checkpoint 4 is enough to show flag 5; no level has to be won for it.
    adventure().set("checkpoint4", true);
    open();
    ASSERT_TRUE(map().marks(5));
    EXPECT_EQ(map().marks(5)->flagImage, "images/buttons/redflag.png");

    // Checkpoint 7 asks for a win of the third caves at exactly the map's difficulty, and not for checkpoint 1.
    winLevel("spidercaves3", 1);
    open();
    EXPECT_FALSE(map().flag(7));
    winLevel("spidercaves3", 0);
    open();
    EXPECT_TRUE(map().flag(7));
    EXPECT_FALSE(map().flag(2));
}

// All six levels of the caves are won each time, so only the difficulty decides. On this map of
// difficulty 0, wins at 4 leave the flag red and the next checkpoint hidden, while wins at 3 turn
// it green and open checkpoint 2.
TEST_F(WorldMapTest, ACheckpointWonFarAboveTheMapsDifficultyIsNotComplete) {
    const std::vector<std::string> caves = {"spidercaves1", "spidercaves2", "spidercaves3",
                                            "spidercaves4", "spidercaves5", "spidercavesBoss"};
    for (const std::string& level : caves) winLevel(level, 4);
    open();
    EXPECT_EQ(map().marks(1)->flagImage, "images/buttons/redflag.png");
    EXPECT_FALSE(map().flag(2));
    for (const std::string& level : caves) winLevel(level, 3);
    open();
    EXPECT_EQ(map().marks(1)->flagImage, "images/buttons/greenflag.png");
    EXPECT_TRUE(map().flag(2));
}

TEST_F(WorldMapTest, TheDarkOrbShowsStagesAsStonesAndPercentAsPicture) {
    struct Case {
        Value value;
        int stones;
        std::optional<int> picture;
    };
    // The hundreds are the stones and the rest is the percentage behind the picture: 237 gives 2
    // stones and picture 3 for 37 percent, and 480 gives 4 stones and picture 6 for 80. 99 percent
    // still uses picture 6. Zero and an unset value both give no stones and no picture.
    for (const Case& c : std::vector<Case>{{237, 2, 3}, {99, 0, 6}, {480, 4, 6}, {0, 0, std::nullopt}, {{}, 0, {}}}) {
        adventure().set("group1", c.value);
        open();
        EXPECT_EQ(map().marks(1)->stones, c.stones) << c.value;
        EXPECT_EQ(map().marks(1)->orbPicture, c.picture) << c.value;
    }
}

TEST_F(WorldMapTest, TheTreasureStandsAtTheFamilyOfItsLevels) {
    // The stored name is that of the family, without a level number, and checkpoint 1 is where the
    // spidercaves levels belong.
    adventure().set("levelCompletion", Value::object({{"treasure_map", "spidercaves"}}));
    open();
    EXPECT_TRUE(map().marks(1)->treasure);
    EXPECT_FALSE(map().marks(13)->treasure);
}

TEST_F(WorldMapTest, ButtonsStopAtAQuarterWhileTheWheelGoesDownToTheFit) {
    winLevel("spidercaves1");  // no tutorial over the map
    WorldMapScene& map = open();
    const Size screen = frame.screen.size();
    // The larger ratio is the least zoom at which the map covers the screen on both axes; with the
    // smaller one a strip would stay uncovered along one of them.
    const double fit = std::max(screen.width / map.mapSize().width, screen.height / map.mapSize().height);
    // Many changes in one frame are applied once, on the next.
    for (int i = 0; i < 20; ++i) map.zoomBy(-WorldMapScene::kZoomStep);
    // zoomFactor() already returns the requested value before the tick. The buttons hold it at
    // their own least zoom, and the tick raises it to the fit if that is larger.
    EXPECT_DOUBLE_EQ(map.zoomFactor(), WorldMapScene::kLeastButtonZoom);
    tick();
    EXPECT_DOUBLE_EQ(map.zoomFactor(), std::max(fit, WorldMapScene::kLeastButtonZoom));
    for (int i = 0; i < 20; ++i) {
        engine.input.sendMouse({.action = MouseAction::Scroll, .position = {640, 360}, .scrollY = 1});
    }
    // The wheel has no such stop: twenty notches of 0.1 carry the requested zoom below zero until
    // the tick clamps it. Code that divides by the zoom must therefore not run between the two.
    EXPECT_LT(map.zoomFactor(), 0);
    tick();
    EXPECT_DOUBLE_EQ(map.zoomFactor(), fit);
    // The highest camera position is the map's width less the width visible at this zoom, so the
    // right edge of the screen ends on the edge of the map.
    EXPECT_DOUBLE_EQ(map.map().camera.high.x, map.mapSize().width - screen.width / fit);
    for (int i = 0; i < 30; ++i) map.zoomBy(WorldMapScene::kZoomStep);
    tick();
    EXPECT_DOUBLE_EQ(map.zoomFactor(), WorldMapScene::kMostZoom);
}

TEST_F(WorldMapTest, AResizedWindowGetsNewBoundsOnTheNextFrame) {
    winLevel("spidercaves1");
    WorldMapScene& map = open();
    map.zoomBy(-2 * WorldMapScene::kZoomStep);
    tick();
    engine.window.reportChange({1000, 900}, WindowMode::Normal);
    tick(2);
    const Size screen = frame.screen.size();
    const double fit = std::max(screen.width / map.mapSize().width, screen.height / map.mapSize().height);
    // Two steps of 0.1 down from 1 give 0.8, which survives the resize unless the new window needs
    // a larger zoom to be covered.
    EXPECT_DOUBLE_EQ(map.zoomFactor(), std::max(0.8, fit));
    EXPECT_DOUBLE_EQ(map.map().camera.high.x, map.mapSize().width - screen.width / map.zoomFactor());
    EXPECT_DOUBLE_EQ(map.map().camera.high.y, map.mapSize().height - screen.height / map.zoomFactor());
}

TEST_F(WorldMapTest, TheWheelKeepsTheMapPointUnderThePointer) {
    winLevel("spidercaves1");
    WorldMapScene& map = open();
    const Vec2 pointer{300, 200};
    // The map point under the pointer is the camera position plus the pointer divided by the zoom.
    // Going from 1 to 1.1 shrinks the offset from (300, 200) to about (272.7, 181.8), so the
    // camera has to move by about (27.3, 18.2) to keep the point in place.
    const Vec2 before = map.map().camera.position + pointer / map.zoomFactor();
    engine.input.sendMouse({.action = MouseAction::Scroll, .position = pointer, .scrollY = -1});
    tick();
    EXPECT_DOUBLE_EQ(map.zoomFactor(), 1.1);
    const Vec2 after = map.map().camera.position + pointer / map.zoomFactor();
    EXPECT_NEAR(after.x, before.x, 1e-6);
    EXPECT_NEAR(after.y, before.y, 1e-6);
}

TEST_F(WorldMapTest, TheEditorDragsFlagsAndTellsWhereTheyStand) {
    // Has to be set before the map opens, because the editor gets a flag for every checkpoint,
    // reached or not.
    state.globalData.editorMode = true;
    winLevel("spidercaves1");
    WorldMapScene& map = open();
    EXPECT_EQ(shownCheckpoints(map).size(), static_cast<size_t>(kLastMapCheckpoint + 1));
    Button& flag = *map.flag(1);
    const Vec2 from = flag.position();
    const Vec2 press = flag.contentBounds().centre();
    engine.input.sendTouch(TouchPhase::Began, press);
    engine.input.sendTouch(TouchPhase::Moved, press + Vec2{30, 0});
    engine.input.sendTouch(TouchPhase::Ended, press + Vec2{30, 0});
    tick();
    // At zoom 1 a drag of 30 pixels is 30 map units. The text shown gives the new place as
    // fractions of the map's size, to five decimals.
    EXPECT_DOUBLE_EQ(flag.position().x, from.x + 30);
    // The release after a real drag must not count as a tap, or each moved flag would open the
    // popup.
    EXPECT_EQ(map.levelPopup()->isShown(), false);
    const std::string moved = fmt::format("{}\nx_p: {:.5f}\ny_p: {:.5f}", state.texts.translate("Spider_Caves"),
                                          (from.x + 30) / map.mapSize().width, from.y / map.mapSize().height);
    EXPECT_TRUE(shows(moved));

    // A short drag is a tap.
    const Vec2 again = flag.contentBounds().centre();
    engine.input.sendTouch(TouchPhase::Began, again);
    engine.input.sendTouch(TouchPhase::Moved, again + Vec2{3, 0});
    engine.input.sendTouch(TouchPhase::Ended, again + Vec2{3, 0});
    tick();
    EXPECT_TRUE(map.levelPopup()->isShown());
}

TEST_F(WorldMapTest, TheWheelLeavesTheMapAloneUnderAPopup) {
    winLevel("spidercaves1");
    WorldMapScene& map = open();
    map.onCheckpointTap(1);
    tick();
    // The same notch zooms to 1.1 when no popup is open.
    engine.input.sendMouse({.action = MouseAction::Scroll, .position = {300, 200}, .scrollY = -1});
    tick();
    EXPECT_DOUBLE_EQ(map.zoomFactor(), 1);
}

TEST_F(WorldMapTest, ADragMovesTheCameraAgainstThePointer) {
    adventure().set("lastSelectedCheckpoint", 13);
    WorldMapScene& map = open();
    click("OK");  // the tutorial
    wait(300);
    map.zoomBy(WorldMapScene::kZoomStep);
    tick();
    // The shifts checked below are exact only while the camera stays clear of its bounds, so this
    // start must leave room to the right and below.
    const Vec2 start = map.map().camera.position;
    engine.input.sendTouch(TouchPhase::Began, {600, 400});
    engine.input.sendTouch(TouchPhase::Moved, {500, 350});
    engine.input.sendTouch(TouchPhase::Ended, {500, 350});
    tick();
    // The pointer goes 100 pixels left and 50 up, so at zoom 1.1 the camera goes about 90.9 units
    // right and 45.5 down.
    EXPECT_NEAR(map.map().camera.position.x, start.x + 100 / 1.1, 1e-6);
    EXPECT_NEAR(map.map().camera.position.y, start.y + 50 / 1.1, 1e-6);
}

TEST_F(WorldMapTest, TheTownIsEnteredAtOnceWithoutARequest) {
    open();
    click("OK");
    wait(300);
    click(*map().flag(0));
    tick(2);
    // Stops the test if another scene is current, since sceneParams() may then be null and is
    // dereferenced next.
    ASSERT_EQ(engine.scenes.currentName(), "reload_game");
    EXPECT_EQ(
        *sceneParams(),
        Value::object({{"levelID", 0}, {"checkpointID", 0}, {"adventureID", 1}, {"difficulty", 0}, {"town", true}}));
    EXPECT_TRUE(fakes.http.requests.empty());
    EXPECT_EQ(adventure()["lastSelectedCheckpoint"], Value(0));
}

TEST_F(WorldMapTest, AFlagTappedBeforeThePopupIsMadeOpensNothing) {
    winLevel("spidercaves1");
    // Goes to the scene directly because open() also waits 50, by which time the popup exists. The
    // parameters are an object here, where open() passes the bare number; both name adventure 1.
    engine.scenes.gotoScene(WorldMapScene::kName, {.params = Value::object({{"adventureID", 1}})});
    tick();
    map().onCheckpointTap(1);
    EXPECT_EQ(map().levelPopup(), nullptr);
    wait(20);
    ASSERT_NE(map().levelPopup(), nullptr);
    EXPECT_FALSE(popup().isShown());
    map().onCheckpointTap(1);
    EXPECT_TRUE(popup().isShown());
    EXPECT_EQ(popup().checkpointID(), 1);
}

TEST_F(WorldMapTest, UsedConsumablesAreReportedOnceAndBackLeadsToTheSlots) {
    state.databox.set("lastUsedItemsString", "1|100234#1");
    open();
    EXPECT_NE(std::ranges::find(menus.calls, "used 1|100234#1"), menus.calls.end());
    // It is the fake menus that clear the string, through their settings pointer; the map only
    // hands the note over.
    EXPECT_TRUE(state.databox["lastUsedItemsString"].isNull());
    EXPECT_TRUE(map().gotoPreviousScene());
    tick(2);
    EXPECT_EQ(engine.scenes.currentName(), "saveFile");
}

TEST_F(WorldMapTest, ScreenshotsOfTheMap) {
    winLevel("spidercaves1");
    winLevel("spidercaves2");
    adventure().set("group1", 237);
    adventure().set("checkpoint1", true);
    adventure().set("levelCompletion", Value::object({{"treasure_map", "spidercaves"}}));
    adventure().set("lastSelectedCheckpoint", 1);
    state.databox.set("tut_items1_shown", true);
    WorldMapScene& map = open();
    saveScreenshot(*this, "world_map_en");
    for (int i = 0; i < 6; ++i) {
        map.zoomBy(WorldMapScene::kZoomStep);
        tick();
    }
    saveScreenshot(*this, "world_map_zoomed");
    state.databox.set("language", "russian");
    open();
    saveScreenshot(*this, "world_map_ru");
    state.databox.set("language", "german");
    // Taking back the win of the first level brings the first tutorial up again for the German
    // picture.
    adventure().set("spidercaves1d0", {});
    open();
    saveScreenshot(*this, "world_map_tutorial_de");
}

}  // namespace
}  // namespace drunvald
