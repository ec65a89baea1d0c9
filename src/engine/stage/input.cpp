/*
 * Routes touches, mouse events, keys and text to the objects that should hear them. For pointer
 * input, targetsAt first collects the objects under the point, topmost first, and deliver then
 * offers them the event until one accepts it; what nobody accepts goes to the general listeners. A
 * touch with a focus skips that search and goes straight to its object. Alerts in the overlay come
 * before everything else, and a scene change holds back pointer input. Listeners may change the
 * tree or the focus in the middle of a call, so targets are held as Refs and touches are looked up
 * by id.
 */
#include "engine/stage/input.h"

#include <algorithm>

#include "engine/stage/engine.h"
#include "engine/stage/native_alert.h"
#include "engine/stage/text_input.h"

namespace drunvald {
namespace {

/// How far a touch may stray and still count as a tap.
constexpr double kTapRadius = 15;

}  // namespace

// The pointer leads into activeTouches_ and is good only until that list next changes.
Input::ActiveTouch* Input::findTouch(int id) {
    const auto found = std::ranges::find(activeTouches_, id, &ActiveTouch::id);
    return found == activeTouches_.end() ? nullptr : &*found;
}

void Input::setFocus(DisplayObject& object, int touchId) {
    if (ActiveTouch* touch = findTouch(touchId)) touch->focus = object;
}

void Input::releaseFocus(int touchId) {
    if (ActiveTouch* touch = findTouch(touchId)) touch->focus = nullptr;
}

DisplayObject* Input::focus(int touchId) const {
    const auto found = std::ranges::find(activeTouches_, touchId, &ActiveTouch::id);
    return found == activeTouches_.end() ? nullptr : found->focus.get();
}

TextInput* Input::keyboardFocus() const {
    return static_cast<TextInput*>(keyboardFocus_.get());
}

void Input::setKeyboardFocus(TextInput* input) {
    TextInput* previous = keyboardFocus();
    if (input == previous) return;
    // Stored before the old field hears that it has ended, because its listener may move the focus
    // again. The new field is told that it has begun only if it still holds the focus after that.
    keyboardFocus_ = input;
    if (previous) previous->events(InputPhase::Ended);
    if (input && input == keyboardFocus()) input->events(InputPhase::Began);
}

void Input::moveKeyboardFocusQuietly(TextInput* input) {
    keyboardFocus_ = input;
}

void Input::dropHiddenKeyboardFocus() {
    // Opacity does not count: a field may get the keyboard while its popup is still fading in.
    for (const Group* group = keyboardFocus_ ? keyboardFocus_->parent() : nullptr; group; group = group->parent()) {
        if (!group->isVisible) return setKeyboardFocus(nullptr);
    }
}

bool Input::collectTargets(DisplayObject& object, Vec2 pointInParent, Targets& targets) {
    if (!object.isHitTestable && (!object.isVisible || object.alpha <= 0)) return false;
    // An object scaled to 0 has no inverse, and no point can hit it.
    const std::optional<Transform> toLocal = object.localTransform().inverse();
    if (!toLocal) return false;
    const Vec2 point = toLocal->apply(pointInParent);
    if (const Mask* mask = object.mask(); mask && !mask->area.contains(point)) return false;
    // A plain group is not tested against its bounds, as its children decide; a container or
    // snapshot cuts off what lies outside it.
    if (object.kind() != DisplayKind::Group && !object.localBounds().contains(point)) return false;

    bool isHit = object.kind() != DisplayKind::Nothing;
    if (object.isGroup()) {
        isHit = false;
        for (DisplayObject* child = static_cast<Group&>(object).topChild(); child; child = child->siblingBelow()) {
            // The |= still visits the lower children after a hit, so that they are listed behind
            // the upper ones and can hear what those let through.
            isHit |= collectTargets(*child, point, targets);
        }
    }
    // Added after its children, which puts a group behind them in the order of delivery. An object
    // without extras has no listeners, but still makes its group count as hit.
    if (isHit && object.extras_) targets.emplace_back(object);
    return isHit;
}

Input::Targets Input::targetsAt(Vec2 position) {
    Targets targets;
    if (!spareTargets_.empty()) {
        targets = std::move(spareTargets_.back());
        spareTargets_.pop_back();
    }
    // Just the topmost alert is searched. With no alert and a scene change under way, the list
    // stays empty.
    if (DisplayObject* alert = engine_.overlay.topChild()) {
        collectTargets(*alert, position, targets);
    } else if (!engine_.scenes.isChanging()) {
        collectTargets(engine_.root, position, targets);
    }
    return targets;
}

void Input::giveBack(Targets&& targets) {
    if (targets.capacity() == 0) return;
    targets.clear();
    spareTargets_.push_back(std::move(targets));
}

template <class Event, class List>
bool Input::deliver(const Targets& targets, const Event& event, List DisplayObject::Extras::*listeners) {
    for (const Ref<DisplayObject>& target : targets) {
        // One that has been removed since was still in the way when the player aimed.
        if (!target || (*target->extras_.*listeners)(event)) return true;
    }
    // Counts as taken while an alert is up or a scene is changing, which keeps the event from the
    // general listeners.
    return engine_.overlay.childCount() > 0 || engine_.scenes.isChanging();
}

void Input::sendTouch(TouchPhase phase, Vec2 position, int id) {
    if (phase == TouchPhase::Began) {
        std::erase_if(activeTouches_, [id](const ActiveTouch& touch) { return touch.id == id; });
        activeTouches_.push_back({.id = id, .start = position});
    }
    ActiveTouch* touch = findTouch(id);
    // A move or an end whose beginning was not seen is dropped.
    if (!touch) return;
    // Once lost, a tap does not come back: a touch that strays 20 from its start and returns to
    // within 5 is still no tap.
    if (distance(touch->start, position) > kTapRadius) touch->isTap = false;
    const bool isTap = touch->isTap && phase == TouchPhase::Ended;
    const TouchEvent event{phase, position, touch->start, engine_.clock.now(), id};

    // Aimed before the touch's end has opened or closed anything, so that a tap never falls on what has just appeared.
    DisplayObject* focused = touch->focus.get();
    // A tap needs targets even when the touch has a focus, because the focus receives the touch
    // event but not the tap.
    Targets targets = isTap || !focused ? targetsAt(position) : Targets();
    if (focused) {
        focused->touchListeners()(event);
    } else if (!deliver(targets, event, &DisplayObject::Extras::touch)) {
        touches(event);
    }

    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        // Searched by id again, as the listeners may have changed the list and left the touch
        // pointer stale.
        std::erase_if(activeTouches_, [id](const ActiveTouch& active) { return active.id == id; });
    }
    if (isTap) deliver(targets, TapEvent{position}, &DisplayObject::Extras::tap);
    giveBack(std::move(targets));
}

void Input::sendMouse(const MouseEvent& event) {
    mousePosition_ = event.position;
    everyMouse(event);
    Targets targets = targetsAt(event.position);
    if (!deliver(targets, event, &DisplayObject::Extras::mouse)) mouse(event);
    giveBack(std::move(targets));
}

bool Input::sendKey(const KeyEvent& event) {
    // Releases pass alerts and text fields by, so the keys listeners also learn of a key let go
    // while an alert is open.
    if (event.phase == KeyPhase::Up) return keys(event);
    if (auto* alert = dynamic_cast<NativeAlert*>(engine_.overlay.topChild())) {
        if (!event.isRepeat) alert->pressKey(event);
        return true;
    }
    if (TextInput* input = keyboardFocus(); input && input->pressKey(event)) return true;
    // Repeats are meant for text fields; the keys listeners hear a held key once.
    return !event.isRepeat && keys(event);
}

void Input::sendText(std::string_view text) {
    if (TextInput* input = keyboardFocus(); input && engine_.overlay.childCount() == 0) input->type(text);
}

void Input::sendDeviceChange(const InputDevice& device) {
    // Dropping the known entry first keeps one entry per id when a device reports again, and a
    // disconnected one simply stays out.
    std::erase_if(devices_, [&](const InputDevice& known) { return known.id == device.id; });
    if (device.isConnected) devices_.push_back(device);
    deviceChanges(device);
}

}  // namespace drunvald
