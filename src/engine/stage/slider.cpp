/*
 * Draws a horizontal slider from five sheet frames and turns touches into a whole value from 0 to
 * 100. Touches and callers both go through `setValue`, which clamps the value and lays out the
 * fill and the handle; only touches report through the callbacks.
 */
#include "engine/stage/slider.h"

#include <algorithm>

#include "engine/core/numbers.h"
#include "engine/stage/engine.h"

namespace drunvald {
namespace {

enum SliderFrame { LeftEnd = 1, Middle, RightEnd, Fill, Handle };
constexpr int kMaxValue = 100;

}  // namespace

Slider::Slider(Group& parent, Params params) : Group(parent, params.position), params_(std::move(params)) {
    const auto [width, height] = params_.size;
    // The handle's centre travels the width less one height, which leaves half a handle at each
    // end: 220 by 20 gives 200, from -100 to 100. It is at least 1, since `handleTouch` divides by
    // it.
    travel_ = std::max(1.0, width - height);
    const Size end{height / 2, height};
    const double endX = (travel_ + end.width) / 2;

    add<Image>(params_.sheet, LeftEnd, end, Vec2{-endX, 0});
    add<Image>(params_.sheet, Middle, Size{travel_, height});
    add<Image>(params_.sheet, RightEnd, end, Vec2{endX, 0});
    fill_ = &add<Image>(params_.sheet, Fill, Size{travel_, height}, Vec2{-travel_ / 2, 0});
    fill_->anchorX = 0;
    handle_ = &add<Image>(params_.sheet, Handle, square(height));

    setValue(params_.value);
    onTouch([this](const TouchEvent& touch) { return handleTouch(touch); });
}

void Slider::setValue(int value) {
    value_ = std::clamp(value, 0, kMaxValue);
    fill_->setWidth(travel_ * value_ / kMaxValue);
    handle_->x = fill_->x + fill_->width();
}

bool Slider::handleTouch(const TouchEvent& touch) {
    if (touch.phase == TouchPhase::Began) engine().input.setFocus(*this, touch.id);
    if (engine().input.focus(touch.id) != this) return false;

    if (touch.phase == TouchPhase::Began || touch.phase == TouchPhase::Moved) {
        const int before = value_;
        setValue(roundToInt((contentToLocal(touch.position).x / travel_ + 0.5) * kMaxValue));
        // Compared after rounding and clamping, so a drag past an end or within one step reports
        // nothing.
        if (value_ != before && params_.onChange) params_.onChange(value_);
    } else if (params_.onRelease) {
        params_.onRelease(value_);
    }
    return true;
}

}  // namespace drunvald
