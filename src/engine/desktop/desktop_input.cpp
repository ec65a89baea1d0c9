/*
 * Translates SDL events into calls on the engine's input and window. `handle` picks the
 * translation by event type. `mouse_` carries the pointer's place and held buttons from one event
 * to the next, so its place must be updated before anything is sent. The left button is reported
 * twice, as a mouse event and as a touch, while real fingers get small numbers from their place in
 * `fingers_`. Controllers are known throughout by SDL's instance id, which ties their buttons and
 * axes to the device announced on connection.
 */
#include "engine/desktop/desktop_input.h"

#include <algorithm>
#include <array>

#include "engine/desktop/key_names.h"
#include "engine/stage/engine.h"

namespace drunvald {
namespace {

/// In the order of `SDL_GameControllerButton`.
constexpr std::array kButtonNames = {"buttonA",
                                     "buttonB",
                                     "buttonX",
                                     "buttonY",
                                     "buttonSelect",
                                     "buttonMode",
                                     "buttonStart",
                                     "leftJoystickButton",
                                     "rightJoystickButton",
                                     "leftShoulderButton1",
                                     "rightShoulderButton1",
                                     "up",
                                     "down",
                                     "left",
                                     "right"};

KeyPhase phaseOf(Uint8 state) {
    return state == SDL_PRESSED ? KeyPhase::Down : KeyPhase::Up;
}

InputDevice gamepad(SDL_JoystickID id) {
    return {.id = id, .type = InputDeviceType::Gamepad};
}

}  // namespace

void DesktopInput::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: return engine_.window.requestExit(ExitCause::WindowClosed);
        case SDL_MOUSEMOTION:
            movePointer(event.motion.x, event.motion.y);
            sendMouse(MouseAction::Move);
            // A mouse is a touch only while its left button is down, between the Began and Ended
            // that `pressButton` sends.
            if (mouse_.isPrimaryButtonDown) engine_.input.sendTouch(TouchPhase::Moved, mouse_.position);
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: return pressButton(event.button);
        // SDL counts scrolling away from the user as positive; the sign is turned here, so one
        // such notch is sent as -1.
        case SDL_MOUSEWHEEL: return sendMouse(MouseAction::Scroll, -event.wheel.preciseY);
        case SDL_FINGERDOWN: return sendFinger(TouchPhase::Began, event.tfinger);
        case SDL_FINGERMOTION: return sendFinger(TouchPhase::Moved, event.tfinger);
        case SDL_FINGERUP: return sendFinger(TouchPhase::Ended, event.tfinger);
        case SDL_KEYDOWN:
        case SDL_KEYUP: return sendKey(event.key);
        case SDL_TEXTINPUT: return engine_.input.sendText(event.text.text);
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: return sendControllerButton(event.cbutton);
        case SDL_CONTROLLERAXISMOTION:
            // SDL numbers axes from 0, the engine is given them from 1. An axis reaches from
            // -32768 to 32767, so dividing by 32767 gives slightly less than -1 at the lower end,
            // which `max` cuts off.
            return engine_.input.sendAxis(
                {.axis = event.caxis.axis + 1,
                 .normalizedValue = std::max(-1.0, event.caxis.value / double{SDL_JOYSTICK_AXIS_MAX}),
                 .device = gamepad(event.caxis.which)});
        // `which` is a device index in this event, but an instance id in the removal below, so the
        // two are not interchangeable.
        case SDL_CONTROLLERDEVICEADDED: return connectController(event.cdevice.which);
        case SDL_CONTROLLERDEVICEREMOVED: return disconnectController(event.cdevice.which);
        default: return;
    }
}

void DesktopInput::movePointer(int x, int y) {
    int width = 0;
    SDL_GetWindowSize(&window_, &width, nullptr);
    // One factor, taken from the widths, serves both axes. With content 960 units wide in a window
    // of 1920 points it is 0.5, and x = 300 becomes 150. A width of 0 is raised to 1 to avoid
    // dividing by zero.
    const double unitsPerPoint = engine_.window.contentSize().width / std::max(width, 1);
    mouse_.position = {x * unitsPerPoint, y * unitsPerPoint};
}

void DesktopInput::sendMouse(MouseAction action, double scrollY) {
    // Action and scroll are overwritten on each call, so the distance of a scroll does not linger
    // into the next move or click; buttons and position do persist.
    mouse_.action = action;
    mouse_.scrollY = scrollY;
    engine_.input.sendMouse(mouse_);
}

void DesktopInput::pressButton(const SDL_MouseButtonEvent& button) {
    const bool isDown = button.state == SDL_PRESSED;
    // The flags change before the event goes out, so a Down already shows its button as held and
    // an Up shows it released. Other buttons are still sent, but change no flag.
    if (button.button == SDL_BUTTON_LEFT) mouse_.isPrimaryButtonDown = isDown;
    if (button.button == SDL_BUTTON_RIGHT) mouse_.isSecondaryButtonDown = isDown;
    if (button.button == SDL_BUTTON_MIDDLE) mouse_.isMiddleButtonDown = isDown;
    // The click brings its own position, which may differ from that of the last motion event.
    movePointer(button.x, button.y);
    sendMouse(isDown ? MouseAction::Down : MouseAction::Up);
    if (button.button == SDL_BUTTON_LEFT) {
        engine_.input.sendTouch(isDown ? TouchPhase::Began : TouchPhase::Ended, mouse_.position);
    }
}

void DesktopInput::sendFinger(TouchPhase phase, const SDL_TouchFingerEvent& finger) {
    if (SDL_GetTouchDeviceType(finger.touchId) != SDL_TOUCH_DEVICE_DIRECT) return;  // A touchpad moves the mouse.
    // SDL's finger ids are arbitrary, so the place in `fingers_` is sent instead: 0 for the first
    // finger, 1 for the second. For a new finger the search ends at the size of the list, which is
    // just the place it takes when added.
    const auto id = static_cast<int>(std::ranges::find(fingers_, finger.fingerId) - fingers_.begin());
    if (id == std::ssize(fingers_)) fingers_.push_back(finger.fingerId);
    const Size content = engine_.window.contentSize();
    // SDL gives finger positions as shares of the window from 0 to 1, unlike the mouse's points,
    // so they are scaled by the content size directly.
    engine_.input.sendTouch(phase, {finger.x * content.width, finger.y * content.height}, id);
    // A lifted finger keeps its place until none is left on the device. Removing it at once would
    // renumber the others in mid-gesture: the second finger would turn from 1 into 0.
    if (phase == TouchPhase::Ended && SDL_GetNumTouchFingers(finger.touchId) == 0) fingers_.clear();
}

void DesktopInput::sendKey(const SDL_KeyboardEvent& key) {
    std::string name = keyNameOf(key.keysym.sym, key.keysym.scancode);
    if (name.empty()) return;
    // Each KMOD mask used below covers the left and the right key, so any shared bit means that
    // one of them is held.
    const auto isHeld = [&](int modifier) { return (key.keysym.mod & modifier) != 0; };
    engine_.input.sendKey({.keyName = std::move(name),
                           .phase = phaseOf(key.state),
                           .isShiftDown = isHeld(KMOD_SHIFT),
                           .isCtrlDown = isHeld(KMOD_CTRL),
                           .isAltDown = isHeld(KMOD_ALT),
                           .isCommandDown = isHeld(KMOD_GUI),
                           .isRepeat = key.repeat != 0});
}

void DesktopInput::sendControllerButton(const SDL_ControllerButtonEvent& button) {
    // SDL's list goes on after the direction pad, with paddles for instance; buttons without a
    // name here are dropped rather than read past the end of the array.
    if (button.button >= kButtonNames.size()) return;
    engine_.input.sendKey(
        {.keyName = kButtonNames[button.button], .phase = phaseOf(button.state), .device = gamepad(button.which)});
}

void DesktopInput::connectController(int index) {
    // SDL sends button and axis events only for an opened controller, so one that cannot be opened
    // is not announced. The handle is not stored: `disconnectController` finds it again by
    // instance id to close it.
    if (!SDL_GameControllerOpen(index)) return;
    engine_.input.sendDeviceChange(gamepad(SDL_JoystickGetDeviceInstanceID(index)));
}

void DesktopInput::disconnectController(SDL_JoystickID id) {
    SDL_GameControllerClose(SDL_GameControllerFromInstanceID(id));
    InputDevice gone = gamepad(id);
    gone.isConnected = false;
    engine_.input.sendDeviceChange(gone);
}

}  // namespace drunvald
