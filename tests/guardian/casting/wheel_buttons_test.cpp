/*
 * Drives WheelButtons against an ability wheel shown in a test frame and reads the outcome off the
 * wheel's own buttons, cooldown bars and selection frame. The fixture shows the wheel and ticks
 * once before a test body runs, and the fake owner supplies the abilities that the tests pass in.
 */
#include "guardian/guardian_casting.h"
#include "guardian/ui/ability_wheel.h"
#include "tests/guardian/ui/wheel_doubles.h"
#include "tests/support/frame_test.h"

namespace drunvald {
namespace {

class WheelButtonsTest : public FrameTest {
protected:
    WheelButtonsTest() {
        wheel.show();
        tick();
    }

    // The wheel is built from owner and keys, and buttons from the wheel, so this declaration
    // order has to stay.
    FakeWheelOwner owner{{{"Stun Bomb", 2}}};
    FakeKeyCapture keys;
    AbilityWheel& wheel = engine.root.add<AbilityWheel>(frame, owner, keys);
    WheelButtons buttons{wheel};
};

TEST_F(WheelButtonsTest, ACastCoolsItsButtonDownAndASpentChargeKeepsItOff) {
    Ability& bomb = owner.ability("Stun Bomb");
    EXPECT_TRUE(buttons.isEnabled(bomb));
    buttons.startCooldown(bomb, bomb.cd.value_or(0) * 1000);
    *bomb.ammo -= 1;
    buttons.showAmmo(bomb);
    EXPECT_FALSE(buttons.isEnabled(bomb));
    EXPECT_TRUE(wheel.cooldownBar(bomb.slot).visible());

    // The ammo count is not given back here, so enable alone has to bring the button on again.
    buttons.enable(bomb);  // a refill
    EXPECT_TRUE(buttons.isEnabled(bomb));
    Ability& lock = owner.ability("Icenova");
    EXPECT_FALSE(buttons.isEnabled(lock));  // no button for what the guardian lacks
}

TEST_F(WheelButtonsTest, TheWaitingFrameAndTheSwitchsPulse) {
    Ability& bombs = owner.ability("Bombshower");
    buttons.showSelection(&bombs);
    EXPECT_TRUE(wheel.selectionFrame().isVisible);
    buttons.showSelection(nullptr);
    EXPECT_FALSE(wheel.selectionFrame().isVisible);

    Button& button = *wheel.buttonOf(bombs);
    // Read before the pulse starts, since switching it off must restore exactly this number.
    const double scale = button.xScale;
    buttons.showToggled(bombs, true);
    wait(500);
    EXPECT_GT(button.xScale, scale);
    buttons.showToggled(bombs, false);
    EXPECT_EQ(button.xScale, scale);
}

}  // namespace
}  // namespace drunvald
