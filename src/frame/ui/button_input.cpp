/*
 * Turns touches and mouse positions into presses, releases and hovers. A press is set when a touch
 * begins, must survive the moves, and only then leads to `release` when the touch ends. The hit
 * tests measure the normal look, even while another picture is shown in its place.
 */
#include "frame/ui/button.h"

namespace drunvald {
namespace {

constexpr double kPressMargin = 2;
constexpr double kHoldMargin = 4;
constexpr double kHoverMargin = 5;
constexpr double kDragDistance = 10;

}  // namespace

Vec2 Button::margins(Vec2 point) const {
    const Bounds area = defaultButton_->contentBounds();
    const Vec2 offset = point - area.centre();
    // Negative outside. In a look of 100 by 50, a point 30 to the right of the centre gives 50 -
    // 30 - 1 = 19 across and 25 - 0 - 1 = 24 down.
    return {area.width() / 2 - std::abs(offset.x) - 1, area.height() / 2 - std::abs(offset.y) - 1};
}

bool Button::isInsideBy(Vec2 point, double margin) const {
    const Vec2 inside = margins(point);
    return inside.x >= margin && inside.y >= margin;
}

bool Button::handleTouch(const TouchEvent& touch) {
    switch (touch.phase) {
        case TouchPhase::Began:
            if (!isInsideBy(touch.position, kPressMargin)) return false;
            // A disabled button still claims the touch, but without a press its end does nothing.
            if (!isEnabled_ && !params_.alwaysPressable) return true;
            setPressed(true);
            if (params_.onPress) params_.onPress();
            return true;
        case TouchPhase::Moved: return handleMove(touch);
        case TouchPhase::Ended:
            if (isPressed_) release();
            return true;
        case TouchPhase::Cancelled: setPressed(false); return true;
    }
    return true;
}

bool Button::handleMove(const TouchEvent& touch) {
    // With `onMoved` the moves belong to the callback, and no drag ends the press.
    if (params_.onMoved) {
        params_.onMoved(touch);
        return true;
    }
    const Vec2 moved{std::abs(touch.position.x - touch.start.x), std::abs(touch.position.y - touch.start.y)};
    const Vec2 inside = margins(touch.position);
    const double distance = params_.dragDistance.value_or(kDragDistance);
    // A touch that has moved 4 across and is 3 from the edge counts as a drag, though it is well
    // short of 10.
    const bool nearsEdge = !params_.dragDistance && (inside.x < moved.x || inside.y < moved.y);
    const bool isDrag = moved.x > distance || moved.y > distance || nearsEdge;
    if (!isDrag && isInsideBy(touch.position, kHoldMargin)) return true;

    // The press is dropped before the touch is handed on, so its end cannot release the button.
    setPressed(false);
    if (!parent()->takeFocus(touch)) engine().input.releaseFocus(touch.id);
    return false;
}

void Button::setPressed(bool pressed) {
    if (std::exchange(isPressed_, pressed) != pressed) showState();
}

void Button::release() {
    setPressed(false);
    // A disabled button gets here when `alwaysPressable` let the press begin, or when it was
    // disabled during the press.
    if (!isEnabled_) {
        if (params_.onBlockedRelease) params_.onBlockedRelease();
        return;
    }
    if (params_.onRelease) frame_.state.sounds.play("tap");
    trigger();
    if (!params_.infoText.empty()) showInfoBox({});
}

void Button::trigger() {
    if (params_.onRelease) params_.onRelease();
}

void Button::beginHover(Vec2 pointer) {
    if (isHovered_ || !isEnabled_ || isPressed_ || isToggled_ || !params_.onRelease) return;
    if (!isInsideBy(pointer, kHoverMargin)) return;
    isHovered_ = true;
    showState();
    // No event tells that the pointer has left, so a hovered button looks for itself.
    frame_.eachframe.add(*this, [this] { endHoverIfLeft(); });
    if (!params_.tooltip.empty()) frame_.showToolTip(params_.tooltip, pointer);
    if (params_.onHover) params_.onHover();
}

void Button::endHoverIfLeft() {
    const auto pointer = engine().input.mousePosition();
    // Hovering begins 5 inside the edge but ends only at 0, so a pointer that rests near the edge
    // does not make it flicker.
    if (isEnabled_ && !isPressed_ && pointer && isInsideBy(*pointer, 0)) return;
    isHovered_ = false;
    frame_.eachframe.remove(*this);
    showState();
}

}  // namespace drunvald
