/*
 * Covers the screen with a black rectangle that fades in and takes mouse, touch and tap events by
 * returning true for them. Touches and taps both lead to `endGesture`, which decides whether
 * `onTap` runs. Once `hide` has set `isHiding_`, no more taps are reported, though the shade goes
 * on taking input until its fade ends and removes it.
 */
#include "frame/ui/shade.h"

#include <cmath>

namespace drunvald {
namespace {

constexpr double kFadeTime = 200;

}  // namespace

Shade::Shade(Group& parent, Screen& screen, Params params)
    : Rect(parent, {}, {}, kBlack), onTap_(std::move(params.onTap)), log_(std::move(params.log)), popup_(params.popup) {
    if (log_) log_("New Shade created");
    coverScreen(screen, params.sizeFactor);
    screen.relayout.add(*this, [this, &screen, factor = params.sizeFactor] { coverScreen(screen, factor); });

    alpha = 0;
    // The fade starts at alpha 0, and input has to be held back from then on.
    isHitTestable = true;
    transitionTo({.time = kFadeTime, .alpha = params.alpha});

    onMouse([onPointer = std::move(params.onPointer)](const MouseEvent& mouse) {
        if (onPointer) onPointer(mouse.position);
        return true;
    });
    onTouch([this](const TouchEvent& touch) {
        if (touch.phase != TouchPhase::Ended) return true;
        touchEnd_ = touch.position;
        endGesture(touch.position);
        return true;
    });
    onTap([this](const TapEvent& tap) {
        // A touch that ends at (40, 60) and a tap at (40, 60) make one call. The stored point is
        // cleared here, so a later tap at the same spot counts again, as does a tap without a
        // touch.
        if (std::exchange(touchEnd_, std::nullopt) != tap.position) endGesture(tap.position);
        return true;
    });
}

void Shade::hide() {
    if (log_) log_("Try to hide Shade");
    if (std::exchange(isHiding_, true)) return;
    // Otherwise a fade-in still under way would work on alpha against the fade-out.
    cancelTransitions();
    transitionTo({.time = kFadeTime, .alpha = 0, .onComplete = [this] {
                      if (log_) log_("Removing shade object");
                      remove();
                  }});
}

// Measured in the layer's own units, so that a shade in a zoomed or moved layer (such as a map) still covers the
// whole screen.
void Shade::coverScreen(const Screen& screen, double sizeFactor) {
    const Group& layer = *parent();
    const Vec2 topLeft = layer.contentToLocal({0, 0});
    const Vec2 bottomRight = layer.contentToLocal({screen.width(), screen.height()});
    // The shade grows from the screen's centre, so a factor of 2 reaches half a screen beyond
    // every edge. In a layer zoomed to 2, a screen 1000 wide measures 500, and the shade becomes
    // 1000 local units wide.
    setPosition(layer.contentToLocal(screen.centre()));
    setSize(Size{std::abs(bottomRight.x - topLeft.x), std::abs(bottomRight.y - topLeft.y)} * sizeFactor);
}

void Shade::endGesture(Vec2 position) {
    if (isHiding_ || !onTap_) return;
    if (popup_ && popup_->contentBounds().contains(position)) return;
    onTap_();
}

}  // namespace drunvald
