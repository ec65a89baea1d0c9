/*
 * Gives the town tests a shared stage: fakes for the screen, the account mirror and the town
 * scene, and a fixture that wires the real TownRequests to them over a fake network. Requests show
 * their messages on TownScreen, replies reach the NotingHost that a test passes in, and uploads
 * are counted. Tests then compare these notes with the stored state.
 */
#pragma once

#include <gtest/gtest.h>

#include "engine/core/numbers.h"
#include "tests/support/fake_network_test.h"
#include "town/town_requests.h"

namespace drunvald {

using Lines = std::vector<std::string>;

struct TownScreen final : RequestScreen {
    Lines shown;
    std::function<void()> lastOk;

    void showWaitPopup() override {}
    void hideWaitPopup() override {}
    // The callback is kept and not run, so a test decides when the player presses OK.
    void alert(const std::string& text, std::function<void()> onOk) override {
        shown.push_back(text);
        lastOk = std::move(onOk);
    }
    // The callback is dropped: a confirmation is noted but never accepted here.
    void confirm(const std::string& text, std::function<void()>) override { shown.push_back(text); }
    void goToLogin() override {}
    void onPushedEvent(const PushedEvent&) override {}
};

struct UploadCounter final : AccountMirror {
    int uploads = 0;
    int fetches = 0;
    void updateTalentsBySummary(StorageBox&, const Value&) override {}
    void rebuildTown(const Value::Array&) override {}
    void fetchLookupTable() override { ++fetches; }
    void updateLookUpTable() override { ++uploads; }
    void displayLeaderboard() override {}
};

/// A town scene that notes what the replies ask of it.
struct NotingHost final : TownHost {
    // The same cell that TownTest::building() uses, so the selected spot and the building agree
    // unless a test changes one of them.
    std::optional<GridPos> spot = GridPos{4, 7};
    Lines calls;
    int tutorialStep = 0;
    std::optional<BuildingRaise> raise;

    std::optional<GridPos> selectedSpot() const override { return spot; }
    void placeBuilding(ElementId row, std::string_view record) override {
        calls.push_back(fmt::format("place {} {}", row, record));
    }
    void giveSpotBack(GridPos cell) override { calls.push_back(fmt::format("spot {} {}", cell.i, cell.j)); }
    void buildingRaised(const BuildingRaise& raised) override { raise = raised; }
    void showDiamonds(double diamonds) override { calls.push_back("diamonds " + numberText(diamonds)); }
    void buildingChanged(GridPos cell) override { calls.push_back(fmt::format("changed {} {}", cell.i, cell.j)); }
    int marketTutorialStep() const override { return tutorialStep; }
    void setMarketTutorialStep(int step) override { tutorialStep = step; }
};

/// The town's requests over the fake network, with the session "ann|4f" at the clock's second 1700000000.
struct TownTest : FakeNetworkTest {
    TownTest() { state.localStorage.bagTab(1).set("diamonds", 500); }

    const Value& town(std::string_view key) const { return state.townbox[key]; }
    // A missing amount reads as -1, which cannot be mistaken for having spent everything.
    double diamonds() { return state.localStorage.bagTab(1)["diamonds"].numberOr(-1); }

    static TownBuilding building(ElementId id, int rank = 1, int lvl = 1) {
        return {.cell = {4, 7}, .row = findItemByID(id), .rank = rank, .lvl = lvl};
    }

    std::unique_ptr<TownScreen> screen = std::make_unique<TownScreen>();
    // The screen is looked up through the lambda at the time it is needed, so Requests does not
    // keep a pointer to one particular screen.
    Requests requests{state, timers, [this] { return screen.get(); }};
    UploadCounter mirror;
    int menuVisits = 0;
    // Holds on to requests and mirror, which therefore have to be declared before it.
    TownRequests town_{state, requests, mirror, {}, [this] { ++menuVisits; }};
    NotingHost host;
};

}  // namespace drunvald
