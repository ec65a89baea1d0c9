/*
 * Turns key events into two kinds of effect: keys for scrolling and walking set flags while they
 * are held, and the others act once, at the press or the release. A press first updates the camera
 * flags and then goes to just one of the editor, a pending key capture or the battle's own
 * bindings. The frame loop has to call `reactOnKeyState` repeatedly, because the flags move
 * nothing by themselves. They live in the shared `HeldInput`, where the movement pad marks its own
 * hold, and the steering respects that mark.
 */
#include "battle/input/keyboard_layer.h"

#include <array>

#include "engine/stage/engine.h"

namespace drunvald {
namespace {

// The position in this array and the next gives the slot that is passed to the guardian, so the
// order matters.
constexpr std::array kAbilityKeys = {Binding::Ability1, Binding::Ability2, Binding::Ability3, Binding::Ability4,
                                     Binding::Ability5, Binding::Ability6, Binding::Ability7, Binding::Ability8};
constexpr std::array kItemKeys = {Binding::Item1, Binding::Item2, Binding::Item3, Binding::Item4};
/// What test mode lets through to the editor: saving, and the overlay layer.
constexpr std::array<std::string_view, 3> kTestModeKeys = {"z", "+", "-"};

}  // namespace

KeyboardLayer::KeyboardLayer(Params params) : params_(params) {}

void KeyboardLayer::enableKeyboard() {
    // Cleared before the early return, so a second call still drops all held keys but does not add
    // the handler again.
    params_.held.pressedKeys = {};
    if (std::exchange(enabled_, true)) return;
    params_.engine.input.keys.add(*this, [this](const KeyEvent& key) { return onKey(key); });
}

void KeyboardLayer::disableKeyboard() {
    params_.engine.input.keys.remove(*this);
    // The handler is gone by now and would miss the releases of keys still held, so their flags
    // are cleared here.
    params_.held.pressedKeys = {};
    enabled_ = false;
}

bool KeyboardLayer::onKey(const KeyEvent& key) {
    if (key.phase == KeyPhase::Down) {
        keyDown(key);
    } else {
        keyUp(key);
    }
    return false;
}

void KeyboardLayer::setCameraFlag(std::string_view key, bool held) {
    PressedKeys& keys = params_.held.pressedKeys;
    if (is(Binding::CameraUp, key)) {
        keys.up = held;
    } else if (is(Binding::CameraLeft, key)) {
        keys.left = held;
    } else if (is(Binding::CameraRight, key)) {
        keys.right = held;
    } else if (is(Binding::CameraDown, key)) {
        keys.down = held;
    }
}

bool KeyboardLayer::setGuardianFlag(std::string_view key, bool held) {
    PressedKeys& keys = params_.held.pressedKeys;
    if (is(Binding::GuardianUp, key)) {
        keys.gUp = held;
    } else if (is(Binding::GuardianLeft, key)) {
        keys.gLeft = held;
    } else if (is(Binding::GuardianRight, key)) {
        keys.gRight = held;
    } else if (is(Binding::GuardianDown, key)) {
        keys.gDown = held;
    } else {
        return false;
    }
    return true;
}

void KeyboardLayer::keyDown(const KeyEvent& key) {
    // This comes before the mode is chosen, so a camera key sets its flag in editor mode and
    // during a capture as well.
    setCameraFlag(key.keyName, true);
    const GlobalData& shared = params_.state.globalData;
    if (shared.editorMode || shared.testMode) return editorKey(key);
    // The key that answers a capture stops here, so it does not also trigger what it was bound to.
    if (shared.nextKeyPressSetTo) return capture(key.keyName);
    battleKey(key.keyName);
}

void KeyboardLayer::editorKey(const KeyEvent& key) {
    if (!params_.editor) return;
    const bool allowed =
        params_.state.globalData.editorMode || std::ranges::find(kTestModeKeys, key.keyName) != kTestModeKeys.end();
    if (allowed) params_.editor->editorKey(key);
}

/// The first binding that holds the key acts, and only that one.
bool KeyboardLayer::battleKey(std::string_view key) {
    // The chain stops at the first part that returns true: abilities, then consumables, then
    // walking, then commands. A camera key is not part of it, as its flag was set before.
    return shortcutKey(key) || setGuardianFlag(key, true) || commandKey(key);
}

bool KeyboardLayer::shortcutKey(std::string_view key) {
    for (std::size_t slot = 0; slot < kAbilityKeys.size(); ++slot) {
        if (!is(kAbilityKeys[slot], key)) continue;
        if (InputGuardian* guardian = readyGuardian()) guardian->useAbilityShortcut(static_cast<int>(slot) + 1);
        // The key counts as handled even when the guardian is not ready, so it cannot fall through
        // to a later binding that holds the same key.
        return true;
    }
    for (std::size_t slot = 0; slot < kItemKeys.size(); ++slot) {
        if (!is(kItemKeys[slot], key)) continue;
        InputGuardian* guardian = readyGuardian();
        // `readyGuardian` vouches for the ability wheel but not for the consumable bar, hence the
        // extra test. Index 0 becomes slot 1.
        if (guardian && guardian->hasItemBar()) guardian->useItemShortcut(static_cast<int>(slot) + 1);
        return true;
    }
    return false;
}

bool KeyboardLayer::commandKey(std::string_view key) {
    BattleControls& controls = params_.controls;
    if (is(Binding::SelectGuardian, key)) {
        if (InputGuardian* guardian = readyGuardian()) guardian->select(true);
    } else if (is(Binding::ChangeSpeed, key)) {
        if (!controls.isPaused()) controls.changeMonsterSpeed();
    } else if (is(Binding::RefillBombs, key)) {
        if (InputGuardian* guardian = readyGuardian()) guardian->refreshAmmunition();
    } else if (is(Binding::NextWave, key)) {
        controls.nextWave();  // also while paused: the player may plan and then call the wave
    } else if (is(Binding::HideChat, key)) {
        // `readyGuardian` is not used here because it also demands the ability wheel, which the
        // chat does not need.
        InputGuardian* guardian = controls.guardian();
        if (guardian && guardian->isAlive() && !controls.isPaused()) controls.toggleIngameChat();
    } else {
        return false;
    }
    return true;
}

void KeyboardLayer::capture(std::string_view key) {
    GlobalData& shared = params_.state.globalData;
    // Reading the name needs a pending request, which `keyDown` has checked. An unknown name, or a
    // key that `captureKey` refuses, stores nothing, yet the request still ends below.
    if (const std::optional<Binding> binding = bindingNamed(*shared.nextKeyPressSetTo)) {
        captureKey(params_.state.databox, *binding, key);
    }
    shared.nextKeyPressSetTo.reset();
    // The captured key may have set a camera flag before it was taken from the camera, and then its release would
    // never clear it.
    params_.held.pressedKeys = {};
    if (shared.abilityKeyUpdateFunction) shared.abilityKeyUpdateFunction();
    if (shared.itemAbilityKeyUpdateFunction) shared.itemAbilityKeyUpdateFunction();
}

void KeyboardLayer::keyUp(const KeyEvent& key) {
    setCameraFlag(key.keyName, false);
    const GlobalData& shared = params_.state.globalData;
    // Releasing a walking key ends here. In editor and test mode the guardian's flags are not
    // touched at all, since the test stops before `setGuardianFlag`.
    if (shared.editorMode || shared.testMode || setGuardianFlag(key.keyName, false)) return;
    // A release comes through even while a text field has the keyboard; what was typed there casts nothing.
    if (params_.engine.input.keyboardFocus()) return;
    const bool isAbilityKey = std::ranges::any_of(kAbilityKeys, [&](Binding slot) { return is(slot, key.keyName); });
    // Only the delayed autocast setting gives the release of an ability key a meaning; with any
    // other value the release does nothing more.
    if (!isAbilityKey || params_.state.databox["autoCast"].stringOr("") != kDelayedAutocast) return;
    InputGuardian* guardian = params_.controls.guardian();
    if (guardian && guardian->isAlive()) guardian->releaseSpellOnMouse();
}

InputGuardian* KeyboardLayer::readyGuardian() {
    BattleControls& controls = params_.controls;
    InputGuardian* guardian = controls.guardian();
    // The order guards the calls: the pointer is tested before anything is asked of the guardian.
    if (!guardian || !guardian->isAlive() || !guardian->hasAbilityWheel() || controls.isPaused()) return nullptr;
    return guardian;
}

Vec2 KeyboardLayer::cameraScroll() const {
    const PressedKeys& keys = params_.held.pressedKeys;
    const bool withMouse = params_.state.databox["moveCamWithMouse"].boolOr(false);
    const std::optional<Vec2> mouse = withMouse ? params_.state.globalData.mouse : std::nullopt;
    const Size screen = params_.screen.size();
    Vec2 scroll;
    // Each direction adds its step once, even when key and pointer both ask for it, and opposite
    // directions cancel out. On a screen 1000 wide, the pointer scrolls left below x = 3 and right
    // above x = 997. Two directions at once give 10 on both axes, so a diagonal scroll is faster.
    if (keys.up || (mouse && mouse->y < kEdgeScroll)) scroll.y -= kCameraStep;
    if (keys.left || (mouse && mouse->x < kEdgeScroll)) scroll.x -= kCameraStep;
    if (keys.right || (mouse && mouse->x > screen.width - kEdgeScroll)) scroll.x += kCameraStep;
    if (keys.down || (mouse && mouse->y > screen.height - kEdgeScroll)) scroll.y += kCameraStep;
    return scroll;
}

void KeyboardLayer::steerGuardian(InputGuardian& guardian) {
    const PressedKeys& keys = params_.held.pressedKeys;
    // Down wins over up, and right over left.
    const double dx = keys.gRight ? 1 : keys.gLeft ? -1 : 0;
    const double dy = keys.gDown ? 1 : keys.gUp ? -1 : 0;
    if (dx != 0 || dy != 0) {
        // With blocks of 82, one key gives a step of 28.7. A diagonal is not shortened: it is 28.7
        // on both axes, about 40.6 in length.
        guardian.setJoystickDirection(Vec2{dx, dy} * (kGuardianStep * params_.blockSize));
    } else if (!params_.held.movementPadFocus) {
        // While a finger holds the pad, the direction belongs to the pad; clearing it here would
        // stop the guardian on the next frame.
        guardian.setJoystickDirection(std::nullopt);
    }
    const bool follows = params_.state.databox["lockCameraJoystick"].boolOr(false);
    // Worked out from the direction itself and not from the keys, so a walk started by the pad
    // keeps the camera locked too.
    params_.held.lockCamToGuardian = follows && guardian.joystickDirection().has_value();
}

void KeyboardLayer::reactOnKeyState() {
    BattleControls& controls = params_.controls;
    InputGuardian* guardian = controls.guardian();
    if (!enabled_ || !controls.isAlive() || controls.isPaused() || !guardian || !guardian->isAlive()) return;
    if (const Vec2 scroll = cameraScroll(); scroll != Vec2{}) {
        params_.map.moveCamera(params_.map.camera.position + scroll);
    }
    steerGuardian(*guardian);
}

}  // namespace drunvald
