/*
 * Moves a content group inside a fixed view, by touch or by call. A touch takes the input focus,
 * each move shifts the content by the distance since the last one, and a frame listener meanwhile
 * averages those distances into a speed. Letting go swaps that listener for `glide`, which spends
 * the speed. Both listeners belong to `motion_`, so `stop` ends whichever is running, and a new
 * drag or scroll call begins with it.
 */
#include "engine/stage/scroll_view.h"

#include <algorithm>

#include "engine/stage/engine.h"
#include "engine/stage/shape.h"

namespace drunvald {
namespace {

/// What is left of a glide's speed after one frame, and the speed at which it stops.
constexpr double kFriction = 0.9;
constexpr double kRestingSpeed = 0.5;

}  // namespace

ScrollView::ScrollView(Group& parent, const Params& params)
    : Container(parent, params.position, params.size),
      horizontalScrollDisabled(params.horizontalScrollDisabled),
      verticalScrollDisabled(params.verticalScrollDisabled),
      background_(add<Rect>(Vec2{}, params.size, params.backgroundColor)),
      corner_(add<Group>()),
      content_(corner_.add<Group>()),
      scrollWidth_(params.scrollWidth),
      scrollHeight_(params.scrollHeight) {
    ScrollView::setSize(params.size);
    onTouch([this](const TouchEvent& touch) { return handleTouch(touch); });
    onRemove(*this, [this] { stop(); });
}

void ScrollView::setSize(Size size) {
    Container::setSize(size);
    background_.setSize(size);
    corner_.setPosition({-size.width / 2, -size.height / 2});
}

double ScrollView::scrollWidth() const {
    return scrollWidth_ ? *scrollWidth_ : content_.localBounds().xMax * content_.xScale;
}

double ScrollView::scrollHeight() const {
    return scrollHeight_ ? *scrollHeight_ : content_.localBounds().yMax * content_.yScale;
}

Vec2 ScrollView::farthestPosition() const {
    // At most 0, which keeps the clamp range in `moveBy` valid when the content is smaller than
    // the view. A view 300 wide over 1000 of content gives -700.
    return {std::min(0.0, width() - scrollWidth()), std::min(0.0, height() - scrollHeight())};
}

void ScrollView::scrollToPosition(Vec2 position, double time) {
    stop();
    if (time <= 0) return content_.setPosition(position);
    content_.transitionTo({.time = time, .x = position.x, .y = position.y, .easing = Easing::OutExpo});
}

bool ScrollView::takeFocus(const TouchEvent& touch) {
    stop();
    grip_ = contentToLocal(touch.position);
    engine().input.setFocus(*this, touch.id);
    // Each frame halves the old speed and adds half the new movement: a steady 10 units a frame
    // gives 5, 7.5, 8.75. While the finger rests the speed dies away, so lifting it after a pause
    // hardly glides.
    engine().enterFrame.add(motion_, [this] { velocity_ = (velocity_ + std::exchange(movedThisFrame_, {})) / 2; });
    return true;
}

bool ScrollView::handleTouch(const TouchEvent& touch) {
    if (touch.phase == TouchPhase::Began) return takeFocus(touch);
    if (engine().input.focus(touch.id) != this) return false;

    if (touch.phase == TouchPhase::Moved) {
        const Vec2 point = contentToLocal(touch.position);
        const Vec2 offset = point - std::exchange(grip_, point);
        movedThisFrame_ = movedThisFrame_ + offset;
        moveBy(offset);
    } else {
        // Not `stop`, which would also clear the speed that the glide needs.
        motion_.cancelAll();
        engine().enterFrame.add(motion_, [this] { glide(); });
    }
    return true;
}

void ScrollView::moveBy(Vec2 offset) {
    const Vec2 before = content_.position();
    const Vec2 farthest = farthestPosition();
    if (!horizontalScrollDisabled) content_.x = std::clamp(before.x + offset.x, farthest.x, 0.0);
    if (!verticalScrollDisabled) content_.y = std::clamp(before.y + offset.y, farthest.y, 0.0);
    if (content_.position() != before) moved();
}

void ScrollView::stop() {
    motion_.cancelAll();
    content_.cancelTransitions();
    velocity_ = movedThisFrame_ = {};
}

void ScrollView::glide() {
    velocity_ = velocity_ * kFriction;
    // From a speed of 10 the content moves 9, then 8.1 and so on, and rests in the 29th frame,
    // about 85 units further on if no edge holds it.
    if (velocity_.length() < kRestingSpeed) return stop();
    moveBy(velocity_);
}

}  // namespace drunvald
