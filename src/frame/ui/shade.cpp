#include "frame/ui/shade.h"

namespace drunvald {
namespace {

constexpr double kFadeTime = 200;

}  // namespace

Shade::Shade(Group& parent, Screen& screen, Params params)
    : Rect(parent, {}, {}, kBlack), onTap_(std::move(params.onTap)), popup_(params.popup) {
    coverScreen(screen, params.sizeFactor);
    screen.relayout.add(*this, [this, &screen, factor = params.sizeFactor] { coverScreen(screen, factor); });

    alpha = 0;
    isHitTestable = true;
    transitionTo({.time = kFadeTime, .alpha = params.alpha});

    onMouse([](const MouseEvent&) { return true; });
    onTouch([this](const TouchEvent& touch) {
        if (touch.phase != TouchPhase::Ended) return true;
        touchEnd_ = touch.position;
        endGesture(touch.position);
        return true;
    });
    onTap([this](const TapEvent& tap) {
        if (std::exchange(touchEnd_, std::nullopt) != tap.position) endGesture(tap.position);
        return true;
    });
}

void Shade::hide() {
    if (std::exchange(isHiding_, true)) return;
    cancelTransitions();
    transitionTo({.time = kFadeTime, .alpha = 0, .onComplete = [this] { remove(); }});
}

void Shade::coverScreen(const Screen& screen, double sizeFactor) {
    setPosition(parent()->contentToLocal(screen.centre()));
    setSize(screen.size() * sizeFactor);
}

void Shade::endGesture(Vec2 position) {
    if (isHiding_ || !onTap_) return;
    if (popup_ && popup_->contentBounds().contains(position)) return;
    onTap_();
}

}  // namespace drunvald
