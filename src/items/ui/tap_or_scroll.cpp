/*
 * Sorts a touch into a tap or a scroll by passing its focus on. The target takes the focus when
 * the touch begins, a drag offers it to the parent and drops it if none takes it, and the callback
 * runs only if the target still holds it at the end.
 */
#include "items/ui/tap_or_scroll.h"

#include <cmath>

#include "engine/stage/engine.h"
#include "engine/stage/group.h"

namespace drunvald {
namespace {

constexpr double kDragThreshold = 20;

bool isDrag(const TouchEvent& touch) {
    // Each axis is measured alone and strictly: 20 across and 20 down is still a tap, 21 across is
    // a drag.
    return std::abs(touch.position.x - touch.start.x) > kDragThreshold ||
           std::abs(touch.position.y - touch.start.y) > kDragThreshold;
}

}  // namespace

void tapOrScroll(DisplayObject& target, std::function<void()> onTap) {
    // The handler keeps a reference, so `target` must still exist whenever it runs.
    target.onTouch([&target, onTap = std::move(onTap)](const TouchEvent& touch) {
        Input& input = target.engine().input;
        switch (touch.phase) {
            case TouchPhase::Began: input.setFocus(target, touch.id); return true;
            case TouchPhase::Moved:
                if (input.focus(touch.id) != &target || !isDrag(touch)) return true;
                if (!target.parent() || !target.parent()->takeFocus(touch)) input.releaseFocus(touch.id);
                return true;
            case TouchPhase::Ended:
                if (input.focus(touch.id) != &target) return false;
                input.releaseFocus(touch.id);
                onTap();
                return true;
            case TouchPhase::Cancelled: input.releaseFocus(touch.id); return true;
        }
        return true;
    });
}

}  // namespace drunvald
