/*
 * Drives an ability wheel through touches, clicks, shortcut keys and simulated time, and reads the
 * outcome from its buttons, badges and cooldown bars and from two doubles. The fake owner records
 * casts and autocast switches, the fake key capture the name of the key setting that waits for a
 * press. Where a test changes an ability's charges, it does so through the owner's data and then
 * calls the wheel to show them. A second, parameterised fixture adds the wheel itself, runs in
 * several languages, checks that buttons and labels fit, and saves screenshots.
 */
#include "guardian/ui/ability_wheel.h"

#include <gmock/gmock.h>

#include "tests/guardian/ui/wheel_doubles.h"
#include "tests/support/battlefield_backdrop.h"
#include "tests/support/frame_test.h"
#include "tests/support/screenshots.h"

namespace drunvald {
namespace {

class AbilityWheelTest : public FrameTest {
protected:
    AbilityWheelTest() {
        // The hints about autocast are shown in the running scene.
        engine.scenes.define("game", [](Group& parent) -> Scene& { return parent.add<Scene>(); });
        engine.scenes.gotoScene("game");
        tick();
    }
    // Shows the wheel and runs one tick before a test looks at it. Whatever has to be in place
    // when the wheel is built, such as an extra available ability, must be set on the owner before
    // this call.
    AbilityWheel& makeWheel() {
        AbilityWheel& made = engine.root.add<AbilityWheel>(frame, owner, keys);
        made.show();
        tick();
        return made;
    }
    Vec2 centreOf(const DisplayObject& object) const { return object.contentBounds().centre(); }
    // Sends a press and its release at the object's centre with the given time between them, which
    // is what tells a cast from an autocast switch. The centre is worked out anew for the release,
    // so the touch ends on the object even if it has moved meanwhile.
    void hold(const DisplayObject& object, double ms) {
        engine.input.sendTouch(TouchPhase::Began, centreOf(object));
        wait(ms);
        engine.input.sendTouch(TouchPhase::Ended, centreOf(object));
        tick();
    }

    // These three follow Attack Command and Bombshower on the wheel, so they take slots 3, 4 and
    // 5.
    FakeWheelOwner owner{{{"Stasis", 1}, {"Stun Bomb", 2}, {"Auto Turret", 1}}};
    FakeKeyCapture keys;
};

TEST_F(AbilityWheelTest, ShowsTheAvailableAbilitiesInTheirSlotsAndLocksTheRest) {
    AbilityWheel& wheel = makeWheel();
    EXPECT_TRUE(wheel.isVisible);
    const std::vector<std::string_view> expected{"Attack Command", "Bombshower", "Stasis", "Stun Bomb", "Auto Turret"};
    for (int slot = 1; slot <= 8; ++slot) {
        const Ability* ability = wheel.abilityInSlot(slot);
        if (slot <= 5) {
            ASSERT_NE(ability, nullptr) << slot;
            EXPECT_EQ(ability->name, expected[slot - 1]);
            EXPECT_TRUE(wheel.buttonOf(*ability)->isShown());
        } else {
            EXPECT_EQ(ability, nullptr);
        }
        // Outside change mode slot 6 shows a placeholder, while the equally empty slots 7 and 8
        // show none.
        EXPECT_EQ(wheel.placeholder(slot).isVisible, slot > 5 && slot <= 6) << slot;
    }
    // The main slot sits in the bottom-right corner, the others to its left and above it.
    const Bounds main = wheel.buttonOf(*wheel.abilityInSlot(1))->contentBounds();
    EXPECT_NEAR(main.xMax, frame.screen.width(), 0.2 * main.width());
    EXPECT_GT(main.yMin, frame.screen.height() / 2);
    EXPECT_LT(wheel.buttonOf(*wheel.abilityInSlot(2))->contentBounds().centre().x, main.centre().x);
    // The file named here belongs to the ability in slot 5, although slot 1 holds Attack Command.
    EXPECT_EQ(wheel.mainAbilityFile(), "images/abilities/Auto Turret.png");

    wheel.hide();
    tick();
    EXPECT_FALSE(wheel.isVisible);
    wheel.useAbilityShortcut(2);  // keys go on working while it is hidden
    EXPECT_EQ(owner.casts, std::vector<std::string>{"Bombshower"});
}

TEST_F(AbilityWheelTest, BadgesShowCostsAndCharges) {
    AbilityWheel& wheel = makeWheel();
    const auto badgeTexts = shownTexts();
    EXPECT_NE(std::ranges::find(badgeTexts, "10"), badgeTexts.end());   // Bombshower's energy
    EXPECT_NE(std::ranges::find(badgeTexts, "2/2"), badgeTexts.end());  // Stun Bomb's charges
    EXPECT_NE(std::ranges::find(badgeTexts, "50"), badgeTexts.end());   // Auto Turret's energy
    Ability& stun = owner.ability("Stun Bomb");
    // The cooldown starts first, so the checks below can tell two calls apart: showCharges renews
    // the badge and leaves the button disabled, while refreshAbility with full charges enables it
    // although the cooldown has not run out.
    wheel.startCooldown(stun);
    stun.ammo = 1;
    wheel.showCharges(stun);
    EXPECT_TRUE(findText("1/2"));
    EXPECT_FALSE(wheel.buttonOf(stun)->isEnabled()) << "a cooling button stays disabled";
    stun.ammo = 2;
    wheel.refreshAbility(stun);  // a refill enables it at once
    EXPECT_TRUE(findText("2/2"));
    EXPECT_TRUE(wheel.buttonOf(stun)->isEnabled());
}

TEST_F(AbilityWheelTest, AShortPressCastsAndALongOneSwitchesAutocast) {
    AbilityWheel& wheel = makeWheel();
    Button& bombs = *wheel.buttonOf(owner.ability("Bombshower"));
    const double threshold = state.globalData.autocastTouchDur;

    // The margins of 100 ms below and 200 ms above keep the presses clear of the threshold that
    // the shared data gives.
    hold(bombs, threshold - 100);
    EXPECT_EQ(owner.casts.size(), 1u);
    EXPECT_FALSE(owner.ability("Bombshower").autocastActivated);

    hold(bombs, threshold + 200);
    EXPECT_EQ(owner.casts.size(), 1u) << "a long press casts nothing";
    EXPECT_TRUE(owner.ability("Bombshower").autocastActivated);
    EXPECT_EQ(owner.autocastsSwitchedOn, 1);
    EXPECT_TRUE(findText("Autocast on"));

    click(bombs);  // a press on an autocasting ability only switches it off
    EXPECT_FALSE(owner.ability("Bombshower").autocastActivated);
    EXPECT_TRUE(findText("Autocast off"));
    EXPECT_EQ(owner.casts.size(), 1u);

    // An ability that may not autocast casts on a long press as on a short one.
    hold(*wheel.buttonOf(owner.ability("Stasis")), threshold + 200);
    EXPECT_EQ(owner.casts.back(), "Stasis");
    EXPECT_FALSE(owner.ability("Stasis").autocastActivated);

    state.databox.set("autoCastEnabled", false);
    hold(bombs, threshold + 200);
    // Stasis was the last entry, so finding Bombshower at the end proves a new cast: with the
    // setting off, a long press counts as a plain one.
    EXPECT_EQ(owner.casts.back(), "Bombshower");
    EXPECT_FALSE(owner.ability("Bombshower").autocastActivated);
}

TEST_F(AbilityWheelTest, AutocastIsSwitchedOffAlsoDuringACooldown) {
    AbilityWheel& wheel = makeWheel();
    Ability& bombs = owner.ability("Bombshower");
    hold(*wheel.buttonOf(bombs), state.globalData.autocastTouchDur + 200);
    ASSERT_TRUE(bombs.autocastActivated);
    wheel.startCooldown(bombs);
    tick();
    EXPECT_FALSE(wheel.buttonOf(bombs)->isEnabled());
    // The disabled button still has to take this click, or autocast could not be stopped before
    // the cooldown ends. It casts nothing, and neither did the long press above, so the list stays
    // empty.
    click(*wheel.buttonOf(bombs));
    EXPECT_FALSE(bombs.autocastActivated);
    EXPECT_TRUE(owner.casts.empty());
}

TEST_F(AbilityWheelTest, CooldownsRunTheSlotsBarAndEnableTheButtonAtTheEnd) {
    AbilityWheel& wheel = makeWheel();
    Ability& stasis = owner.ability("Stasis");
    wheel.startCooldown(stasis);
    wait(1000);
    EXPECT_TRUE(wheel.cooldownBar(3).visible());
    EXPECT_NEAR(wheel.cooldownBar(3).fraction(), 1000 / (*stasis.cd * 1000), 0.01);
    wheel.reduceCooldowns(50);  // Bloodrage's kind of help, on what is left
    // Half of what was left is taken away: 0.05 done plus half of the remaining 0.95 gives 0.525.
    // The literals fit a cooldown of 20 seconds, of which the first second is 0.05, so another
    // duration for Stasis needs new numbers here.
    EXPECT_NEAR(wheel.cooldownBar(3).fraction(), 0.05 + 0.95 / 2, 0.01);
    wait(*stasis.cd * 1000);
    EXPECT_FALSE(wheel.cooldownBar(3).visible());
    EXPECT_TRUE(wheel.buttonOf(stasis)->isEnabled());

    // A bomb without charges stays disabled until a refill.
    Ability& stun = owner.ability("Stun Bomb");
    // Without charges, the end of the cooldown alone must not enable the button. The extra 100 ms
    // below make sure that it has ended.
    stun.ammo = 0;
    wheel.startCooldown(stun);
    wait(*stun.cd * 1000 + 100);
    EXPECT_FALSE(wheel.buttonOf(stun)->isEnabled());
    stun.ammo = stun.maxAmmo;
    wheel.refreshAbility(stun);
    EXPECT_TRUE(wheel.buttonOf(stun)->isEnabled());
}

TEST_F(AbilityWheelTest, AFailedCastLeavesTheWheelUsable) {
    AbilityWheel& wheel = makeWheel();
    // The fake lists failed casts too, so both attempts can be counted, and the second shows that
    // the first failure did not block the wheel.
    owner.failCasts = true;
    wheel.useAbilityShortcut(1);
    click(*wheel.buttonOf(owner.ability("Stasis")));
    EXPECT_EQ(owner.casts, (std::vector<std::string>{"Attack Command", "Stasis"}));
    wheel.useAbilityShortcut(7);  // an empty slot
    EXPECT_EQ(owner.casts.size(), 2u);
    // Each failure is an error for the developers; the player's only loss is the cast.
    EXPECT_THAT(fakes.log.takeErrors(), testing::ElementsAre("Casting Attack Command failed: cast failed",
                                                             "Casting Stasis failed: cast failed"));
    EXPECT_EQ(frame.popups.top(), nullptr);
}

TEST_F(AbilityWheelTest, ChangeModeShowsTheKeyLabelsThatStartCaptures) {
    AbilityWheel& wheel = makeWheel();
    // The labels need both this setting and change mode; the end of the test turns the setting off
    // and finds them hidden in change mode.
    state.databox.set("show_shortcut_settings", true);
    wheel.setChangeMode(true);
    tick();
    EXPECT_EQ(wheel.keyLabel(1).label()->text(), "Space");
    // Slot 8 holds no ability, yet change mode shows its key label and its placeholder.
    EXPECT_TRUE(wheel.keyLabel(8).isShown());
    EXPECT_TRUE(wheel.placeholder(8).isShown());
    click(wheel.keyLabel(3));
    EXPECT_EQ(keys.waiting, "key_ability3");
    EXPECT_TRUE(wheel.keyLabel(3).isToggled());

    wheel.setChangeMode(false);  // closing the pause menu drops the capture
    tick();
    EXPECT_FALSE(keys.waiting);
    EXPECT_FALSE(wheel.keyLabel(3).isToggled());
    EXPECT_FALSE(wheel.keyLabel(1).isShown());
    EXPECT_FALSE(wheel.placeholder(8).isVisible);

    state.databox.set("show_shortcut_settings", false);
    wheel.setChangeMode(true);
    EXPECT_FALSE(wheel.keyLabel(1).isVisible);
}

TEST_F(AbilityWheelTest, AnAbilityWithoutASlotStaysOffTheWheel) {
    Ability& whirlwind = owner.ability("Whirlwind");
    whirlwind.available = true;  // a ninth ability, for which the wheel has no place
    AbilityWheel& wheel = makeWheel();
    // The ability gets a button all the same, but a hidden one, so a result from buttonOf is no
    // sign that the ability has a slot.
    ASSERT_NE(wheel.buttonOf(whirlwind), nullptr);
    EXPECT_FALSE(wheel.buttonOf(whirlwind)->isVisible);
    wheel.startCooldown(whirlwind);
    EXPECT_TRUE(wheel.buttonOf(whirlwind)->isEnabled());
}

TEST_F(AbilityWheelTest, TheWaitingAbilityIsFramed) {
    AbilityWheel& wheel = makeWheel();
    wheel.markWaiting(owner.ability("Bombshower"));
    EXPECT_TRUE(wheel.selectionFrame().isShown());
    EXPECT_EQ(wheel.selectionFrame().contentBounds().centre(),
              wheel.buttonOf(owner.ability("Bombshower"))->contentBounds().centre());
    wheel.hideSelectionFrame();
    EXPECT_FALSE(wheel.selectionFrame().isShown());
    EXPECT_TRUE(wheel.isButton(centreOf(*wheel.buttonOf(owner.ability("Stasis")))));
    EXPECT_FALSE(wheel.isButton(frame.screen.centre()));
}

}  // namespace
}  // namespace drunvald

namespace drunvald {
namespace {

/// The wheel over a stretch of grass, as the player sees it in a battle and in the pause menu.
class AbilityWheelSceneTest : public testing::TestWithParam<std::string_view>, public TestDriver {
protected:
    AbilityWheelSceneTest() { state.databox.set("language", GetParam()); }
    // The destructor's body runs before the members go, so the engine shuts down while the state,
    // the frame and the doubles still exist.
    ~AbilityWheelSceneTest() override { engine.shutDown(); }

    GameState state{fakes.system};
    Frame frame{engine, state};
    FakeWheelOwner owner{{{"Stasis", 1}, {"Stun Bomb", 2}, {"Clockwork", 1}, {"Auto Turret", 1}}};
    FakeKeyCapture keys;
};

TEST_P(AbilityWheelSceneTest, TheWheelFitsTheCornerWithItsLabels) {
    layGrass(engine.root, frame.screen.size());
    AbilityWheel& wheel = engine.root.add<AbilityWheel>(frame, owner, keys);
    wheel.show();
    // One slot cools down and another is framed, so a single picture shows both marks.
    wheel.startCooldown(owner.ability("Stasis"));
    wheel.markWaiting(owner.ability("Bombshower"));
    wait(3000);
    for (const Ability& ability : owner.abilities) {
        if (!ability.available) continue;
        const Bounds button = wheel.buttonOf(ability)->contentBounds();
        EXPECT_LE(button.xMax, frame.screen.width()) << ability.name;
        EXPECT_LE(button.yMax, frame.screen.height()) << ability.name;
    }
    saveScreenshot(*this, "ability_wheel_" + std::string(GetParam()));

    state.databox.set("show_shortcut_settings", true);
    wheel.setChangeMode(true);
    click(wheel.keyLabel(2));
    for (int slot = 1; slot <= AbilityWheel::kSlotCount; ++slot) {
        const Text* label = wheel.keyLabel(slot).label();
        EXPECT_LE(label->contentBounds().width(), wheel.keyLabel(slot).contentBounds().width()) << slot;
    }
    saveScreenshot(*this, "ability_wheel_keys_" + std::string(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Languages, AbilityWheelSceneTest, testing::Values("english", "german", "russian"));

}  // namespace
}  // namespace drunvald
