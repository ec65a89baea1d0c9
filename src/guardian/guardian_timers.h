#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/time/timers.h"

namespace drunvald {

/// Named one-shot timers of the guardian (blows, drops, the effects of its abilities), which the battle pauses and
/// resumes with itself. Timers of one name run side by side: a second drop of the same item keeps a picture of its
/// own, and a swing quicker than its blow does not call off the blow before it. A timer started during a pause waits
/// for the resume, and a second pause keeps what the first one paused.
class GuardianTimers {
public:
    GuardianTimers(Timers& timers, const Mortal& owner) : timers_(timers), owner_(owner) {}
    GuardianTimers(const GuardianTimers&) = delete;
    GuardianTimers& operator=(const GuardianTimers&) = delete;

    /// The delay is in milliseconds of real time.
    void start(std::string name, double delay, std::function<void()> callback);
    /// Pending timers of the name.
    std::size_t count(std::string_view name) const;
    /// Every pending timer.
    std::size_t size() const;
    void pause();
    void resume();
    /// Drops every pending timer.
    void cancelAll();

private:
    struct Entry {
        std::string name;
        Timer timer;
    };

    void dropFired();

    Timers& timers_;
    const Mortal& owner_;
    std::map<std::uint64_t, Entry> pending_;
    std::uint64_t nextId_ = 0;
    bool paused_ = false;
};

}  // namespace drunvald
