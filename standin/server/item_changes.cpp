// What the item screens ask of the server: "SELL <uid>#<count>;...|<version>", "UPGRADE <uid>|<version>" and
// "CHANGESET <uid>|<version>|<path>". The game keeps each in a journal until it is answered, so the same request may
// come again after a lost answer: it gets the same answer and is booked once. A journal that waited for its turn may
// come with a newer version than it was first sent with, so the request is known by everything but its version.

#include <algorithm>

#include <fmt/core.h>

#include "items/item_prices.h"
#include "items/item_sets.h"
#include "items/item_string.h"
#include "standin/server/game_server.h"

namespace drunvald::standin {
namespace {

/// What stands before the version that ends the arguments; nothing when there is no version.
std::optional<std::string_view> beforeVersion(std::string_view arguments) {
    const size_t bar = arguments.rfind('|');
    if (bar == std::string_view::npos) return std::nullopt;
    return arguments.substr(0, bar);
}

/// The arguments with the version that follows the item part left out.
std::string withoutVersion(std::string_view arguments) {
    const size_t bar = arguments.find('|');
    if (bar == std::string_view::npos) return std::string(arguments);
    const size_t end = arguments.find('|', bar + 1);
    return std::string(arguments.substr(0, bar + 1)) +
           std::string(end == std::string_view::npos ? std::string_view() : arguments.substr(end));
}

}  // namespace

ServerReply GameServer::changeItems(const Account& account, const Envelope& envelope) {
    Database& db = services_.db;
    const std::string request = digestOf("ITEMS " + envelope.requestId.value_or("") + " " + envelope.command + " " +
                                         withoutVersion(envelope.arguments));
    if (const auto booked =
            db.queryOne("SELECT reply FROM item_replies WHERE account_id = ? AND digest = ?", {account.id, request})) {
        return ok(booked->text(0));
    }
    ServerReply reply = envelope.command == "SELL"      ? sellFromBag(account, envelope.arguments)
                        : envelope.command == "UPGRADE" ? upgradeItem(account, envelope.arguments)
                                                        : changeItemSet(account, envelope.arguments);
    db.execute("INSERT INTO item_replies (account_id, digest, reply) VALUES (?, ?, ?)",
               {account.id, request, reply.text});
    return reply;
}

ServerReply GameServer::sellFromBag(const Account& account, std::string_view arguments) {
    const auto entries = beforeVersion(arguments);
    const auto sold = entries ? takeItems(account, *entries) : std::nullopt;
    if (!sold) return ok("LT_NOK_SELL");
    double earned = 0;
    for (const Item& item : *sold) earned += getTotalItemValue(item);
    services_.db.execute("UPDATE accounts SET diamonds = diamonds + ?, update_id = update_id + 1 WHERE id = ?",
                         {static_cast<std::int64_t>(earned), account.id});
    const auto owner = services_.db.queryOne("SELECT diamonds FROM accounts WHERE id = ?", {account.id});
    return ok(fmt::format("SOLD{}", owner->integer(0)));
}

// The price is the game's own: diamonds, and past +5 the orbs of the item's set or the void orbs.
ServerReply GameServer::upgradeItem(const Account& account, std::string_view arguments) {
    Database& db = services_.db;
    const auto uid = beforeVersion(arguments);
    if (!uid) return ok("LT_NOK_UPGRADE");
    const auto row =
        db.queryOne("SELECT text FROM items WHERE uid = ? AND account_id = ?", {std::string(*uid), account.id});
    std::optional<Item> item = row ? stringToItem(row->text(0)) : std::nullopt;
    if (!item) return ok("LT_NOK_UPGRADE");
    const std::optional<UpgradeCost> cost = getUpgradeCost(*item);
    if (!cost || item->type().nonupgradable) return ok("NOT_UPGRADEABLE");
    const auto owner = db.queryOne("SELECT diamonds FROM accounts WHERE id = ?", {account.id});
    const auto price = static_cast<std::int64_t>(cost->diamonds);
    if (owner->integer(0) < price) return ok("UPGRADE NOK: not enough diamonds");

    if (cost->orb) {
        std::string orbs;
        int found = 0;
        for (const SqlRow& held : db.query("SELECT uid, text FROM items WHERE account_id = ?", {account.id})) {
            const std::optional<Item> orb = stringToItem(held.text(1));
            if (!orb || !isSameKind(*orb, *cost->orb) || found >= cost->orbCount) continue;
            const int taken = std::min(orb->count.value_or(1), cost->orbCount - found);
            found += taken;
            orbs += fmt::format("{}#{};", held.text(0), taken);
        }
        if (found < cost->orbCount || !takeItems(account, orbs)) return ok("UPGRADE NOK: not enough orbs");
    }
    item->upgradeLvl = item->upgradeLvl.value_or(0) + 1;
    const std::string text = itemToString(*item);
    db.execute("UPDATE items SET text = ? WHERE uid = ? AND account_id = ?", {text, std::string(*uid), account.id});
    db.execute("UPDATE accounts SET diamonds = diamonds - ?, update_id = update_id + 1 WHERE id = ?",
               {price, account.id});
    return ok(fmt::format("UPGRADED#{}#{}", owner->integer(0) - price, text));
}

// A set part made for another path becomes the variant of the guardian's path, if its set has one.
ServerReply GameServer::changeItemSet(const Account& account, std::string_view arguments) {
    const size_t first = arguments.find('|');
    const size_t second = first == std::string_view::npos ? first : arguments.find('|', first + 1);
    if (second == std::string_view::npos) return ok("CHANGESET_NOK");
    const std::string uid(arguments.substr(0, first));
    const std::optional<GuardianPath> path = parseGuardianPath(arguments.substr(second + 1));
    Database& db = services_.db;
    const auto row = db.queryOne("SELECT text FROM items WHERE uid = ? AND account_id = ?", {uid, account.id});
    std::optional<Item> item = row ? stringToItem(row->text(0)) : std::nullopt;
    const ItemSetRow* set = item ? itemSetOf(*item) : nullptr;
    if (!path || !set) return ok("CHANGESET_NOK");
    const auto variant = std::ranges::find(set->variants, *path, &ItemSetVariant::path);
    if (variant == set->variants.end()) return ok("CHANGESET_NOK");
    item->subItemsetID = static_cast<int>(variant - set->variants.begin()) + 1;
    const std::string text = itemToString(*item);
    db.execute("UPDATE items SET text = ? WHERE uid = ? AND account_id = ?", {text, uid, account.id});
    db.execute("UPDATE accounts SET update_id = update_id + 1 WHERE id = ?", {account.id});
    return ok("CHANGEDSET#" + text);
}

}  // namespace drunvald::standin
