#pragma once

#include <vector>

#include "engine/stage/display_object.h"

namespace drunvald {

class TextInput;

/// Hands the player's input to the objects under the pointer, to the text input that has the keyboard, and to the
/// application-wide listeners.
class Input {
public:
    explicit Input(Engine& engine) : engine_(engine) {}

    /// Hears every key but those that a focused text input uses. Releases always come through.
    Listeners<bool(const KeyEvent&)> keys;
    /// Hears every mouse event first, whoever handles it.
    Listeners<void(const MouseEvent&)> everyMouse;
    /// These hear what no object has handled.
    Listeners<bool(const TouchEvent&)> touches;
    Listeners<bool(const MouseEvent&)> mouse;
    Listeners<void(const AxisEvent&)> axes;
    Listeners<void(const InputDevice&)> deviceChanges;

    /// The rest of this touch goes to `object` alone, wherever it moves.
    void setFocus(DisplayObject& object, int touchId = 0);
    void releaseFocus(int touchId = 0);
    DisplayObject* focus(int touchId = 0) const;

    /// Null takes the keyboard from every input.
    void setKeyboardFocus(TextInput* input);
    /// Tells neither input: the keyboard is only lent for a while, as to a popup over a field that was typing.
    void moveKeyboardFocusQuietly(TextInput* input);
    TextInput* keyboardFocus() const;

    /// Known from the first mouse event on, whoever handled it.
    std::optional<Vec2> mousePosition() const { return mousePosition_; }
    const std::vector<InputDevice>& devices() const { return devices_; }

    /// For the host, in content units. The primary mouse button is sent both as a mouse event and as touch 0.
    void sendTouch(TouchPhase phase, Vec2 position, int id = 0);
    void sendMouse(const MouseEvent& event);
    bool sendKey(const KeyEvent& event);
    void sendText(std::string_view text);
    void sendAxis(const AxisEvent& event) { axes(event); }
    void sendDeviceChange(const InputDevice& device);

private:
    friend class Engine;

    struct ActiveTouch {
        int id = 0;
        Vec2 start;
        Ref<DisplayObject> focus;
        bool isTap = true;
    };
    using Targets = std::vector<Ref<DisplayObject>>;

    static bool collectTargets(DisplayObject& object, Vec2 pointInParent, Targets& targets);
    template <class Event, class List>
    bool deliver(const Targets& targets, const Event& event, List DisplayObject::Extras::*listeners);
    ActiveTouch* findTouch(int id);
    Targets targetsAt(Vec2 position);
    void giveBack(Targets&& targets);
    void dropHiddenKeyboardFocus();

    Engine& engine_;
    std::vector<ActiveTouch> activeTouches_;
    Ref<DisplayObject> keyboardFocus_;
    std::optional<Vec2> mousePosition_;
    std::vector<InputDevice> devices_;
    /// Lists of targets kept for the next event, so that a moving pointer allocates nothing. There may be several,
    /// because a listener may send input of its own.
    std::vector<Targets> spareTargets_;
};

}  // namespace drunvald
