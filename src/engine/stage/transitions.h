#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"

namespace drunvald {

class DisplayObject;

enum class Easing { Linear, OutExpo, InOutExpo };

inline constexpr int kEndless = 0;

/// Where a transition leads and how. Start values are read when the delay is over; times are in milliseconds.
struct TransitionParams {
    double time = 500;
    double delay = 0;
    std::optional<double> x, y, xScale, yScale, rotation, alpha, exposure;
    Easing easing = Easing::Linear;
    /// How often it runs from the same start values, or `kEndless`.
    int iterations = 1;
    /// Transitions that share a tag are paused, resumed and cancelled together. The text is not copied.
    std::string_view tag;
    std::function<void()> onStart;
    /// Called on every step with the eased progress from 0 to 1, to move what has no field above.
    std::function<void(double)> onStep;
    /// A transition started from here takes over what is left of the frame, so that a chain of legs keeps its pace.
    std::function<void()> onComplete;
    std::function<void()> onCancel, onPause, onResume;
};

/// A handle to a transition. It need not be kept, and using one that is empty or has run out is harmless.
class Transition {
public:
    Transition() = default;

    /// Whether it has yet to complete; a paused one has.
    bool isPending() const;
    void cancel();
    void pause();
    void resume();

private:
    friend class Transitions;
    struct State;

    explicit Transition(State& state);
    State* pending() const;

    Ref<Mortal> state_;
};

/// Moves values smoothly over time. A transition ends without a callback when its target or owner is gone.
class Transitions {
public:
    Transitions();
    ~Transitions();

    Transition to(DisplayObject& target, TransitionParams params);
    /// For what is no display object: `onStep` does the moving.
    Transition run(const Mortal& owner, TransitionParams params);

    /// These reach the transitions that exist now, waiting ones included, and none that is started later.
    void cancel(const Mortal& target);
    void pause(const Mortal& target);
    void resume(const Mortal& target);
    void cancel(std::string_view tag);
    void pause(std::string_view tag);
    void resume(std::string_view tag);
    void cancelAll();

    void advance(double time);
    int pendingCount() const;

private:
    template <class Predicate>
    void forEach(Predicate matches, void (Transition::*action)());
    void step(Transition::State& state);

    std::vector<std::unique_ptr<Transition::State>> states_;
    double leftover_ = 0;
};

}  // namespace drunvald
