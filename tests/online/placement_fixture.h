#pragma once

#include <gtest/gtest.h>

#include "online/account_services.h"
#include "tests/fakes/fake_system.h"

namespace drunvald {

using Lines = std::vector<std::string>;

struct NotingScreen final : RequestScreen {
    bool isWaiting = false;
    Lines shown;
    std::function<void()> lastOk;

    void showWaitPopup() override { isWaiting = true; }
    void hideWaitPopup() override { isWaiting = false; }
    void alert(const std::string& text, std::function<void()> onOk) override {
        shown.push_back(text);
        lastOk = std::move(onOk);
    }
    void confirm(const std::string& text, std::function<void()> onOk) override {
        shown.push_back(text);
        lastOk = std::move(onOk);
    }
    void goToLogin() override {}
    void onPushedEvent(const PushedEvent&) override {}
};

/// One account's online services over the fake network, with the session "ann|4f".
struct PlacementTest : testing::Test {
    PlacementTest() { state.globalData.sconString = "ann|4f"; }

    void wait(double ms) {
        for (const double end = clock.now() + ms; clock.now() < end;) {
            clock.advance();
            timers.fireDue();
        }
    }
    void answer(const std::string& text) {
        fake.http.answer(text);
        fake.system.poll();
    }
    const HttpRequest& last() const { return fake.http.requests.back(); }
    Value slot(int tab, int number) { return state.localStorage.bagTab(tab)[fmt::format("bS{}", number)]; }

    FakeSystem fake;
    GameState state{fake.system};
    Clock clock;
    Timers timers{clock};
    NotingScreen screen;
    Requests requests{state, timers, [this] { return &screen; }};
    AccountServices account{state, requests, clock};
};

}  // namespace drunvald
