/*
 * Turns the keys and axes of input devices into motion, rotation and a selection among the buttons
 * of the current screen. Events are looked up by name in tables that give them a role. One device
 * is active at a time: the first to send a key or axis event keeps that place until it
 * disconnects, and other devices do not navigate meanwhile. A selection consists of a pulse, an
 * outline and the references to both button and outline; `showSelection` and
 * `deselectVisualButton` put these up and take them down together.
 */
#include "frame/ui/controller.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/stage/shape.h"
#include "frame/ui/button.h"

namespace drunvald {
namespace {

/// Touches of the action key must not cut short one of the mouse (0) or a finger.
constexpr int kControllerTouchId = 1000;
constexpr double kDeviceListDelay = 1;
constexpr double kTvDeviceListDelay = 500;

constexpr double kPulseHalfCycle = 500;
constexpr double kPulseFactor = 1.05;
constexpr double kOutlineGrowth = 1.2;
constexpr double kOutlineCornerRadius = 10;
constexpr Color kOutlineColor{0.5, 1, 0.5};
constexpr double kOutlineOpacity = 0.2;

std::map<std::string, ControlKeyRole, std::less<>> keyTable(Platform platform) {
    std::map<std::string, ControlKeyRole, std::less<>> table{
        {"left", {ControlKind::Motion, ControlAxis::X, -1}},
        {"right", {ControlKind::Motion, ControlAxis::X, 1}},
        {"up", {ControlKind::Motion, ControlAxis::Y, -1}},
        {"down", {ControlKind::Motion, ControlAxis::Y, 1}},
    };
    // The remote's touch surface also sends arrow keys; there its axes alone move the selection.
    if (platform == Platform::TvOs) table.clear();
    for (const char* name : {"button1", "buttonA", "buttonX", "space", "enter", "numPadEnter"}) {
        table.emplace(name, ControlKeyRole{.kind = ControlKind::Action});
    }
    for (const char* name : {"escape", "button2", "button9", "buttonB", "menu"}) {
        table.emplace(name, ControlKeyRole{.kind = ControlKind::Pause});
    }
    return table;
}

double along(const Button& button, ControlAxis axis) {
    return axis == ControlAxis::X ? button.x : button.y;
}

}  // namespace

std::string controllerAxisName(int axis) {
    static constexpr std::array kNames = {"leftX", "leftY", "rightX", "rightY", "leftTrigger", "rightTrigger"};
    // Axes are numbered from 1, so 1 is "leftX" and 6 is "rightTrigger". Other numbers give an
    // empty name, which has no entry in the axis table. The triggers have none either, so `axis`
    // passes over them.
    if (axis < 1 || axis > std::ssize(kNames)) return {};
    return kNames[axis - 1];
}

const std::map<std::string, ControlAxisRole, std::less<>>& Controller::axisTable() {
    static const std::map<std::string, ControlAxisRole, std::less<>> table{
        {"x", {ControlKind::Motion, ControlAxis::X}},           {"hatX", {ControlKind::Motion, ControlAxis::X}},
        {"leftX", {ControlKind::Motion, ControlAxis::X}},       {"y", {ControlKind::Motion, ControlAxis::Y}},
        {"hatY", {ControlKind::Motion, ControlAxis::Y}},        {"leftY", {ControlKind::Motion, ControlAxis::Y}},
        {"z", {ControlKind::Rotation, ControlAxis::X}},         {"rightX", {ControlKind::Rotation, ControlAxis::X}},
        {"rotationZ", {ControlKind::Rotation, ControlAxis::Y}}, {"rightY", {ControlKind::Rotation, ControlAxis::Y}},
    };
    return table;
}

// `platform_` must be set before `activate`, which chooses the key table and the delay by it.
Controller::Controller(Frame& frame) : frame_(frame), platform_(frame.state.system.platform) {
    activate();
}

Controller::~Controller() {
    // The outline lives in the button's group and would outlast the controller, along with a
    // removal callback that points back here.
    deselectVisualButton();
}

void Controller::activate() {
    keys_ = keyTable(platform_);
    Input& input = frame_.engine.input;
    input.deviceChanges.add(*this, [this](const InputDevice& device) { inputDeviceStatus(device); });
    input.axes.add(*this, [this](const AxisEvent& event) { axis(event); });
    input.keys.add(*this, [this](const KeyEvent& event) {
        key(event);
        return false;
    });
    const double delay = platform_ == Platform::TvOs ? kTvDeviceListDelay : kDeviceListDelay;
    frame_.engine.timers.after(*this, delay, [this] { getInputDevices(); });
}

void Controller::getInputDevices() {
    devices_ = frame_.engine.input.devices();
}

void Controller::setVisualButtons(std::vector<Ref<Button>> buttons) {
    // The old highlight goes first, while the references to it are still held. The new list gets a
    // selection at once only if the controller is active; otherwise it waits for the first use of
    // a device.
    deselectVisualButton();
    visualButtons_ = std::move(buttons);
    if (!visualButtons_.empty() && isActive()) selectFirstVisibleButton();
}

Button* Controller::firstVisibleButton() const {
    for (const Ref<Button>& button : visualButtons_) {
        if (button && button->isVisible) return button.get();
    }
    return nullptr;
}

void Controller::selectFirstVisibleButton() {
    if (Button* first = firstVisibleButton()) selectVisualButton(*first);
}

void Controller::selectVisualButton(std::size_t index) {
    // An index past the end, or one whose button has gone, leaves the selection as it is.
    if (index < visualButtons_.size() && visualButtons_[index]) selectVisualButton(*visualButtons_[index]);
}

void Controller::selectVisualButton(Button& button) {
    deselectVisualButton();
    activeVisualButton_ = button;
    showSelection(button);
}

// The button must have a parent, because the outline becomes its sibling.
void Controller::showSelection(Button& button) {
    // The pulse should start from the normal size, whatever scale the button had before.
    button.setScale(1);
    activeVisualButtonTransition_.start(button, {.time = kPulseHalfCycle, .factor = kPulseFactor});

    Group& parent = *button.parent();
    const Size size = button.size();
    Shape* outline = nullptr;
    if (button.isRound()) {
        // A round button 50 wide gets a circle of radius 1.2 * 50 / 2 = 30; a square one of that
        // size gets a rectangle of 60 by 60.
        outline = &parent.add<Circle>(button.position(), kOutlineGrowth * size.width / 2, kOutlineColor);
    } else {
        auto& rect = parent.add<Rect>(button.position(), size * kOutlineGrowth, kOutlineColor);
        rect.cornerRadius = kOutlineCornerRadius;
        outline = &rect;
    }
    outline->alpha = kOutlineOpacity;
    parent.insertBelow(*outline, button);
    // As a sibling, the outline does not move with the button and has to follow it each frame. The
    // button is held as a `Ref` because it may go first.
    frame_.eachframe.add(*outline, [outline, target = Ref<Button>(button)] {
        if (target) outline->setPosition(target->position());
    });
    // The highlight must not stay behind on a screen whose button has gone.
    button.onRemove(*outline, [this] { deselectVisualButton(); });
    activeVisualButtonOutline_ = *outline;
}

// May be called with nothing selected, so both references are checked. The pulse stops before the
// scale is reset, or it could change the scale again afterwards.
void Controller::deselectVisualButton() {
    activeVisualButtonTransition_.stop();
    if (activeVisualButtonOutline_) activeVisualButtonOutline_->remove();
    if (activeVisualButton_) activeVisualButton_->setScale(1);
    activeVisualButtonOutline_ = nullptr;
    activeVisualButton_ = nullptr;
}

// The nearest visible button on the side of `step` along the axis wins, however far it lies to the
// other side; the straight distance only settles exact ties. From (0, 0) to the right, (50, 300)
// beats (60, 0) but loses to (50, 10). With no button on that side the selection stays.
void Controller::selectNextVisualButton(ControlAxis axis, int step) {
    Button* from = activeVisualButton_.get();
    if (!from) return;
    Button* best = nullptr;
    double bestAxisDistance = std::numeric_limits<double>::infinity();
    double bestDistance = bestAxisDistance;
    for (const Ref<Button>& candidate : visualButtons_) {
        if (!candidate || candidate.get() == from || !candidate->isVisible) continue;
        const double offset = along(*candidate, axis) - along(*from, axis);
        if (offset * step <= 0) continue;
        const double axisDistance = std::abs(offset);
        const double straight = distance(candidate->position(), from->position());
        if (axisDistance < bestAxisDistance || (axisDistance == bestAxisDistance && straight < bestDistance)) {
            best = candidate.get();
            bestAxisDistance = axisDistance;
            bestDistance = straight;
        }
    }
    if (best) selectVisualButton(*best);
}

void Controller::processMotion(ControlAxis axis, double value) {
    // Only a full deflection moves the selection. A stick at 0.7 reaches `onMotion` alone.
    if (!visualButtons_.empty() && (value == 1 || value == -1)) selectNextVisualButton(axis, static_cast<int>(value));
    if (onMotion) onMotion(axis, value);
}

void Controller::processRotation(ControlAxis axis, double value) {
    if (onRotation) onRotation(axis, value);
}

void Controller::checkActiveDevice(const std::optional<InputDevice>& device) {
    // Every type that the engine tells apart can navigate.
    if (!device || activeDevice_) return;
    activeDevice_ = device;
    if (!visualButtons_.empty() && !activeVisualButton_) selectFirstVisibleButton();
}

void Controller::inputDeviceStatus(const InputDevice& device) {
    // Only the loss of the active device matters here. The next device to send a key or axis event
    // can then take its place.
    if (!activeDevice_ || activeDevice_->id != device.id || device.isConnected) return;
    activeDevice_.reset();
    deselectVisualButton();
}

void Controller::axis(const AxisEvent& event) {
    const auto found = axisTable().find(controllerAxisName(event.axis));
    // Comes before the test below, so that the first event of a newly adopted device already
    // counts. An axis without a role can make its device active too.
    checkActiveDevice(event.device);
    const bool isFromActive = event.device && activeDevice_ && event.device->id == activeDevice_->id;
    if (!isFromActive || found == axisTable().end()) return;
    // A value slightly out of range, such as 1.02, becomes exactly 1, which `processMotion` needs
    // to see a full deflection.
    const double value = std::clamp(event.normalizedValue, -1.0, 1.0);
    if (found->second.kind == ControlKind::Motion) {
        processMotion(found->second.axis, value);
    } else {
        processRotation(found->second.axis, value);
    }
}

void Controller::key(const KeyEvent& event) {
    // Any phase of a key can make its device active, even the release that is dropped on the next
    // line.
    if (event.device && !activeDevice_) activeDevice_ = event.device;
    if (event.phase != KeyPhase::Down) return;
    // Events that name no device count as active, so such keys navigate without ever taking the
    // place of the active device.
    const bool isFromActive = !event.device || (activeDevice_ && event.device->id == activeDevice_->id);
    const auto found = keys_.find(event.keyName);
    const std::optional<ControlKind> kind = found == keys_.end() ? std::nullopt : std::optional(found->second.kind);
    if (isFromActive && kind == ControlKind::Action) pressSelectedButton();
    if (isFromActive && kind == ControlKind::Motion) {
        // With nothing selected, the first visible button is selected and the same key press then
        // moves on from it, if another button lies that way.
        if (!visualButtons_.empty() && !activeVisualButton_) selectFirstVisibleButton();
        processMotion(found->second.axis, found->second.step);
    }
    // Hears every key that goes down, also from other devices and with names outside the table,
    // for which `kind` is empty. It runs last, after the selection has moved or the button was
    // pressed.
    if (onKey) onKey(event.keyName, kind);
}

void Controller::pressSelectedButton() {
    Button* button = activeVisualButton_.get();
    // A button without a parent is no longer on the stage and has no place to touch.
    if (!button || !button->parent()) return;
    // Through the real dispatch, so that whatever lies over the button takes the touch as it would a finger's.
    const Vec2 position = button->localToContent({});
    Input& input = frame_.engine.input;
    input.sendTouch(TouchPhase::Began, position, kControllerTouchId);
    // Uses the point worked out before the press, because the press's callbacks may have removed
    // the button. Same point and same id, so no drag can come between.
    input.sendTouch(TouchPhase::Ended, position, kControllerTouchId);
}

}  // namespace drunvald
