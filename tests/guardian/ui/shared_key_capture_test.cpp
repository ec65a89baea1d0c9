/*
 * Runs a wheel and a bar against the key capture that works through the global data. A click on a
 * label stores the name of its setting there, keyPressed plays the keyboard layer that fills the
 * setting and calls the update hooks, and the tests then read the labels.
 */
#include "guardian/ui/shared_key_capture.h"

#include "guardian/ui/ability_wheel.h"
#include "guardian/ui/consumable_bar.h"
#include "tests/guardian/ui/wheel_doubles.h"
#include "tests/support/frame_test.h"

namespace drunvald {
namespace {

/// The wheel and the bar of one battle, bound to the keyboard layer through the shared data.
class SharedKeyCaptureTest : public FrameTest {
protected:
    SharedKeyCaptureTest() {
        state.databox.set("show_shortcut_settings", true);
        wheel.show();
        wheel.setChangeMode(true);
        bar.setChangeMode(true);
        tick();
    }
    /// What the keyboard layer does with the next key pressed.
    void keyPressed(std::string_view key) {
        GlobalData& shared = state.globalData;
        // A label must have been clicked first, so that there is a name to read here.
        state.databox.set(*shared.nextKeyPressSetTo, key);
        // Cleared before the hooks run, so that labels renewed by them no longer find a capture
        // waiting.
        shared.nextKeyPressSetTo.reset();
        if (shared.abilityKeyUpdateFunction) shared.abilityKeyUpdateFunction();
        if (shared.itemAbilityKeyUpdateFunction) shared.itemAbilityKeyUpdateFunction();
        tick();
    }

    FakeWheelOwner owner;
    FakePicker picker;
    // Declared ahead of the wheel and the bar, because both are built with it.
    SharedKeyCapture keys{state.globalData};
    AbilityWheel& wheel = engine.root.add<AbilityWheel>(frame, owner, keys);
    ConsumableBar& bar = engine.root.add<ConsumableBar>(
        frame,
        ConsumableBar::Services{.owner = owner, .keys = keys, .picker = picker, .adventure = state.advbox.active()});
};

TEST_F(SharedKeyCaptureTest, ACapturedKeyShowsOnTheLabelThatAskedForIt) {
    click(wheel.keyLabel(2));
    EXPECT_EQ(state.globalData.nextKeyPressSetTo, "key_ability2");
    EXPECT_TRUE(wheel.keyLabel(2).isToggled());
    keyPressed("x");
    EXPECT_EQ(wheel.keyLabel(2).label()->text(), "X");
    EXPECT_FALSE(wheel.keyLabel(2).isToggled());

    click(bar.keyLabel(4));
    EXPECT_EQ(state.globalData.nextKeyPressSetTo, "key_item4");
    keyPressed("v");
    EXPECT_EQ(bar.keyLabel(4).label()->text(), "V");
}

TEST_F(SharedKeyCaptureTest, ThePanelsSwitchHidesTheWheelsLabelsToo) {
    EXPECT_TRUE(wheel.keyLabel(1).isShown());
    // The fixture gives the bar no refreshWheelKeys, so the wheel's labels have to follow the
    // switch by another way than that callback.
    click(bar.settingsButton());
    EXPECT_FALSE(state.databox["show_shortcut_settings"].boolOr(true));
    EXPECT_FALSE(wheel.keyLabel(1).isShown());
    EXPECT_FALSE(bar.keyLabel(1).isShown());
}

TEST_F(SharedKeyCaptureTest, ARemovedWheelIsNoLongerRefreshed) {
    // The reference must not be used after this, so the rest of the test works with the bar alone.
    wheel.remove();
    tick();
    click(bar.keyLabel(1));
    keyPressed("k");  // would reach the removed wheel's labels if its hook were still live
    EXPECT_EQ(bar.keyLabel(1).label()->text(), "K");
}

}  // namespace
}  // namespace drunvald
