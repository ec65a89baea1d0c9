#pragma once

#include <gtest/gtest.h>

#include "online/account_services.h"
#include "tests/support/fake_network_test.h"

namespace drunvald {

using Lines = std::vector<std::string>;

/// The scene on which requests are booked: what it would show the player, and the OK of its last alert.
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
    /// Noted among the alerts, with its first argument, in the order that the player would meet them.
    void onPushedEvent(const PushedEvent& event) override { shown.push_back(event.word + " " + event.arguments.at(0)); }
};

/// The items, talents and town as the syncs reach them; it only notes what it was asked.
struct RecordingMirror final : AccountMirror {
    Lines calls;

    void updateTalentsBySummary(StorageBox&, const Value&) override { calls.emplace_back("talents"); }
    void rebuildTown(const Value::Array&) override { calls.emplace_back("town"); }
    void fetchLookupTable() override { calls.emplace_back("fetch"); }
    void updateLookUpTable() override { calls.emplace_back("upload"); }
    void displayLeaderboard() override { calls.emplace_back("board"); }
    void useDefaultTables() override { calls.emplace_back("defaults"); }
};

/// One account's online services over the fake network, with the session "ann|4f".
struct PlacementTest : FakeNetworkTest {
    Value slot(int tab, int number) { return state.localStorage.bagTab(tab)[fmt::format("bS{}", number)]; }

    NotingScreen screen;
    Requests requests{state, timers, [this] { return &screen; }};
    AccountServices account{state, requests, clock};
};

}  // namespace drunvald
