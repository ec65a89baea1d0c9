#pragma once

#include <optional>
#include <string>

#include "engine/core/geometry.h"

namespace drunvald {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

/// A finger, or the mouse with its primary button down. Positions are in content units.
struct TouchEvent {
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;
    /// Where this touch began.
    Vec2 start;
    double time = 0;
    /// Tells simultaneous touches apart. The mouse is 0.
    int id = 0;
};

/// Follows the end of a touch that stayed near its start.
struct TapEvent {
    Vec2 position;
};

enum class MouseAction { Move, Down, Up, Scroll };

struct MouseEvent {
    MouseAction action = MouseAction::Move;
    Vec2 position;
    bool isPrimaryButtonDown = false;
    bool isSecondaryButtonDown = false;
    bool isMiddleButtonDown = false;
    /// Notches of the wheel; positive is towards the player, which scrolls down and zooms out.
    double scrollY = 0;
};

enum class KeyPhase { Down, Up };

enum class InputDeviceType { Keyboard, Joystick, Gamepad, DirectionalPad };

struct InputDevice {
    int id = 0;
    InputDeviceType type = InputDeviceType::Keyboard;
    bool isConnected = true;
};

/// A key or a controller button.
struct KeyEvent {
    /// "a", "1", "+", "space", "enter", "escape", "tab", "left", "f10", "deleteBack", "deleteForward", "home", "end",
    /// "back", "buttonA" and so on.
    std::string keyName;
    KeyPhase phase = KeyPhase::Down;
    bool isShiftDown = false;
    bool isCtrlDown = false;
    bool isAltDown = false;
    bool isCommandDown = false;
    /// The key is being held. Only text editing hears of that.
    bool isRepeat = false;
    /// The controller that sent it; none for the keyboard.
    std::optional<InputDevice> device;
};

struct AxisEvent {
    /// From 1: the left stick's horizontal and vertical axis, then the right stick's.
    int axis = 1;
    /// From -1 (left, up) to 1.
    double normalizedValue = 0;
    std::optional<InputDevice> device;
};

}  // namespace drunvald
