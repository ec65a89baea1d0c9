// What the town's buildings do with items: taking them, selling, disenchanting and claiming.

#include <algorithm>
#include <map>
#include <variant>

#include <fmt/core.h>

#include "engine/core/json.h"
#include "engine/core/numbers.h"
#include "items/item_prices.h"
#include "items/item_string.h"
#include "standin/server/game_server.h"

namespace drunvald::standin {
namespace {

// Settles what the game wants done with an account's stored items: selling them, turning them into
// materials or handing them over. Everything rests on takeItems, which reads an entry list, tests
// it against the items table and returns the pieces; with apply false it stops before writing.
// Disenchanting and claiming first pass through pricedWork, which cuts off the instant entry, sets
// the price and tests the diamonds, so a refusal leaves the account unchanged. A sale, a
// disenchantment and a claim each raise update_id in the statement that changes the diamonds.
constexpr int kCrystal = 1;
constexpr int kBar = 2;
constexpr std::string_view kInstantEntry = "INST#";
constexpr std::string_view kNoUid = "0";

struct Entry {
    std::string uid;
    int count = 0;
};

/// "<uid>#<count>;" repeated; nothing when any piece is malformed.
std::optional<std::vector<Entry>> parseEntries(std::string_view text) {
    // Empty pieces are passed over, so a closing ";" is fine: "A#2;B#1;" gives two entries. An
    // empty text gives an empty list, which takeItems refuses. A repeated uid stays as separate
    // entries.
    std::vector<Entry> entries;
    for (const std::string& piece : splitOn(text, ";")) {
        if (piece.empty()) continue;
        const size_t hash = piece.find('#');
        if (hash == std::string::npos || !isItemUid(piece.substr(0, hash))) return std::nullopt;
        const auto count = wholeNumber(std::string_view(piece).substr(hash + 1));
        if (!count || *count < 1) return std::nullopt;
        entries.push_back({piece.substr(0, hash), *count});
    }
    return entries;
}

/// Cuts the game's "INST#<price>;" entry off the work. Whether there was one; nothing for a malformed entry.
std::optional<bool> instantPrefix(std::string_view& work) {
    if (!work.starts_with(kInstantEntry)) return false;
    const size_t end = work.find(';');
    if (end == std::string_view::npos) return std::nullopt;
    // The view is the caller's own, so its later takeItems call sees the entries alone:
    // "INST#50;A#2;" becomes "A#2;". The 50 is not read.
    work.remove_prefix(end + 1);
    return true;
}

/// The game names its price for instant work; the server charges its own, twice the items' value.
std::int64_t instantPrice(const std::vector<Item>& items) {
    double value = 0;
    for (const Item& item : items) value += getTotalItemValue(item);
    // Rounding comes after summing and doubling, so fractions add up first: values of 1.25 and 1.5
    // make 2.75, doubled 5.5, charged as 6.
    return static_cast<std::int64_t>(roundHalfUp(2 * value));
}

}  // namespace

// Returns one piece per entry, in the order of the entries, with its uid and the count asked for.
// Nothing comes back for a malformed or empty list, a uid that is not the account's, or a count
// above what is left.
std::optional<std::vector<Item>> GameServer::takeItems(const Account& account, std::string_view entries, bool apply) {
    const auto parsed = parseEntries(entries);
    if (!parsed || parsed->empty()) return std::nullopt;
    // All are checked before any is taken: a refusal is answered, and its transaction kept, with nothing changed.
    std::map<std::string, Item> held;
    std::vector<Item> taken;
    for (const Entry& entry : *parsed) {
        // An item without UID exists on the game's side only and is worth nothing.
        if (entry.uid == kNoUid) continue;
        // Each uid is read once, and later entries see what earlier ones left. With a stack of 5,
        // "A#3;A#3;" leaves 2 after the first entry, so the second is refused.
        if (!held.contains(entry.uid)) {
            const auto row = services_.db.queryOne("SELECT text FROM items WHERE uid = ? AND account_id = ?",
                                                   {entry.uid, account.id});
            std::optional<Item> item = row ? stringToItem(row->text(0)) : std::nullopt;
            if (!item) return std::nullopt;
            held.emplace(entry.uid, std::move(*item));
        }
        Item& item = held.at(entry.uid);
        // An item without a count is a single piece.
        if (item.count.value_or(1) < entry.count) return std::nullopt;
        item.count = item.count.value_or(1) - entry.count;
        // The piece copies the whole item, and only its count is replaced; the map keeps the
        // remainder for the writes below.
        Item part = item;
        part.count = entry.count;
        taken.push_back(std::move(part));
    }
    for (const auto& [uid, rest] : held) {
        if (!apply) break;
        // Every held item got an explicit count above, so a rest of 0 means that the stack is used
        // up and its row goes.
        if (rest.count.value_or(0) <= 0) {
            services_.db.execute("DELETE FROM items WHERE uid = ? AND account_id = ?", {uid, account.id});
        } else {
            services_.db.execute("UPDATE items SET text = ? WHERE uid = ? AND account_id = ?",
                                 {itemToString(rest), uid, account.id});
        }
    }
    return taken;
}

ServerReply GameServer::sellItems(const Account& account, std::string_view entries) {
    const auto sold = takeItems(account, entries);
    if (!sold) return ok("LT_NOK_SELL");
    double earned = 0;
    for (const Item& item : *sold) earned += getTotalItemValue(item);
    // The sum is cut to whole diamonds once, at the end: 1.25 and 1.5 earn 2.
    const std::int64_t gain = static_cast<std::int64_t>(earned);
    services_.db.execute("UPDATE accounts SET diamonds = diamonds + ?, update_id = update_id + 1 WHERE id = ?",
                         {gain, account.id});
    // Read after the update, because the reply names the new balance before the gain: 118 diamonds
    // and a gain of 2 answer "SOLD_ITEMS120|2".
    const auto owner = services_.db.queryOne("SELECT diamonds FROM accounts WHERE id = ?", {account.id});
    return ok(fmt::format("SOLD_ITEMS{}|{}", owner->integer(0), gain));
}

// Gives either the pieces with their price or the refusal to send. On success `work` has lost its
// instant entry, and the caller can pass it to takeItems as it is.
std::variant<GameServer::PricedWork, ServerReply> GameServer::pricedWork(const Account& account,
                                                                         std::string_view& work) {
    const auto instant = instantPrefix(work);
    if (!instant) return ok("LT_NOK_DIS");
    auto items = takeItems(account, work, false);
    if (!items) return ok("LT_NOK_DIS");
    const std::int64_t price = *instant ? instantPrice(*items) : 0;
    const auto owner = services_.db.queryOne("SELECT diamonds FROM accounts WHERE id = ?", {account.id});
    // A balance equal to the price is enough. Work without the instant entry costs 0.
    if (owner->integer(0) < price) return ok("DIA_NOK_DIS");
    return PricedWork{std::move(*items), price};
}

ServerReply GameServer::disenchantItems(const Account& account, std::string_view work) {
    auto priced = pricedWork(account, work);
    if (auto* refusal = std::get_if<ServerReply>(&priced)) return std::move(*refusal);
    const auto& [items, price] = std::get<PricedWork>(priced);
    // The pieces are already in `items` from the check, so this second run is there for its writes
    // and its result is not needed.
    takeItems(account, work);

    const ServerNumbers& numbers = services_.numbers;
    Value made = Value::array();
    // A yield below 1 creates no item, so a server number of 0 switches that material off.
    const auto give = [&](int subtype, int rarity, int alloy, int count) {
        if (count < 1) return;
        Item material = craftNewItem(kMaterialType, subtype, rarity, alloy);
        material.count = count;
        made.push(giveItem(account.id, material));
    };
    for (const Item& item : items) {
        const int count = item.count.value_or(1);
        // The material keeps the rarity and alloy of its source, and the yield grows with the
        // count: 3 pieces at 2 crystals each give one item with a count of 6.
        give(kCrystal, item.rarityID, item.alloyID, numbers.crystalsPerDisenchant * count);
        const ItemClass itemClass = item.type().itemClass;
        if (itemClass == ItemClass::Weapon || itemClass == ItemClass::Armour) {
            give(kBar, item.rarityID, item.alloyID, numbers.barsPerDisenchant * count);
        }
    }
    services_.db.execute("UPDATE accounts SET diamonds = diamonds - ?, update_id = update_id + 1 WHERE id = ?",
                         {price, account.id});
    return ok("CRAFTED" + toJson(made));
}

ServerReply GameServer::claimItems(const Account& account, std::string_view work) {
    // The claimed items are the account's already: the claim hands them over, for the instant price if one is named.
    auto priced = pricedWork(account, work);
    if (auto* refusal = std::get_if<ServerReply>(&priced)) return std::move(*refusal);
    const auto& [items, price] = std::get<PricedWork>(priced);

    Value handed = Value::array();
    for (const Item& item : items) {
        // pricedWork has just found this uid among the account's items, so the row is there to be
        // read.
        const auto row =
            services_.db.queryOne("SELECT text FROM items WHERE uid = ? AND account_id = ?", {*item.uid, account.id});
        // A stack of a kind hands over the pieces claimed, not every piece of the kind that the account holds.
        handed.push(item.uid->starts_with('_') ? itemToString(item) : row->text(0));
    }
    // Only the price leaves the account here; the item rows stay as they are.
    services_.db.execute("UPDATE accounts SET diamonds = diamonds - ?, update_id = update_id + 1 WHERE id = ?",
                         {price, account.id});
    return ok("CRAFTED" + toJson(handed));
}

std::string GameServer::referencedItemString(const Account& account, std::string reference) {
    std::erase(reference, '*');
    const size_t hash = reference.find('#');
    const std::string uid = reference.substr(0, hash);
    // Without a "#" the uid is the whole reference.
    if (!isItemUid(uid)) return reference;  // an item without UID stands as its whole string
    const auto row =
        services_.db.queryOne("SELECT text FROM items WHERE uid = ? AND account_id = ?", {uid, account.id});
    std::optional<Item> item = row ? stringToItem(row->text(0)) : std::nullopt;
    if (!item) return "";
    const auto count =
        hash == std::string::npos ? std::optional(1) : wholeNumber(std::string_view(reference).substr(hash + 1));
    // The reference can't show more than the stack holds: of a stack of 10, "#4" shows 4 and "#15"
    // shows 10. Without "#" it shows 1, and an item that has no count stays without one.
    if (item->count && count) item->count = std::min(*item->count, *count);
    return itemToString(*item);
}

}  // namespace drunvald::standin
