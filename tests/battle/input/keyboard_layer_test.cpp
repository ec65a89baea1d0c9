/*
 * Sends keys through the engine and checks where they end up: guardian shortcuts, scene commands,
 * held flags, the editor or a new binding. Presses act at once, while held keys only set flags in
 * input->held, which reactOnKeyState turns into camera and guardian movement. Bindings live in the
 * databox. A name in globalData.nextKeyPressSetTo makes the next battle key press a capture
 * instead of a command. Pause, an active text field and the editor modes each decide which of
 * these paths stay open.
 */
#include "frame/ui/text_field.h"
#include "tests/battle/input/battle_input_fixture.h"

namespace drunvald {
namespace {

class KeyboardLayerTest : public BattleInputTest {
protected:
    // The keys are only heard after the late delay, so without settle every press in these tests
    // would be lost.
    void SetUp() override {
        makeBattle();
        settle();
    }

    // Names the binding that waits for a key, then presses and releases that key, so the release
    // is part of the capture too.
    void capture(std::string_view binding, const std::string& key) {
        state.globalData.nextKeyPressSetTo = std::string(binding);
        pressKey(key);
    }
    // The fallback text tells a binding that was never stored from one that was released.
    std::string bound(std::string_view binding) const { return state.databox[binding].stringOr("(absent)"); }

    FakeGuardian& hero = controls.hero;
};

// The ability keys are pressed in slot order, and 3 comes before 2 because it holds slot 3 while 2
// holds slot 4. The speed key reaches FakeControls, which has no HUD to pass it to, so no speed is
// noted.
TEST_F(KeyboardLayerTest, TheDefaultKeysReachTheirShortcutsAndCommands) {
    for (const char* key : {"space", "1", "3", "2", "4", "5", "6", "7", "q", "e", "r", "t"}) pressKey(key);
    EXPECT_EQ(hero.abilities, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(hero.items, (std::vector<int>{1, 2, 3, 4}));
    for (const char* key : {"g", "y", "z", "c", "f"}) pressKey(key);
    EXPECT_EQ(hero.selections, std::vector<bool>{true});
    EXPECT_EQ(hero.refills, 1);
    EXPECT_EQ(controls.wavesCalled, 1);
    EXPECT_EQ(controls.chatToggles, 1);
    EXPECT_EQ(controls.speeds.size(), 0u) << "no controls are shown in this battle";
}

// Six keys go down and up, but the pause only stops the presses. With delayed autocast the release
// of space still casts, hence one release. With plain autocast the press uses the slot and the
// release adds nothing.
TEST_F(KeyboardLayerTest, WhilePausedOnlyTheNextWaveKeyActsButAReleaseStillCasts) {
    state.databox.set("autoCast", "Delayed Autocast");
    controls.paused = true;
    for (const char* key : {"space", "q", "g", "y", "c", "z"}) pressKey(key);
    EXPECT_TRUE(hero.abilities.empty());
    EXPECT_TRUE(hero.items.empty());
    EXPECT_TRUE(hero.selections.empty());
    EXPECT_EQ(hero.refills, 0);
    EXPECT_EQ(controls.chatToggles, 0);
    EXPECT_EQ(controls.wavesCalled, 1);
    EXPECT_EQ(hero.releases, 1) << "the release of the ability key casts what waits on the cursor";

    controls.paused = false;
    state.databox.set("autoCast", "Autocast");
    pressKey("space");
    EXPECT_EQ(hero.abilities, std::vector<int>{1});
    EXPECT_EQ(hero.releases, 1);
}

// The bar and the wheel are checked apart: without the bar, space still works. Without the wheel
// both the ability and the selecting key are ignored.
TEST_F(KeyboardLayerTest, AGuardianWithoutItsWheelOrBarTakesNoShortcut) {
    hero.itemBar = false;
    pressKey("q");
    pressKey("space");
    EXPECT_TRUE(hero.items.empty());
    EXPECT_EQ(hero.abilities, std::vector<int>{1});
    hero.wheel = false;
    pressKey("space");
    pressKey("g");
    EXPECT_EQ(hero.abilities, std::vector<int>{1});
    EXPECT_TRUE(hero.selections.empty());
}

// The left key is still down when the input is disabled, and no release follows. The flag has to
// be cleared by disable itself, or the camera would go on scrolling.
TEST_F(KeyboardLayerTest, AHiddenBattleHearsNoMoreKeys) {
    key("left", KeyPhase::Down);
    input->disable();
    EXPECT_FALSE(input->held.pressedKeys.left);
    pressKey("z");
    pressKey("space");
    EXPECT_EQ(controls.wavesCalled, 0);
    EXPECT_TRUE(hero.abilities.empty());
}

// A key serves one binding, so giving w to key_item1 takes it from guardian_up. Both label
// callbacks run once for the capture, whichever kind of binding changed.
TEST_F(KeyboardLayerTest, ACaptureStoresTheKeyUnderOneBindingAlone) {
    int abilityLabels = 0;
    int itemLabels = 0;
    state.globalData.abilityKeyUpdateFunction = [&] { ++abilityLabels; };
    state.globalData.itemAbilityKeyUpdateFunction = [&] { ++itemLabels; };

    capture("key_item1", "w");
    EXPECT_EQ(bound("key_item1"), "w");
    EXPECT_EQ(bound("guardian_up"), "") << "a released binding keeps an empty name";
    EXPECT_FALSE(state.globalData.nextKeyPressSetTo);
    EXPECT_EQ(abilityLabels, 1);
    EXPECT_EQ(itemLabels, 1);
    EXPECT_TRUE(hero.items.empty()) << "the captured press does nothing else";
    pressKey("w");
    EXPECT_EQ(hero.items, std::vector<int>{1});
    EXPECT_FALSE(input->held.pressedKeys.gUp);

    // Escape ends a capture without storing anything, so the next-wave key stays z. The deselect
    // binding is the exception and takes escape as its key.
    capture("key_next_wave", "escape");
    EXPECT_EQ(bound("key_next_wave"), "z");
    EXPECT_FALSE(state.globalData.nextKeyPressSetTo);
    capture("key_deselect_element", "escape");
    EXPECT_EQ(bound("key_deselect_element"), "escape");

    // Enter ends up under two bindings, since open-chat is left out of the release. Capturing it
    // again must not make the binding release its own key.
    capture("key_ability1", "enter");
    EXPECT_EQ(bound("key_ability1"), "enter");
    EXPECT_EQ(bound("key_open_chat"), "enter") << "no capture takes the open-chat key";
    capture("key_ability1", "enter");
    EXPECT_EQ(bound("key_ability1"), "enter");
}

// A second GameState on the same fake system reads what the first one stored. The default of
// key_item1 is q, which the capture gave to guardian_up, so loading defaults must treat a released
// binding as present.
TEST_F(KeyboardLayerTest, AReleasedBindingStaysFreeAfterARestart) {
    capture("guardian_up", "q");
    GameState restarted{fakes.system};
    EXPECT_EQ(restarted.databox["guardian_up"].stringOr(""), "q");
    EXPECT_EQ(restarted.databox["key_item1"].stringOr("(absent)"), "") << "the default does not come back";
}

// Left never gets a release here, so its flag can only be cleared by the capture. Right is a
// camera key by default, and its late release must not set a flag or move the camera either.
TEST_F(KeyboardLayerTest, ACapturedCameraKeyLeavesNoFlagHeld) {
    map->moveCamera({300, 300}, true);
    key("left", KeyPhase::Down);
    EXPECT_TRUE(input->held.pressedKeys.left);
    capture("key_item2", "right");
    key("right", KeyPhase::Up);
    input->reactOnKeyState();
    EXPECT_FALSE(input->held.pressedKeys.left);
    EXPECT_FALSE(input->held.pressedKeys.right);
    EXPECT_EQ(map->camera.position, (Vec2{300, 300}));
}

TEST_F(KeyboardLayerTest, HeldKeysScrollTheCameraAndWalkTheGuardian) {
    map->moveCamera({300, 300}, true);
    key("right", KeyPhase::Down);
    key("up", KeyPhase::Down);
    key("w", KeyPhase::Down);
    key("s", KeyPhase::Down);
    key("a", KeyPhase::Down);
    input->reactOnKeyState();
    EXPECT_EQ(map->camera.position, (Vec2{310, 290}));
    const double step = 0.35 * kCell;
    EXPECT_EQ(hero.direction, (Vec2{-step, step})) << "down wins over up";
    EXPECT_TRUE(input->held.lockCamToGuardian);

    for (const char* held : {"right", "up", "w", "s", "a"}) key(held, KeyPhase::Up);
    // With no key held, the direction would be cleared on the next call. The pad's focus prevents
    // that, as the pad sets the direction itself, and once the focus is gone both direction and
    // camera lock are dropped.
    input->held.movementPadFocus = true;
    input->reactOnKeyState();
    EXPECT_EQ(hero.direction, (Vec2{-step, step})) << "the pad holds the direction";
    input->held.movementPadFocus = false;
    input->reactOnKeyState();
    EXPECT_EQ(hero.direction, std::nullopt);
    EXPECT_FALSE(input->held.lockCamToGuardian);
    EXPECT_EQ(map->camera.position, (Vec2{310, 290}));

    controls.paused = true;
    key("d", KeyPhase::Down);
    input->reactOnKeyState();
    EXPECT_EQ(hero.direction, std::nullopt) << "nothing walks while the battle is paused";
}

// One unit from the right and top edges counts as both, so a single call moves the camera by 10 on
// each axis. The setting is looked up on each call, so switching it off stops the second one.
TEST_F(KeyboardLayerTest, ThePointerAtAnEdgeScrollsTheCameraWhenTheSettingSaysSo) {
    map->moveCamera({300, 300}, true);
    state.globalData.mouse = Vec2{frame.screen.width() - 1, 1};
    input->reactOnKeyState();
    EXPECT_EQ(map->camera.position, (Vec2{310, 290}));
    state.databox.set("moveCamWithMouse", false);
    input->reactOnKeyState();
    EXPECT_EQ(map->camera.position, (Vec2{310, 290}));
}

TEST_F(KeyboardLayerTest, KeysTypedIntoATextFieldDoNotReachTheBattle) {
    // Delayed autocast is set so that the release of space would cast if the field let it through.
    state.databox.set("autoCast", "Delayed Autocast");
    TextField& field = view.add<TextField>(frame, TextField::Params{.position = {640, 600}, .size = {300, 40}});
    field.setActive();
    for (const char* key : {"q", "space", "z", "w", "1"}) pressKey(key);
    EXPECT_EQ(field.text(), "");
    EXPECT_TRUE(hero.items.empty());
    EXPECT_TRUE(hero.abilities.empty());
    EXPECT_EQ(controls.wavesCalled, 0);
    EXPECT_EQ(hero.releases, 0) << "a typed ability key's release casts nothing";
    EXPECT_FALSE(input->held.pressedKeys.gUp);

    click(openGround());
    EXPECT_FALSE(field.isActive()) << "a touch on the map takes the keyboard from the field";
    pressKey("z");
    EXPECT_EQ(controls.wavesCalled, 1);
}

// In editor mode a, x and z all go to the editor. In test mode a is kept from it, while the zoom
// signs and z still arrive. The waiting capture is neither used up nor cleared by these presses.
TEST_F(KeyboardLayerTest, EditorAndTestModeHandTheirKeysToTheEditor) {
    state.globalData.editorMode = true;
    for (const char* key : {"a", "x", "z"}) pressKey(key);
    EXPECT_EQ(editor.keys, (std::vector<std::string>{"a", "x", "z"}));
    EXPECT_TRUE(hero.moves.empty());
    EXPECT_EQ(hero.direction, std::nullopt) << "the guardian keys work only in a battle";
    EXPECT_EQ(controls.wavesCalled, 0);

    state.globalData.editorMode = false;
    state.globalData.testMode = true;
    editor.keys.clear();
    state.globalData.nextKeyPressSetTo = "key_item1";
    for (const char* key : {"a", "+", "z", "-"}) pressKey(key);
    EXPECT_EQ(editor.keys, (std::vector<std::string>{"+", "z", "-"}));
    EXPECT_EQ(state.globalData.nextKeyPressSetTo, "key_item1") << "a capture waits for a battle";
}

// Name and value must convert both ways. The loop runs from 0 to OpenChat, so a binding placed
// after OpenChat in the enum would not be visited, and the expected count of 26 changes with the
// releasable list.
TEST(KeyBindings, EveryBindingHasItsNameAndOnlyTheOpenChatKeyIsKeptFromCaptures) {
    for (int index = 0; index <= static_cast<int>(Binding::OpenChat); ++index) {
        const auto binding = static_cast<Binding>(index);
        EXPECT_EQ(bindingNamed(bindingName(binding)), binding) << bindingName(binding);
    }
    EXPECT_EQ(bindingName(Binding::Ability3), "key_ability3");
    EXPECT_EQ(bindingName(Binding::CameraUp), "key_direction3");
    EXPECT_EQ(bindingName(Binding::HideChat), "key_hide_chat");
    EXPECT_EQ(releasableBindings().size(), 26u);
    EXPECT_EQ(std::ranges::count(releasableBindings(), Binding::OpenChat), 0);
    EXPECT_EQ(bindingNamed("key_unknown"), std::nullopt);
}

}  // namespace
}  // namespace drunvald
