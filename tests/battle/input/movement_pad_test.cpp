/*
 * Drives the on-screen movement pad by touches and checks its layout, the stick and the direction
 * it gives the guardian. A touch that begins on the pad sets movementPadFocus, moves set the
 * guardian's direction, and the end clears both and sends the pad home. The expected sizes are
 * worked out again from the screen's size, so the tests also fix the layout formulas.
 */
#include <cmath>

#include "tests/battle/input/battle_input_fixture.h"
#include "tests/support/screenshots.h"

namespace drunvald {
namespace {

class MovementPadTest : public BattleInputTest {
protected:
    void SetUp() override {
        // The setting is stored before the input is made, and the assertion stops a test early if
        // no pad came of it.
        state.databox.set("showJoystick", true);
        makeBattle(true);
        settle();
        pad = input->movementPad();
        ASSERT_NE(pad, nullptr);
    }

    // A missing direction gives -1, which no real length can match, so a comparison fails instead
    // of reading an empty optional.
    double length(std::optional<Vec2> step) const { return step ? std::hypot(step->x, step->y) : -1; }

    MovementPad* pad = nullptr;
    FakeGuardian& hero = controls.hero;
};

// At 1280 × 720 the smaller side is 0.30 * 720 = 216, so the size is 237.6 and home is 118.8,
// 601.2. The reach is half of what the stick leaves free: (1 - 0.45) / 2 = 0.275 of the size.
TEST_F(MovementPadTest, ThePadSitsInTheBottomLeftCornerAtItsSettingsSize) {
    const Size screen = frame.screen.size();
    const double size = std::min(0.30 * screen.height, 0.25 * screen.width) * 1.1;
    EXPECT_DOUBLE_EQ(pad->size(), size);
    EXPECT_EQ(pad->home(), (Vec2{size / 2, screen.height - size / 2}));
    EXPECT_EQ(pad->base().position(), pad->home());
    EXPECT_DOUBLE_EQ(pad->stick().width(), 0.45 * size);
    EXPECT_DOUBLE_EQ(pad->base().alpha, 1.0);
    EXPECT_DOUBLE_EQ(pad->reach(), 0.275 * size);
    saveScreenshot(*this, "battle_controls_pad");
}

TEST_F(MovementPadTest, TheStickFollowsTheFingerWithinReachAndTheGuardianStepsAFixedLength) {
    const Size screen = frame.screen.size();
    const Vec2 corner{5, screen.height - 2};
    // The touch is closer to the corner than half a pad, so the base is held at the nearest centre
    // that keeps it on screen, which is also its home.
    const Vec2 centre{pad->size() / 2, screen.height - pad->size() / 2};
    touch(TouchPhase::Began, corner);
    EXPECT_TRUE(input->held.movementPadFocus);
    EXPECT_EQ(pad->base().position(), centre) << "the pad jumps under the finger, but stays on screen";

    // Three times the reach leaves the stick at the rim. The guardian's step is 0.3 * 82 = 24.6,
    // whatever the finger's distance.
    touch(TouchPhase::Moved, centre + Vec2{3 * pad->reach(), 0});
    EXPECT_NEAR(pad->stick().x - centre.x, pad->reach(), 1e-9);
    EXPECT_NEAR(length(hero.direction), 0.3 * kCell, 1e-9);
    EXPECT_GT(hero.direction->x, 0);
    EXPECT_TRUE(input->held.lockCamToGuardian);

    touch(TouchPhase::Moved, centre + Vec2{0, -5});
    EXPECT_NEAR(length(hero.direction), 0.3 * kCell, 1e-9) << "close by, the step is as long";
    EXPECT_EQ(pad->stick().position(), (centre + Vec2{0, -5}));

    // On the exact centre the offset has no length to divide by, so the upward direction of the
    // last move is kept instead of a NaN.
    touch(TouchPhase::Moved, centre);
    ASSERT_TRUE(hero.direction);
    EXPECT_FALSE(std::isnan(hero.direction->x) || std::isnan(hero.direction->y));
    EXPECT_NEAR(hero.direction->y, -0.3 * kCell, 1e-9) << "right on the centre, the last direction holds";
    EXPECT_EQ(pad->stick().position(), centre);
    saveScreenshot(*this, "battle_controls_pad_held");

    touch(TouchPhase::Ended, centre);
    EXPECT_FALSE(input->held.movementPadFocus);
    EXPECT_FALSE(input->held.lockCamToGuardian);
    EXPECT_EQ(hero.direction, std::nullopt);
    EXPECT_EQ(pad->base().position(), pad->home());
    EXPECT_EQ(pad->stick().position(), pad->home());
    EXPECT_TRUE(hero.moves.empty()) << "the map beneath heard nothing";
}

// The two lock settings take effect on the pad that is already there. With the camera lock off,
// the guardian still gets his step but the camera is not tied to him.
TEST_F(MovementPadTest, ALockedPadStaysAtHomeAndItsSettingsPlaceAndFadeIt) {
    state.databox.set("lockJoystickPosition", true);
    state.databox.set("lockCameraJoystick", false);
    const Vec2 home = pad->home();
    touch(TouchPhase::Began, home + Vec2{20, -10});
    EXPECT_EQ(pad->base().position(), home);
    touch(TouchPhase::Moved, home + Vec2{40, 0});
    EXPECT_NEAR(hero.direction->x, 0.3 * kCell, 1e-9);
    EXPECT_FALSE(input->held.lockCamToGuardian);
    touch(TouchPhase::Ended, home + Vec2{40, 0});

    state.databox.set("joystickSize", 100);
    state.databox.set("joystickXpos", 100);
    state.databox.set("joystickYpos", 50);
    state.databox.set("joystickTransparency", 0);
    // Size and place are checked on a second pad, made after its settings are stored. The size is
    // 216 * 1.6 = 345.6 and the range 0.40 * 720 = 288, so home is 172.8 + 288 = 460.8 across and
    // 720 - 172.8 - 144 = 403.2 down. A transparency setting of 0 still leaves an alpha of 0.1.
    MovementPad& moved = view.add<MovementPad>(MovementPad::Services{frame, controls, input->held, kCell});
    const Size screen = frame.screen.size();
    const double size = std::min(0.30 * screen.height, 0.25 * screen.width) * 1.6;
    const double range = std::min(0.40 * screen.height, 0.35 * screen.width);
    EXPECT_DOUBLE_EQ(moved.size(), size);
    EXPECT_EQ(moved.home(), (Vec2{size / 2 + range, screen.height - size / 2 - range / 2}));
    EXPECT_DOUBLE_EQ(moved.base().alpha, 0.1);
}

}  // namespace
}  // namespace drunvald
