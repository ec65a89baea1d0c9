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
    /// Each UID's text, as only the server's view gives it.
    std::map<std::string, std::string> texts;
};

/// The number in the environment variable, if it is set: a longer run or another seed than the short one.
int envOr(const char* name, int fallback);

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
    /// Items whose upgrade was asked for: the level they had at the first ask, how often it was asked for since (each
    /// ask at most one level), and the level up to which the run has paid for them.
    struct Upgrade {
        int startLevel = 0, asked = 0, paidLevel = 0;
    };
    std::map<std::string, Upgrade> upgrades;
};

}  // namespace drunvald
