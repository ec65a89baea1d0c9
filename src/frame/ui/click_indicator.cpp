/*
 * Shows the marker for one short pulse and hides it when the pulse completes. The player's setting
 * is read at each tap or hold, so a change needs no notice here.
 */
#include "frame/ui/click_indicator.h"

#include "engine/stage/image.h"

namespace drunvald {
namespace {

/// Of the screen's height.
constexpr double kMarkerSize = 0.1;
constexpr double kHalfSwing = 250;
constexpr int kHalfSwings = 2;

}  // namespace

ClickIndicator::ClickIndicator(Group& parent, Frame& frame) : Group(parent), frame_(frame) {
    add<Image>("images/icons/click.png", square(kMarkerSize * frame.screen.height()));
    isVisible = false;
}

bool ClickIndicator::isWanted() const {
    return frame_.state.databox["isDisplayCursorOn"].isSet();
}

void ClickIndicator::click(Group& parent, Vec2 position, double zoom) {
    if (!isWanted()) return;
    pulse_.stop();
    parent.insert(*this);
    setPosition(position);
    isVisible = true;
    // Cancels the layer's zoom: at zoom 2 the marker gets scale 0.5. A zoom of zero or less counts
    // as 1.
    setScale(1 / (zoom > 0 ? zoom : 1));
    startPulse();
}

void ClickIndicator::extendClickDuration() {
    if (!isWanted()) return;
    // A running pulse only has its count refilled, so it goes on without a jump; otherwise the
    // marker starts again where it last was.
    if (isVisible && pulse_.isRunning() && pulse_.count().value_or(0) > 0) return pulse_.setCount(kHalfSwings);
    isVisible = true;
    startPulse();
}

void ClickIndicator::hide() {
    isVisible = false;
    pulse_.stop();
}

void ClickIndicator::startPulse() {
    pulse_.start(*this, {.time = kHalfSwing, .count = kHalfSwings, .onComplete = [this] { hide(); }});
}

}  // namespace drunvald
