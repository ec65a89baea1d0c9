/*
 * Turns wheel events into content moves of a fixed step, held between the start and a little past
 * the end. The wheel moves the content vertically, and sideways only when vertical scrolling is
 * disabled.
 */
#include "frame/ui/wheel_scroll_view.h"

#include <algorithm>

#include "engine/stage/engine.h"

namespace drunvald {
namespace {

constexpr double kWheelStep = 50;
/// The wheel goes a little past the end, so that the last row stands clear of the edge.
constexpr double kViewShareAtEnd = 0.95;

double limited(double position, double contentLength, double viewLength) {
    // A view of 400 with content of 1000 ends at 380 - 1000 = -620. Content of 300 gives 80, which
    // min lowers to 0, so it stays put and clamp's bounds keep their order.
    const double end = std::min(0.0, kViewShareAtEnd * viewLength - contentLength);
    return std::clamp(position, end, 0.0);
}

}  // namespace

WheelScrollView::WheelScrollView(Group& parent, const Params& params) : ScrollView(parent, params) {
    const Platform platform = engine().system.platform;
    if (platform != Platform::Win && platform != Platform::Android) return;
    onMouse([this](const MouseEvent& mouse) { return handleWheel(mouse); });
}

bool WheelScrollView::handleWheel(const MouseEvent& mouse) {
    if (mouse.scrollY == 0) return false;
    const double step = mouse.scrollY > 0 ? -kWheelStep : kWheelStep;
    const Vec2 from = contentPosition();
    if (!verticalScrollDisabled) {
        scrollToPosition({from.x, limited(from.y + step, scrollHeight(), height())});
        if (onScroll) onScroll(contentPosition());
        // The event counts as handled even when the content already stands at its end and does not
        // move.
        return true;
    }
    if (horizontalScrollDisabled) return false;
    scrollToPosition({limited(from.x + step, scrollWidth(), width()), from.y});
    return true;
}

}  // namespace drunvald
