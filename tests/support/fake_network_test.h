#pragma once

#include <string>

#include <gtest/gtest.h>

#include "engine/time/clock.h"
#include "engine/time/timers.h"
#include "frame/state/game_state.h"
#include "tests/fakes/fake_system.h"

namespace drunvald {

/// The game's state over the fake network, signed in with the session "ann|4f", and a clock with its timers: the
/// ground of the tests that follow requests and their replies.
struct FakeNetworkTest : testing::Test {
    FakeNetworkTest() { state.globalData.sconString = "ann|4f"; }

    /// Lets the clock run for so long, firing every timer that falls due on the way.
    void wait(double ms) {
        for (const double end = clock.now() + ms; clock.now() < end;) {
            clock.advance();
            timers.fireDue();
        }
    }
    /// Answers the oldest open request.
    void answer(const std::string& text) {
        fake.http.answer(text);
        fake.system.poll();
    }
    const HttpRequest& last() const { return fake.http.requests.back(); }

    FakeSystem fake;
    GameState state{fake.system};
    Clock clock;
    Timers timers{clock};
};

}  // namespace drunvald
