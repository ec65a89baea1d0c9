/*
 * Puts a whole game together, from the fake system up to the town's production, and joins it to a
 * server in the same process. The constructor sets the clock, the network and the credential and
 * then fetches, so a run starts with what the server holds; a second run on the same server is a
 * restart of the game. Actions go out through `town` and `work`, and settle() lets their answers
 * arrive. Afterwards items() and diamonds() give the game's side, for comparison with the server's
 * database.
 */
#pragma once

#include <map>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "board/grid/element_ids.h"
#include "items/item_string.h"
#include "online/account_services.h"
#include "standin/server/game_server.h"
#include "tests/fakes/fake_system.h"
#include "tests/support/quiet_request_screen.h"
#include "town/town_production.h"
#include "town/town_records.h"

namespace drunvald::standin {

// The cells must differ from each other. They also make up the box keys, such as
// block_2_2_inputInv1 for this one, and tests spell those keys out, so moving a cell means
// changing them too.
constexpr GridPos kDisenchanterCell{2, 2};
constexpr GridPos kMarketCell{3, 2};
constexpr GridPos kSmithCell{4, 2};
constexpr GridPos kAlchemistCell{5, 2};
constexpr GridPos kTradingPostCell{6, 2};
constexpr GridPos kTailorCell{7, 2};
constexpr ElementId kSmithId = kWeaponsmithId;

/// A town scene that shows nothing.
struct QuietHost final : TownHost {
    // Set this to the wanted cell before a building is bought; it stays set until the next change.
    std::optional<GridPos> spot;
    std::optional<GridPos> selectedSpot() const override { return spot; }
    void placeBuilding(ElementId, std::string_view) override {}
    void giveSpotBack(GridPos) override {}
    void buildingRaised(const BuildingRaise&) override {}
    void showDiamonds(double) override {}
    void buildingChanged(GridPos) override {}
};

/// One run of the game: its boxes live only as long as it does, as the town box does between runs.
struct GameRun {
    /// `real` puts a folder that outlives the run, or a network of the test's own, in place of the fakes.
    GameRun(GameServer& server, FakeWallClock& serverClock, const std::string& credential,
            FakeSystem::RealParts real = {})
        : game(real) {
        // The time is copied once. A test that moves the server's clock later has to move this one
        // too, or the two sides disagree on what is due.
        game.wallClock.now = serverClock.now;
        game.http.server = [&server](const HttpRequest& request) {
            const ServerReply reply = server.handle(request.url, request.body);
            return HttpReply{.status = reply.status, .text = reply.text};
        };
        // Comes before fetch(), whose request already needs the credential.
        state.globalData.sconString = credential;
        account.mirror.screens = &records;
        fetch();
    }

    // Runs many frames because an answer can lead to further requests and timers. It advances the
    // clock that the timers run on and leaves the wall clock, which tests move themselves, as it
    // is.
    void settle() {
        for (int frame = 0; frame < 50; ++frame) {
            game.system.poll();
            clock.advance();
            timers.fireDue();
        }
    }
    TownBuilding building(GridPos cell) {
        // Without a record for the cell the lookup falls back to building0, which is expected to
        // hold none; the result then has the cell but a null row, as tests check after pulling a
        // building down.
        const auto slot = TownBox(state.townbox).findRecord(cell);
        const auto record = readBuildingRecord(state.townbox[fmt::format("building{}", slot.value_or(0))].toText());
        if (!record) return {.cell = cell};
        return {.cell = cell, .row = findItemByID(record->id), .rank = record->rank, .lvl = record->level};
    }
    /// The adventure fetch, as the world map makes it: the town's records come back from the server.
    void fetch() {
        account.adventures.fetchAdvTable();
        settle();
    }
    void tickAll() {
        // The tailor is not among them. Each building is read afresh and settled before the next
        // one acts, so the answers to one are in before the next begins.
        for (GridPos cell : {kDisenchanterCell, kMarketCell, kSmithCell, kAlchemistCell, kTradingPostCell}) {
            work.buildingPerformAction(building(cell), &host);
            settle();
        }
    }
    /// Moves the bag's item with this UID into a building's slot, as the panel does.
    void moveFromBag(const std::string& uid, const std::string& key, int count = 1) {
        moveFromBag(uid, state.townbox, key, count);
    }
    void moveFromBag(const std::string& uid, StorageBox& to, const std::string& key, int count = 1) {
        StorageBox& bag = state.localStorage.bagTab(1);
        // Slots count from 1 to bagSpace; if that number is missing the loop does not run and the
        // failure below is reported.
        for (int slot = 1; slot <= bag["bagSpace"].intOr(0); ++slot) {
            std::optional<Item> item = stringToItem(bag[fmt::format("bS{}", slot)].toText());
            if (!item || item->uid != uid) continue;
            Item moved = *item;
            // An item without a count stays without one, and `count` then matters only for what is
            // left.
            moved.count = item->count ? std::optional(count) : std::nullopt;
            to.set(key, itemToString(moved));
            // A stack of 7 moved one at a time, five times, leaves 2. An item without a count
            // counts as 1, so 1 - 1 = 0 and its slot becomes null.
            const int left = item->count.value_or(1) - count;
            item->count = left;
            bag.set(fmt::format("bS{}", slot), left > 0 ? Value(itemToString(*item)) : Value());
            return;
        }
        // This marks the test as failed but does not stop it, so later failures may merely follow
        // from this one.
        ADD_FAILURE() << "no " << uid << " in the bag";
    }
    // A missing amount gives -1, which cannot be taken for an empty purse.
    double diamonds() { return state.localStorage.bagTab(1)["diamonds"].numberOr(-1); }

    /// Every item that the game holds, by UID, with its count.
    std::map<std::string, int> items() {
        std::map<std::string, int> held;
        const auto note = [&](const Value& text) {
            const std::optional<Item> item = text.isString() ? stringToItem(text.toText()) : std::nullopt;
            // Counts under one UID are added up, because the game may hold in several slots what
            // the server keeps as one row: 5 in fusion and 2 in the bag make 7.
            if (item && item->uid) held[*item->uid] += item->count.value_or(1);
        };
        for (const auto& [key, value] : state.localStorage.bagTab(1).returnData().members()) {
            if (key.starts_with("bS")) note(value);
        }
        for (const auto& [key, value] : state.townbox.returnData().members()) {
            // Takes the input, processing, output and fusion slots. A key such as
            // block_3_5_recipe2 does not match, so a learnt recipe is not counted, just as the
            // server no longer lists it as an item.
            if (key.find("Inv") != std::string::npos) note(value);
        }
        for (const auto& [key, value] : state.advbox.slot(1).returnData().members()) {
            // Worn gear counts as well, here that of the first adventure slot.
            if (key.starts_with("guardianSlot")) note(value);
        }
        return held;
    }

    // Members are built in this order and later ones hold references to earlier ones, so `state`
    // stands before `requests`, `account` before `town`, and `town` before `work`. Reordering them
    // would hand out objects that are not built yet.
    FakeSystem game;
    GameState state{game.system};
    Clock clock;
    Timers timers{clock};
    QuietRequestScreen screen;
    Requests requests{state, timers, [this] { return &screen; }};
    AccountServices account{state, requests, clock};
    TownRecords records{state.townbox, {}};
    TownRequests town{state, requests, account.mirror, {}, [] {}};
    TownProduction work{{.state = state, .requests = requests, .town = town, .mirror = account.mirror, .base = {}}};
    QuietHost host;
};

}  // namespace drunvald::standin
