/*
 * Reads one account twice into the same summary, once from the server's database and once from the
 * running game's state, so that a test can compare the two field by field. Both readers add up
 * items through one helper, so a stack counts alike on either side. Wins are stored differently on
 * each side and are reduced to a single sum.
 */
#include "tests/kills/kill_run.h"

#include <cstdlib>
#include <regex>

#include <fmt/format.h>

#include "engine/core/json.h"
#include "items/bag.h"
#include "items/item_keys.h"
#include "items/item_string.h"
#include "online/placement_keys.h"
#include "standin/server/database.h"

namespace drunvald {
namespace {

/// A level's wins in the adventure box: its name and number, then its difficulty.
const std::regex kWinCounter("[a-z]+[0-9]+d[0-9]+");

void count(AccountView& view, const Item& item) {
    // Items without a UID are left out, a missing count means one, and stacks that share a UID add
    // up.
    if (item.uid && !item.uid->empty()) view.items[*item.uid] += item.count.value_or(1);
}

/// Every win of a completion table summed: it keeps the wins and tries of each level family, difficulty and number.
int sumOfWins(const Value& completion) {
    int wins = 0;
    for (const auto& [family, difficulties] : completion.members()) {
        for (const auto& [difficulty, levels] : difficulties.members()) {
            for (const auto& [number, record] : levels.members()) wins += record["W"].intOr(0);
        }
    }
    return wins;
}

}  // namespace

int envOr(const char* name, int fallback) {
    const char* value = std::getenv(name);
    // Only an unset variable gives the fallback; text that doesn't start with a number gives 0.
    return value ? std::atoi(value) : fallback;
}

AccountView readServer(const std::string& database, const std::string& account) {
    standin::Database db(database);
    AccountView view;
    const auto owner = db.queryOne("SELECT id, diamonds FROM accounts WHERE name = ?", {account});
    // An unknown account gives a view of zeros and empty maps.
    if (!owner) return view;
    view.diamonds = owner->integer(1);
    for (const standin::SqlRow& row : db.query("SELECT text FROM items WHERE account_id = ?", {owner->integer(0)})) {
        if (const auto item = stringToItem(row.text(0))) {
            count(view, *item);
            if (item->uid) view.texts[*item->uid] = row.text(0);
        }
    }
    if (const auto guardian =
            db.queryOne("SELECT level, experience, completion FROM adventures WHERE account_id = ? AND slot = 1",
                        {owner->integer(0)})) {
        view.level = static_cast<int>(guardian->integer(0));
        view.experience = guardian->number(1);
        // A null or unparsable completion leaves the wins at 0.
        if (!guardian->isNull(2)) view.wins = sumOfWins(parseJson(guardian->text(2)).value_or(Value::object()));
    }
    return view;
}

AccountView readClient(GameState& state) {
    AccountView view;
    // The first tab is read even when the state holds no tab count yet.
    const int tabs = std::max(state.globalData.bagTabCount, 1);
    const Bag bag(state, tabs);
    for (int t = 1; t <= tabs; ++t) {
        const SlotRange tab = bag.tab(t);
        for (int slot = 1; slot <= tab.size(); ++slot) {
            if (const auto item = tab.itemAt(slot)) count(view, *item);
        }
    }
    StorageBox& adventure = state.advbox.slot(1);
    for (int slot = 1; slot <= kGuardianSlots; ++slot) {
        if (const auto item = wornItemAt(adventure, slot)) count(view, *item);
    }
    // The diamonds lie in the first bag tab's box, beside its slots.
    view.diamonds = static_cast<std::int64_t>(state.localStorage.bagTab(1)["diamonds"].numberOr(0));
    view.experience = adventure["guardianExperience"].numberOr(0);
    view.level = adventure["guardianLevel"].intOr(0);
    for (const auto& [key, value] : adventure.returnData().members()) {
        // The win counters lie among the adventure's other keys, so the whole key must match:
        // "abc2d1" counts, "guardianLevel" doesn't.
        if (std::regex_match(key, kWinCounter)) view.wins += value.intOr(0);
    }
    return view;
}

std::string describe(const AccountView& view) {
    std::string items;
    // The map is sorted by UID, so equal holdings print alike, as in "100601#2 100602#1 ".
    for (const auto& [uid, count] : view.items) items += fmt::format("{}#{} ", uid, count);
    return fmt::format("{} diamonds, experience {}, level {}, {} wins, items {}", view.diamonds, view.experience,
                       view.level, view.wins, items);
}

}  // namespace drunvald
