/*
 * Swings an object's scale between its starting value and a multiple of it, where the end of each
 * swing starts the opposite one until the count runs out or `stop` is called.
 */
#include "frame/ui/pulse.h"

#include "engine/stage/engine.h"

namespace drunvald {

void Pulse::start(DisplayObject& target, Params params) {
    // Puts back the scale of a pulse still running, so that `startScale_` is not taken from the
    // middle of a swing.
    stop();
    target_ = target;
    params_ = std::move(params);
    startScale_ = {target.xScale, target.yScale};
    swing(true);
}

void Pulse::stop() {
    swings_.cancelAll();
    if (target_) target_->xScale = startScale_.x, target_->yScale = startScale_.y;
    target_ = nullptr;
}

void Pulse::swing(bool isOutward) {
    if (!target_) return;
    // Counts single swings, so 2 is once out and back; without a count it goes on until stopped.
    if (params_.count && (*params_.count)-- <= 0) {
        target_->xScale = startScale_.x, target_->yScale = startScale_.y;
        target_ = nullptr;
        // Moved out first, since the callback may call `start`, which replaces `params_`.
        if (const auto onComplete = std::move(params_.onComplete)) onComplete();
        return;
    }
    const Vec2 from{target_->xScale, target_->yScale};
    const Vec2 to = isOutward ? startScale_ * params_.factor : startScale_;
    const auto step = [target = target_, from, to](double progress) {
        const Vec2 scale = from + (to - from) * progress;
        if (target) target->xScale = scale.x, target->yScale = scale.y;
    };
    target_->engine().transitions.run(
        swings_, {.time = params_.time, .onStep = step, .onComplete = [this, isOutward] { swing(!isOutward); }});
}

}  // namespace drunvald
