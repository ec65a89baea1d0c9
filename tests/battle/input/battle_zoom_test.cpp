/*
 * Checks how zoom requests from buttons, the wheel and screen resizes turn into one scale for the
 * game group. A request only gathers until applyRequest runs, either called by the test or reached
 * through a frame with tick. The tests compare map points before and after, to show which point of
 * the screen stays still.
 */
#include "tests/battle/input/battle_input_fixture.h"

namespace drunvald {
namespace {

// The camera starts away from the map's origin, which leaves it room to shift when the scale
// changes around a point.
class BattleZoomTest : public BattleInputTest {
protected:
    void SetUp() override {
        makeBattle();
        map->moveCamera({400, 300}, true);
    }
    /// The map point in the middle of the screen.
    Vec2 centre() const { return mapAt(frame.screen.centre()); }
    void expectNear(Vec2 actual, Vec2 expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-6);
        EXPECT_NEAR(actual.y, expected.y, 1e-6);
    }
};

// The values fit 0.5 + 2.5 * setting / 100, so 40 gives 0.5 + 1 = 1.5. A missing setting counts
// like 50 and gives 1.75.
TEST(BattleZoomSetting, TheSettingMapsOntoHalfToThree) {
    EXPECT_DOUBLE_EQ(BattleZoom::factorFromSetting(40), 1.5);
    EXPECT_DOUBLE_EQ(BattleZoom::factorFromSetting(100), 3);
    EXPECT_DOUBLE_EQ(BattleZoom::factorFromSetting(0), 0.5);
    EXPECT_DOUBLE_EQ(BattleZoom::factorFromSetting(std::nullopt), 1.75);
}

// Each press asks for 0.1, so three presses make 1.5 + 0.3 = 1.8 in a single change.
TEST_F(BattleZoomTest, ButtonPressesWithinAFrameApplyOnceAroundTheScreensMiddle) {
    EXPECT_DOUBLE_EQ(zoom->zoomFactor(), 1.5);
    const Vec2 before = centre();
    zoom->zoomIn();
    zoom->zoomIn();
    zoom->zoomIn();
    EXPECT_DOUBLE_EQ(gameGroup.xScale, 1.5) << "nothing changes before the next frame";
    zoom->applyRequest();
    EXPECT_NEAR(zoom->zoomFactor(), 1.8, 1e-9);
    EXPECT_NEAR(gameGroup.xScale, 1.8, 1e-9);
    expectNear(centre(), before);
    EXPECT_FALSE(zoom->isAdjustRequested());
}

TEST_F(BattleZoomTest, TheZoomStaysBetweenTheLeastZoomAndThree) {
    const Size screen = frame.screen.size();
    const BoardPlan& plan = level.board.value();
    // The larger ratio wins so that the map covers the screen on both axes, and 0.5 is the floor
    // for big maps.
    const double least = std::max({screen.width / (plan.width * kCell), screen.height / (plan.height * kCell), 0.5});
    EXPECT_DOUBLE_EQ(zoom->leastZoom(), least);
    // Thirty steps of 0.1 would take 1.5 below zero, so the limit has to hold. At that zoom the
    // camera's highest position is the map's size less the part that is visible.
    for (int press = 0; press < 30; ++press) zoom->zoomOut();
    zoom->applyRequest();
    EXPECT_DOUBLE_EQ(zoom->zoomFactor(), least);
    EXPECT_EQ(map->camera.high,
              (Vec2{plan.width * kCell - screen.width / least, plan.height * kCell - screen.height / least}));

    for (int press = 0; press < 40; ++press) zoom->zoomIn();
    zoom->wheel(-1, std::nullopt);
    zoom->applyRequest();
    EXPECT_DOUBLE_EQ(zoom->zoomFactor(), 3);
}

// Only the sign of the scroll counts: -1 adds 0.1, and 2 takes off 0.1 rather than 0.2.
TEST_F(BattleZoomTest, AWheelStepKeepsThePointUnderThePointerStill) {
    const Vec2 pointer{300, 200};
    const Vec2 under = mapAt(pointer);
    engine.input.sendMouse({.action = MouseAction::Scroll, .position = pointer, .scrollY = -1});
    tick();
    EXPECT_NEAR(zoom->zoomFactor(), 1.6, 1e-9);
    expectNear(mapAt(pointer), under);

    engine.input.sendMouse({.action = MouseAction::Scroll, .position = pointer, .scrollY = 0});
    tick();
    EXPECT_NEAR(zoom->zoomFactor(), 1.6, 1e-9) << "no vertical scroll, no zoom";
    engine.input.sendMouse({.action = MouseAction::Scroll, .position = pointer, .scrollY = 2});
    tick();
    EXPECT_NEAR(zoom->zoomFactor(), 1.5, 1e-9) << "towards the player zooms out";
}

// A resize asks for a step of 0.01, first up to 1.51 and then back to 1.5, so repeated resizes do
// not add up to a drift.
TEST_F(BattleZoomTest, ResizesNudgeTheZoomUpAndDownInTurn) {
    frame.screen.relayout();
    zoom->applyRequest();
    EXPECT_NEAR(zoom->zoomFactor(), 1.51, 1e-9);
    frame.screen.relayout();
    zoom->applyRequest();
    EXPECT_NEAR(zoom->zoomFactor(), 1.5, 1e-9);

    EXPECT_EQ(fakes.device.immersiveCalls, 0);
    fakes.system.platform = Platform::Android;
    fakes.system.device = &fakes.device;
    frame.screen.relayout();
    zoom->applyRequest();
    EXPECT_EQ(fakes.device.immersiveCalls, 2) << "a phone hides its bars again on the resize and on the zoom";
}

}  // namespace
}  // namespace drunvald
