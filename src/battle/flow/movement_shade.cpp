/*
 * Keeps at most one input-blocking shade over the view and runs its fades.
 */
#include "battle/flow/movement_shade.h"

namespace drunvald {

Shade& MovementShade::put() {
    remove();
    Shade& shade = view_.add<Shade>(screen_, Shade::Params{.alpha = kAlpha});
    shade_ = shade;
    return shade;
}

void MovementShade::remove() {
    if (Shade* shade = shade_.get()) shade->hide();
    shade_ = nullptr;
}

void MovementShade::stopFading() {
    if (Shade* shade = shade_.get()) {
        shade->cancelTransitions();
        shade->alpha = 0;
    }
}

void MovementShade::fadeThroughBlack(double time, std::function<void()> atBlack) {
    Shade* shade = shade_.get();
    // Without a shade there is nothing to darken, but the caller's next step must still run.
    if (!shade) {
        atBlack();
        return;
    }
    shade->cancelTransitions();
    shade->transitionTo({.time = time, .alpha = 1, .onComplete = [shade, time, atBlack = std::move(atBlack)] {
                             // The shade is not touched after `atBlack`, which may therefore
                             // replace or remove it.
                             shade->transitionTo({.time = time, .alpha = kAlpha});
                             atBlack();
                         }});
}

}  // namespace drunvald
