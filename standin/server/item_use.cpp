// The consumables that a battle used up: "USE <adventure>|<uid>#<count>;<uid>#<count>".

#include <algorithm>
#include <charconv>

#include "items/item_string.h"
#include "standin/server/game_server.h"

namespace drunvald::standin {
namespace {

struct Use {
    std::string uid;
    int count = 0;
};

/// Nothing when any piece is not "<uid>#<positive count>".
std::optional<std::vector<Use>> parseUses(std::string_view arguments) {
    const size_t bar = arguments.find('|');
    if (bar == std::string_view::npos || !isDigits(arguments.substr(0, bar))) return std::nullopt;
    std::vector<Use> uses;
    for (const std::string& piece : splitOn(arguments.substr(bar + 1), ";")) {
        const size_t hash = piece.find('#');
        if (hash == std::string::npos || !isItemUid(piece.substr(0, hash))) return std::nullopt;
        Use use{piece.substr(0, hash)};
        const std::string_view count = std::string_view(piece).substr(hash + 1);
        const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), use.count);
        if (error != std::errc() || end != count.data() + count.size() || use.count < 1) return std::nullopt;
        uses.push_back(std::move(use));
    }
    return uses;
}

}  // namespace

ServerReply GameServer::useItems(const Account& account, const Envelope& envelope) {
    Database& db = services_.db;
    // The same report again, request id and all, after its answer was lost: confirmed, but used up once.
    const std::string request = digestOf("USE " + envelope.requestId.value_or("") + " " + envelope.arguments);
    if (db.queryOne("SELECT 1 FROM booked_requests WHERE account_id = ? AND digest = ?", {account.id, request})) {
        return {ServerReply::kOk, "USED"};
    }
    const auto uses = parseUses(envelope.arguments);
    if (!uses) return {ServerReply::kOk, "NOK"};
    for (const Use& use : *uses) {
        const auto row = db.queryOne("SELECT text FROM items WHERE uid = ? AND account_id = ?", {use.uid, account.id});
        // An item that is gone already has nothing left to use; the report still counts for the rest.
        if (!row) continue;
        std::optional<Item> item = stringToItem(row->text(0));
        const int left = (item ? item->count.value_or(1) : 1) - use.count;
        if (left <= 0 || !item) {
            db.execute("DELETE FROM items WHERE uid = ? AND account_id = ?", {use.uid, account.id});
            continue;
        }
        item->count = left;
        db.execute("UPDATE items SET text = ? WHERE uid = ? AND account_id = ?",
                   {itemToString(*item), use.uid, account.id});
    }
    db.execute("UPDATE accounts SET update_id = update_id + 1 WHERE id = ?", {account.id});
    db.execute("INSERT INTO booked_requests (account_id, digest) VALUES (?, ?)", {account.id, request});
    return {ServerReply::kOk, "USED"};
}

}  // namespace drunvald::standin
