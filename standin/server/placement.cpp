// The account's items and where they lie.

#include <algorithm>
#include <array>
#include <set>
#include <vector>

#include <fmt/core.h>

#include "engine/core/json.h"
#include "engine/core/numbers.h"
#include "items/item_string.h"
#include "standin/server/game_server.h"
#include "standin/server/protocol.h"

namespace drunvald::standin {
namespace {

/// What the game names an item without a UID by in a bag: it stands for no item of the account.
constexpr std::string_view kNoUid = "0";

/// The UID that a reference in an arrangement names ("*" locks, "#" counts), or nothing for other texts.
std::optional<std::string> referencedUid(std::string text) {
    std::erase(text, '*');
    text = text.substr(0, text.find('#'));
    return isItemUid(text) && text != kNoUid ? std::optional(text) : std::nullopt;
}

/// Every UID that the arrangement's references name, at any depth.
void collectUids(const Value& value, std::set<std::string>& uids) {
    if (value.isString()) {
        if (auto uid = referencedUid(value.toText())) uids.insert(std::move(*uid));
    }
    for (const Value& item : value.items()) collectUids(item, uids);
    // These hold numbers as text, not references; a building's product is named by its kind before anybody owns it.
    constexpr std::array kNotReferences{"bSlots", "cSlots", "PST", "PIN", "ITBP"};
    for (const auto& [key, member] : value.members()) {
        if (std::ranges::find(kNotReferences, key) == kNotReferences.end()) collectUids(member, uids);
    }
}

}  // namespace

ServerReply GameServer::onItemCommand(const Account& account, const Envelope& envelope) {
    if (envelope.command == "GET_LT") return placementTable(account);
    if (envelope.command == "SEND_LTA") {
        return uploadArrangement(account, envelope.requestId.value_or(""), envelope.arguments);
    }
    if (envelope.command == "USE") return useItems(account, envelope);
    if (envelope.command == "SELL" || envelope.command == "UPGRADE" || envelope.command == "CHANGESET") {
        return changeItems(account, envelope);
    }
    return {ServerReply::kNotServed, "NOT_SERVED"};
}

/// The hall of ancestors: each wall's supporters in order, as name, text and, for one with a game account, its id.
/// The walls of the server's numbers come first, then the rows of the supporters table.
Value GameServer::supporterWalls() {
    Database& db = services_.db;
    Value walls = Value::object({{"updateID", services_.numbers.supportersVersion}});
    for (std::string_view wall : {"legends", "heroes", "defenders"}) {
        Value list = Value::array();
        for (const Supporter& supporter : services_.numbers.supporters) {
            if (supporter.wall != wall) continue;
            Value entry = Value::array({std::string(supporter.name), std::string(supporter.text)});
            const auto account = supporter.accountName.empty() ? std::nullopt
                                                               : db.queryOne("SELECT id FROM accounts WHERE name = ?",
                                                                             {std::string(supporter.accountName)});
            if (account) entry.push(account->integer(0));
            list.push(std::move(entry));
        }
        for (const SqlRow& row :
             db.query("SELECT name, text, account_id FROM supporters WHERE wall = ? ORDER BY position",
                      {std::string(wall)})) {
            Value entry = Value::array({row.text(0), row.text(1)});
            if (!row.isNull(2)) entry.push(row.integer(2));
            list.push(std::move(entry));
        }
        walls.set(wall, std::move(list));
    }
    return walls;
}

/// Every townsman's conversation state: where a new account starts, as far as the answers given since have moved it.
Value GameServer::npcStates(const Account& account) {
    Value states = Value::object();
    for (const NpcState& start : services_.numbers.startingNpcStates) states.set(start.key, start.state);
    for (const SqlRow& row :
         services_.db.query("SELECT name, state FROM conversations WHERE account_id = ? ORDER BY name", {account.id})) {
        // The game compares states as numbers; one that is not a number is passed on as it came.
        const std::optional<double> number = parseNumber(row.text(1));
        states.set(row.text(0), number ? Value(*number) : Value(row.text(1)));
    }
    return states;
}

std::string GameServer::ownedSkins(const Account& account) {
    const auto guardians = services_.db.query("SELECT path, level FROM adventures WHERE account_id = ?", {account.id});
    std::vector<std::string_view> owned;
    for (const SkinGrant& grant : services_.numbers.skinGrants) {
        const bool earned =
            grant.guardianLevel <= 0 || std::ranges::any_of(guardians, [&grant](const SqlRow& guardian) {
                return (grant.path.empty() || guardian.text(0) == grant.path) &&
                       guardian.integer(1) >= grant.guardianLevel;
            });
        if (earned && std::ranges::find(owned, grant.code) == owned.end()) owned.push_back(grant.code);
    }
    std::string list;
    for (const std::string_view code : owned) list += std::string(list.empty() ? "" : ";") + std::string(code);
    return list;
}

ServerReply GameServer::placementTable(const Account& account) {
    const auto owner = services_.db.queryOne(
        "SELECT diamonds, bag_space, update_id, arrangement, steam_id FROM accounts WHERE id = ?", {account.id});
    Value items = Value::array();
    for (const SqlRow& row :
         services_.db.query("SELECT text FROM items WHERE account_id = ? ORDER BY uid", {account.id})) {
        items.push(row.text(0));
    }
    std::optional<Value> arrangement = owner->isNull(3) ? std::nullopt : parseJson(owner->text(3));
    if (!arrangement || !arrangement->isObject()) arrangement = Value::object();
    if (!arrangement->has("bagbox")) arrangement->set("bagbox", Value::array());
    if (!arrangement->has("bSlots")) arrangement->set("bSlots", Value::array({owner->integer(1)}));

    const ServerNumbers& numbers = services_.numbers;
    Value table = Value::object({
        {"diamonds", owner->integer(0)},
        {"accid", account.id},
        {"count", static_cast<double>(items.size())},
        {"updateID", owner->integer(2)},
        {"dM1", numbers.dM1},
        {"dM2", numbers.dM2},
        {"dM3", numbers.dM3},
        {"aM1", numbers.aM1},
        {"aM2", numbers.aM2},
        {"sDRM", numbers.sDRM},
        {"DRM", numbers.DRM},
        {"mLE", numbers.mLE},
        {"mDE", numbers.mDE},
        {"cosmetics", ownedSkins(account)},
        // The game reads this member as JSON inside a text.
        {"supporters", toJson(supporterWalls())},
        {"npc_t", npcStates(account)},
        {"list", std::move(items)},
        {"LTA", std::move(*arrangement)},
    });
    if (!owner->isNull(4)) table.set("steamID", owner->text(4));
    return ok("UPDATE_LT\n" + toJson(table));
}

ServerReply GameServer::uploadArrangement(const Account& account, std::string_view requestId,
                                          std::string_view arguments) {
    // The same upload again, request id and all, after its answer was lost: confirmed, but counted once.
    const std::string upload = digestOf(std::string(requestId) + " " + std::string(arguments));
    if (services_.db.queryOne("SELECT 1 FROM accounts WHERE id = ? AND last_upload = ?", {account.id, upload})) {
        return ok("OK");
    }
    const auto arrangement = parseJson(arguments);
    if (!arrangement || !arrangement->isObject()) return ok("NOK");
    std::set<std::string> named;
    collectUids(*arrangement, named);
    for (const std::string& uid : named) {
        if (!services_.db.queryOne("SELECT 1 FROM items WHERE uid = ? AND account_id = ?", {uid, account.id})) {
            return ok("MISMATCH");
        }
    }
    services_.db.execute("UPDATE accounts SET arrangement = ?, update_id = update_id + 1, last_upload = ? WHERE id = ?",
                         {toJson(*arrangement), upload, account.id});
    return ok("OK");
}

std::string GameServer::newItemUid() {
    const auto row =
        services_.db.queryOne("UPDATE counters SET value = value + 1 WHERE name = 'item_uid' RETURNING value");
    return std::to_string(row->integer(0));
}

std::string GameServer::giveItem(std::int64_t accountId, Item item) {
    Database& db = services_.db;
    Item kind = item;
    kind.uid.reset();
    updateItemUID(kind);
    const bool joinsStack = kind.uid && (!item.uid || item.uid->starts_with('_'));
    if (!joinsStack) {
        if (!item.uid) item.uid = newItemUid();
        std::string text = itemToString(item);
        db.execute("INSERT INTO items (uid, account_id, text) VALUES (?, ?, ?)", {*item.uid, accountId, text});
        return text;
    }
    item.uid = kind.uid;
    const auto held = db.queryOne("SELECT text FROM items WHERE uid = ? AND account_id = ?", {*item.uid, accountId});
    std::optional<Item> stack = held ? stringToItem(held->text(0)) : std::nullopt;
    if (!stack) {
        stack = item;
        stack->count = 0;
    }
    // The stored row counts every piece of the kind; the game splits them into stacks of the kind's size.
    stack->count = stack->count.value_or(1) + item.count.value_or(1);
    db.execute("INSERT OR REPLACE INTO items (uid, account_id, text) VALUES (?, ?, ?)",
               {*item.uid, accountId, itemToString(*stack)});
    return itemToString(item);
}

}  // namespace drunvald::standin
