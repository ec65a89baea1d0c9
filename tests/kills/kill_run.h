#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "frame/state/game_state.h"

namespace drunvald {

/// An account's items, diamonds and guardian as one side holds them.
struct AccountView {
    /// Each UID with its count.
    std::map<std::string, int> items;
    std::int64_t diamonds = 0;
    double experience = 0;
    int level = 0;
    /// The wins of every level and difficulty together.
    int wins = 0;

    bool operator==(const AccountView&) const = default;
};

/// What the stand-in's database holds for the account's first adventure.
AccountView readServer(const std::string& database, const std::string& account);
/// What the game shows of the same: every bag tab and the worn gear of the first adventure.
AccountView readClient(GameState& state);
/// The view as a line for a failure message.
std::string describe(const AccountView& view);

/// What the test did that the server must show once, and only once.
struct Ledger {
    /// The level results that reached the game's files or the wire, each a win, without their version.
    std::set<std::string> results;
    /// The diamonds that the account must have, from the first look on: each sold item's worth and each win's reward.
    std::int64_t diamonds = 0;
    /// Items offered for sale, with their text as the server held it when the sale was sent.
    std::map<std::string, std::string> offered;
};

}  // namespace drunvald
