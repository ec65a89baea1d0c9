#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/ref.h"
#include "engine/time/clock.h"

namespace drunvald {

/// A handle to a timer. It need not be kept, and using one that is empty or has run out is harmless.
class Timer {
public:
    Timer() = default;

    /// Whether it will still fire; a paused timer will.
    bool isPending() const;
    double timeLeft() const;
    void cancel();
    /// Returns the milliseconds that are left.
    double pause();
    void resume();

private:
    friend class Timers;

    struct State final : Mortal {
        using Mortal::endLife;
        bool isLive() const { return exists() && owner; }

        const Clock* clock = nullptr;
        Ref<const Mortal> owner;
        std::function<void()> callback;
        double due = 0;
        std::optional<double> interval;
        std::optional<double> leftWhilePaused;
    };

    explicit Timer(State& state) : state_(state) {}

    Ref<State> state_;
};

/// Calls back after a delay in milliseconds, once or again and again, for as long as the timer's owner exists. A timer
/// fires at most once a frame and never in the frame that made it; those due in one frame fire in order of due time.
class Timers {
public:
    explicit Timers(const Clock& clock) : clock_(clock) {}

    Timer after(const Mortal& owner, double delay, std::function<void()> callback);
    Timer every(const Mortal& owner, double interval, std::function<void()> callback);

    void fireDue();
    int pendingCount() const;

private:
    const Clock& clock_;
    std::vector<std::unique_ptr<Timer::State>> timers_;
    std::vector<std::size_t> due_;
};

}  // namespace drunvald
