/*
 * Runs callbacks against a frame clock: Timers owns the states, and the Timer handles only refer
 * to them. fireDue drops dead states, then collects, sorts and calls the due ones. A callback may
 * add or cancel timers, since states are held by pointer and erased only at the start of fireDue,
 * which it must therefore not call itself.
 */
#include "engine/time/timers.h"

#include <algorithm>
#include <utility>

namespace drunvald {

bool Timer::isPending() const {
    return state_ && state_->isLive();
}

double Timer::timeLeft() const {
    if (!isPending()) return 0;
    return state_->leftWhilePaused.value_or(std::max(0.0, state_->due - state_->clock->now()));
}

void Timer::cancel() {
    if (state_) state_->endLife();
}

double Timer::pause() {
    // A second pause keeps the first remainder, since timeLeft then returns the frozen value.
    if (isPending()) state_->leftWhilePaused = timeLeft();
    return timeLeft();
}

void Timer::resume() {
    if (!isPending()) return;
    // Must come before the reset, because timeLeft still reads the frozen remainder here.
    state_->due = state_->clock->now() + timeLeft();
    state_->leftWhilePaused.reset();
}

Timer Timers::after(const Mortal& owner, double delay, std::function<void()> callback) {
    Timer::State& timer = *timers_.emplace_back(std::make_unique<Timer::State>());
    timer.clock = &clock_;
    timer.owner = owner;
    timer.callback = std::move(callback);
    timer.due = clock_.now() + std::max(0.0, delay);
    return Timer(timer);
}

Timer Timers::every(const Mortal& owner, double interval, std::function<void()> callback) {
    Timer timer = after(owner, interval, std::move(callback));
    timer.state_->interval = interval;
    return timer;
}

void Timers::fireDue() {
    const double now = clock_.now();
    const auto isDue = [now](const Timer::State& timer) {
        return timer.isLive() && !timer.leftWhilePaused && timer.due <= now + kTimeTolerance;
    };

    std::erase_if(timers_, [](const auto& timer) { return !timer->isLive(); });
    due_.clear();
    for (std::size_t index = 0; index < timers_.size(); ++index) {
        if (isDue(*timers_[index])) due_.push_back(index);
    }
    // The index breaks ties: timers with equal due times fire in the order they were made.
    std::ranges::sort(due_, {}, [this](std::size_t index) { return std::pair(timers_[index]->due, index); });

    for (const std::size_t index : due_) {
        Timer::State& timer = *timers_[index];
        if (!isDue(timer)) continue;  // An earlier callback has stopped it.
        // An interval of 50 begun at 0 fires at 66.7 and is next due at 100, not 116.7. After a
        // long gap the due time is raised to now, so missed rounds shrink to one extra call.
        if (timer.interval) {
            // Counted from the due time, so that an interval that is no whole number of frames keeps its rate.
            timer.due = std::max(timer.due + *timer.interval, now);
        } else {
            // Ended before the call, so a one-shot timer is no longer pending inside its own
            // callback.
            timer.endLife();
        }
        timer.callback();
    }
}

int Timers::pendingCount() const {
    return static_cast<int>(std::ranges::count_if(timers_, [](const auto& timer) { return timer->isLive(); }));
}

}  // namespace drunvald
