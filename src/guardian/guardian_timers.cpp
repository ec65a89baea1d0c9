/*
 * Keeps a handle for each running timer under an id of its own, so that equal names can coexist
 * and the whole set can be paused, resumed or cancelled together. A timer removes its own entry
 * when it fires, and dropFired() clears out those that ended in another way.
 */
#include "guardian/guardian_timers.h"

#include <algorithm>

namespace drunvald {

void GuardianTimers::start(std::string name, double delay, std::function<void()> callback) {
    dropFired();
    const std::uint64_t id = nextId_++;
    Timer timer = timers_.after(owner_, delay, [this, id, callback = std::move(callback)] {
        // Erased before the callback runs, so that count() called from inside it no longer
        // includes this timer.
        pending_.erase(id);
        callback();
    });
    if (paused_) timer.pause();
    pending_.emplace(id, Entry{.name = std::move(name), .timer = timer});
}

std::size_t GuardianTimers::count(std::string_view name) const {
    return static_cast<std::size_t>(std::ranges::count_if(
        pending_, [name](const auto& entry) { return entry.second.name == name && entry.second.timer.isPending(); }));
}

std::size_t GuardianTimers::size() const {
    return static_cast<std::size_t>(
        std::ranges::count_if(pending_, [](const auto& entry) { return entry.second.timer.isPending(); }));
}

void GuardianTimers::pause() {
    paused_ = true;
    dropFired();
    // A timer that an earlier pause holds keeps its time: pausing it again must not lose it.
    for (auto& [id, entry] : pending_) entry.timer.pause();
}

void GuardianTimers::resume() {
    paused_ = false;
    for (auto& [id, entry] : pending_) entry.timer.resume();
}

void GuardianTimers::cancelAll() {
    for (auto& [id, entry] : pending_) entry.timer.cancel();
    // The pause flag stays as it is, so a timer started after this during a pause still waits for
    // resume().
    pending_.clear();
}

void GuardianTimers::dropFired() {
    std::erase_if(pending_, [](const auto& entry) { return !entry.second.timer.isPending(); });
}

}  // namespace drunvald
