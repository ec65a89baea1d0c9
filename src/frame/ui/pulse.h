#pragma once

#include "engine/stage/display_object.h"

namespace drunvald {

/// Draws the eye to an object by letting it grow and shrink. Whoever may stop the pulse keeps this; it ends with
/// either.
class Pulse {
public:
    struct Params {
        /// Of one half-swing, in milliseconds.
        double time = 250;
        /// Half-swings; endless without.
        std::optional<int> count;
        /// Below 1, the object shrinks first.
        double factor = 1.2;
        std::function<void()> onComplete;
    };

    /// Stops the pulse that is running, if any, so that the scales never drift. A counted pulse ends at the start
    /// scales, even when its count was changed in the middle of a grow.
    void start(DisplayObject& target, Params params);
    /// Gives the object its scales back.
    void stop();
    /// How many half-swings follow the current one; none for an endless pulse.
    std::optional<int> count() const { return params_.count; }
    /// Sets how many half-swings follow the current one.
    void setCount(int count) { params_.count = count; }
    bool isRunning() const { return static_cast<bool>(target_); }

private:
    void swing(bool isOutward);

    Ref<DisplayObject> target_;
    Params params_;
    Vec2 startScale_;
    Lifetime swings_;
};

}  // namespace drunvald
