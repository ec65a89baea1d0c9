// Trades between two players: the requests, the two offers with their locks, and the exchange itself. What one side
// does reaches the other as an event in front of the other's next reply.

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include <fmt/core.h>

#include "engine/core/json.h"
#include "items/item_string.h"
#include "standin/server/game_server.h"
#include "standin/server/protocol.h"

namespace drunvald::standin {
namespace {

// Carries a trade from request to exchange, with its whole state in three tables, so the methods
// share nothing in memory. An accepted request is replaced by two mirrored offer rows, one per
// side; storing an offer clears both locks, and the second lock sets off the exchange. Items and
// diamonds stay with their owners until then, so each offer is checked when it is stored and again
// when it is exchanged. News for the other side waits in trade_events until withTradeEvent puts it
// in front of one of that account's replies.
constexpr std::string_view kSchema = R"(
CREATE TABLE IF NOT EXISTS trade_requests (
    from_id INTEGER PRIMARY KEY REFERENCES accounts(id) ON DELETE CASCADE,
    to_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE
);
CREATE TABLE IF NOT EXISTS trade_offers (
    account_id INTEGER PRIMARY KEY REFERENCES accounts(id) ON DELETE CASCADE,
    partner_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    items TEXT NOT NULL,
    diamonds INTEGER NOT NULL,
    locked INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS trade_events (
    id INTEGER PRIMARY KEY,
    account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    event TEXT NOT NULL
);
)";

constexpr size_t kOfferSlots = 12;
constexpr std::string_view kEventMark = "$$";

/// An offer's slot reference ("uid" or "uid#count") as an entry of `takeItems`; nothing for anything else.
std::optional<std::string> offerEntry(const std::string& reference) {
    const size_t hash = reference.find('#');
    const std::string uid = reference.substr(0, hash);
    const std::string count = hash == std::string::npos ? "1" : reference.substr(hash + 1);
    // Six digits keep the count at 999999 or less. The uid "0" is refused here because takeItems
    // skips such entries, which would let an offer of nothing pass as an item. A count of 0 gets
    // through this test and is refused later by takeItems.
    if (!isItemUid(uid) || uid == "0" || !isDigits(count) || count.size() > 6) return std::nullopt;
    return uid + "#" + count + ";";
}

struct Offer {
    std::vector<std::string> slots;
    std::int64_t diamonds = 0;
};

/// The "SEND_TLT" JSON: at most twelve texts and a whole number of diamonds from 0 on.
std::optional<Offer> parseOffer(std::string_view json) {
    const auto value = parseJson(json);
    if (!value || !value->isObject() || !(*value)["trade"].isArray() || !(*value)["d"].isNumber()) return std::nullopt;
    const double diamonds = (*value)["d"].numberOr(-1);
    // Up to this limit a double holds whole numbers exactly, so the cast below loses nothing. A
    // fraction such as 2.5 fails the floor test.
    constexpr double kMostDiamonds = 1e12;
    if (diamonds < 0 || diamonds != std::floor(diamonds) || diamonds > kMostDiamonds) return std::nullopt;
    Offer offer{.diamonds = static_cast<std::int64_t>(diamonds)};
    for (const Value& slot : (*value)["trade"].items()) {
        // The size is tested before the slot is added, so a thirteenth slot refuses the whole
        // offer instead of being dropped. Empty texts are kept and count as slots.
        if (!slot.isString() || offer.slots.size() == kOfferSlots) return std::nullopt;
        offer.slots.push_back(slot.toText());
    }
    return offer;
}

}  // namespace

// Every statement of the schema has IF NOT EXISTS, so running it again keeps the stored rows. The
// primary keys allow one outgoing request and one offer per account.
void GameServer::createTradeTables() {
    services_.db.script(kSchema);
}

// Each piece gets the mark in front: "INC" and "Ann" are stored as "$$INC$$Ann".
void GameServer::pushTradeEvent(std::int64_t accountId, const std::vector<std::string>& pieces) {
    std::string event;
    for (const std::string& piece : pieces) event += std::string(kEventMark) + piece;
    services_.db.execute("INSERT INTO trade_events (account_id, event) VALUES (?, ?)", {accountId, event});
}

ServerReply GameServer::withTradeEvent(const Account& account, ServerReply reply) {
    // A reply with another status leaves the event queued for a later one.
    if (reply.status != ServerReply::kOk) return reply;
    // Takes the account's oldest event and deletes it in the same statement, so it is delivered
    // once. Each reply carries one event at most; further ones wait their turn.
    const auto row = services_.db.queryOne(
        "DELETE FROM trade_events WHERE id = (SELECT MIN(id) FROM trade_events WHERE account_id = ?) RETURNING event",
        {account.id});
    // A second mark divides the event from the reply proper: "$$INC$$Ann" before "OK" becomes
    // "$$INC$$Ann$$OK".
    if (row) reply.text = row->text(0) + std::string(kEventMark) + reply.text;
    return reply;
}

ServerReply GameServer::onTradeCommand(const Account& account, const Envelope& envelope) {
    const std::string& command = envelope.command;
    const std::string& argument = envelope.arguments;
    if (command == "REQ") return requestTrade(account, argument);
    if (command == "CANCEL_REQ") return cancelTradeRequest(account);
    if (command == "ACC_REQ" || command == "DEC_REQ")
        return answerTradeRequest(account, argument, command == "ACC_REQ");
    if (command == "SEND_TLT") return storeTradeOffer(account, argument);
    if (command == "A_TRD") return lockTradeOffer(account, argument);
    if (command == "X_TRD") return cancelTrade(account, argument);
    return {ServerReply::kNotServed, "NOT_SERVED"};
}

std::optional<Account> GameServer::accountNamed(std::string_view name) {
    const auto row = services_.db.queryOne("SELECT id, name FROM accounts WHERE name = ?", {std::string(name)});
    if (!row) return std::nullopt;
    return Account{row->integer(0), row->text(1)};
}

// An open request makes both its sides busy, the one who asked and the one who was asked, just as
// a running trade does.
bool GameServer::isTrading(std::int64_t accountId) {
    return services_.db
        .queryOne(
            "SELECT 1 FROM trade_offers WHERE account_id = ? UNION "
            "SELECT 1 FROM trade_requests WHERE from_id = ? OR to_id = ?",
            {accountId, accountId, accountId})
        .has_value();
}

// Clears whatever trade state the account has, without needing a partner's name, and tells the
// other side of each request or trade.
void GameServer::endTrades(std::int64_t accountId) {
    for (const SqlRow& row :
         services_.db.query("DELETE FROM trade_requests WHERE from_id = ? OR to_id = ? RETURNING from_id, to_id",
                            {accountId, accountId})) {
        // The event depends on who leaves: if the asking side goes, the other gets "XREQ"; if the
        // asked side goes, the requester gets "REQ_DENIED".
        const bool asked = row.integer(0) == accountId;
        pushTradeEvent(asked ? row.integer(1) : row.integer(0), {asked ? "XREQ" : "REQ_DENIED"});
    }
    const auto partner =
        services_.db.queryOne("DELETE FROM trade_offers WHERE account_id = ? RETURNING partner_id", {accountId});
    if (!partner) return;
    // A trade is two rows, and the partner's must go too, or isTrading would still report the
    // partner as busy.
    services_.db.execute("DELETE FROM trade_offers WHERE account_id = ?", {partner->integer(0)});
    pushTradeEvent(partner->integer(0), {"X"});
}

ServerReply GameServer::requestTrade(const Account& account, std::string_view partnerName) {
    const auto partner = accountNamed(partnerName);
    if (!partner || partner->id == account.id) return ok("NOK");
    // Online means a session used within the idle limit: with a limit of 60 seconds and a clock at
    // 1000, a last use at 940 still counts and one at 939 does not.
    const auto online = services_.db.queryOne("SELECT 1 FROM sessions WHERE account_id = ? AND last_used >= ?",
                                              {partner->id, now() - services_.numbers.sessionIdleSeconds});
    if (!online) return ok("OFFL");
    // Testing both accounts also keeps the insert below from meeting a request that this account
    // already has open, which its primary key would reject.
    if (isTrading(partner->id) || isTrading(account.id)) return ok("BUSY");
    services_.db.execute("INSERT INTO trade_requests (from_id, to_id) VALUES (?, ?)", {account.id, partner->id});
    pushTradeEvent(partner->id, {"INC", account.name});
    return ok("PENDING");
}

ServerReply GameServer::cancelTradeRequest(const Account& account) {
    // from_id is the primary key, so there is at most one request to withdraw, and the deleted row
    // names whom to tell.
    const auto row =
        services_.db.queryOne("DELETE FROM trade_requests WHERE from_id = ? RETURNING to_id", {account.id});
    if (!row) return ok("NOK");
    pushTradeEvent(row->integer(0), {"XREQ"});
    return ok("OK");
}

ServerReply GameServer::answerTradeRequest(const Account& account, std::string_view requesterName, bool accept) {
    const auto requester = accountNamed(requesterName);
    if (!requester) return ok("NOK");
    // The delete is also the test: it matches only a request from this player to this account. A
    // second answer, or one to a withdrawn request, finds no row and gets "NOK".
    const auto row = services_.db.queryOne("DELETE FROM trade_requests WHERE from_id = ? AND to_id = ? RETURNING 1",
                                           {requester->id, account.id});
    if (!row) return ok("NOK");
    if (!accept) {
        pushTradeEvent(requester->id, {"REQ_DENIED"});
        return ok("OK");
    }
    // Each side gets its own row pointing at the other, with no items, no diamonds and no lock.
    // Until now the request kept both accounts busy for other requests.
    const std::array<std::pair<std::int64_t, std::int64_t>, 2> pairs{
        {{account.id, requester->id}, {requester->id, account.id}}};
    for (const auto& [side, other] : pairs) {
        services_.db.execute(
            "INSERT INTO trade_offers (account_id, partner_id, items, diamonds, locked) VALUES (?, ?, '[]', 0, 0)",
            {side, other});
    }
    pushTradeEvent(requester->id, {"OUT", account.name});
    return ok("ACC_REQ_OK" + requester->name);
}

// Gives the partner on record only if the game names the same one, so a lock or cancel meant for
// another trade is refused.
std::optional<Account> GameServer::tradePartner(const Account& account, std::string_view partnerName) {
    const auto row = services_.db.queryOne(
        "SELECT accounts.id, accounts.name FROM trade_offers JOIN accounts ON accounts.id = trade_offers.partner_id "
        "WHERE trade_offers.account_id = ?",
        {account.id});
    if (!row || row->text(1) != partnerName) return std::nullopt;
    return Account{row->integer(0), row->text(1)};
}

// Checks an offer against what the account holds now and gives its entries for takeItems, without
// changing anything. An empty string is a valid result, an offer without items; nothing means that
// the offer can't be met.
std::optional<std::string> GameServer::offerEntries(const Account& account, const std::vector<std::string>& slots,
                                                    std::int64_t diamonds) {
    std::string entries;
    for (const std::string& slot : slots) {
        if (slot.empty()) continue;
        const auto entry = offerEntry(slot);
        if (!entry) return std::nullopt;
        entries += *entry;
    }
    const auto owner = services_.db.queryOne("SELECT diamonds FROM accounts WHERE id = ?", {account.id});
    if (diamonds > owner->integer(0)) return std::nullopt;
    // takeItems refuses an empty list, so an offer of diamonds alone must skip it. All slots are
    // checked in one call, so two slots naming the same stack can't promise more than it holds.
    if (!entries.empty() && !takeItems(account, entries, false)) return std::nullopt;
    return entries;
}

/// What the partner is told of one side's offer: the items as strings, slot by slot, and the diamonds.
std::string GameServer::offerForPartner(const Account& side) {
    const auto row = services_.db.queryOne("SELECT items, diamonds FROM trade_offers WHERE account_id = ?", {side.id});
    Value items = Value::array();
    if (const auto stored = parseJson(row->text(0))) {
        for (const Value& slot : stored->items()) {
            // Empty slots stay in the list as empty strings, so every item keeps its slot
            // position.
            items.push(slot.toText().empty() ? std::string() : referencedItemString(side, slot.toText()));
        }
    }
    return toJson(Value::object({{"trade", std::move(items)}, {"d", row->integer(1)}}));
}

void GameServer::reportOffer(const Account& side, const Account& partner) {
    // The partner's lock comes first because the partner receives the event: the flags read as the
    // receiver's own lock, then the sender's. After a first lock by the sender they are "False"
    // and "True".
    const auto locks = services_.db.queryOne(
        "SELECT (SELECT locked FROM trade_offers WHERE account_id = ?), "
        "(SELECT locked FROM trade_offers WHERE account_id = ?)",
        {partner.id, side.id});
    const auto flag = [](std::int64_t locked) { return std::string(locked != 0 ? "True" : "False"); };
    pushTradeEvent(partner.id, {"UPD", offerForPartner(side), flag(locks->integer(0)), flag(locks->integer(1))});
}

ServerReply GameServer::storeTradeOffer(const Account& account, std::string_view json) {
    // This command names no partner, so the account's own offer row supplies one.
    const auto partnerRow =
        services_.db.queryOne("SELECT partner_id FROM trade_offers WHERE account_id = ?", {account.id});
    if (!partnerRow) return ok("NOK");
    const auto offer = parseOffer(json);
    // A refused offer leaves the stored one and both locks as they were.
    if (!offer || !offerEntries(account, offer->slots, offer->diamonds)) return ok("NOK");
    // The references are stored as sent, not the items' texts, so later reads resolve them against
    // the items as they are then.
    Value slots = Value::array();
    for (const std::string& slot : offer->slots) slots.push(slot);
    services_.db.execute("UPDATE trade_offers SET items = ?, diamonds = ? WHERE account_id = ?",
                         {toJson(slots), offer->diamonds, account.id});
    // A changed offer asks both sides to look again.
    services_.db.execute("UPDATE trade_offers SET locked = 0 WHERE account_id IN (?, ?)",
                         {account.id, partnerRow->integer(0)});
    const auto name = services_.db.queryOne("SELECT name FROM accounts WHERE id = ?", {partnerRow->integer(0)});
    reportOffer(account, Account{partnerRow->integer(0), name->text(0)});
    return ok("OK");
}

// The first lock only informs the partner. The second one runs the exchange within the same call,
// so no further command is needed.
ServerReply GameServer::lockTradeOffer(const Account& account, std::string_view partnerName) {
    const auto partner = tradePartner(account, partnerName);
    if (!partner) return ok("NOK");
    services_.db.execute("UPDATE trade_offers SET locked = 1 WHERE account_id = ?", {account.id});
    const auto partnerLocked =
        services_.db.queryOne("SELECT locked FROM trade_offers WHERE account_id = ?", {partner->id});
    if (partnerLocked->integer(0) == 0) {
        reportOffer(account, *partner);
        return ok("OK");
    }
    // "NOK" here means that an offer could no longer be met; exchangeOffers has then cleared both
    // locks.
    return exchangeOffers(account, *partner) ? ok("OK") : ok("NOK");
}

// Works in two passes: both offers are checked before anything moves, so a failure on the second
// side can't leave the first one half traded. Both offer rows must exist when it is called.
bool GameServer::exchangeOffers(const Account& first, const Account& second) {
    struct Side {
        // A reference to the caller's account, which outlives this call.
        const Account& account;
        std::string entries;
        std::int64_t diamonds = 0;
    };
    std::vector<Side> sides;
    const std::array accounts{&first, &second};
    for (const Account* account : accounts) {
        const auto row =
            services_.db.queryOne("SELECT items, diamonds FROM trade_offers WHERE account_id = ?", {account->id});
        std::vector<std::string> slots;
        if (const auto stored = parseJson(row->text(0))) {
            for (const Value& slot : stored->items()) slots.push_back(slot.toText());
        }
        // Items or diamonds may have been spent since the offer was stored, so the earlier check
        // is not relied on.
        const auto entries = offerEntries(*account, slots, row->integer(1));
        if (!entries) {
            // Something offered is gone since: nobody gets anything, and both look again.
            services_.db.execute("UPDATE trade_offers SET locked = 0 WHERE account_id IN (?, ?)",
                                 {first.id, second.id});
            return false;
        }
        sides.push_back({*account, *entries, row->integer(1)});
    }
    for (size_t index = 0; index < sides.size(); ++index) {
        const Side& giver = sides[index];
        // With two sides, 1 - index is the other one: 0 gives 1 and 1 gives 0.
        const Account& taker = sides[1 - index].account;
        if (!giver.entries.empty()) {
            const std::vector<Item> given = takeItems(giver.account, giver.entries).value_or(std::vector<Item>{});
            for (Item item : given) {
                // The piece goes over without the giver's uid, since the rest of a split stack
                // stays under it: 4 offered out of 10 leave 6 with the giver.
                item.uid.reset();
                giveItem(taker.id, std::move(item));
            }
        }
        // Each account is the giver once, so its update_id rises once. Gifts both ways balance
        // out: 100 against 30 leaves the first side with 70 less and the second with 70 more.
        services_.db.execute("UPDATE accounts SET diamonds = diamonds - ?, update_id = update_id + 1 WHERE id = ?",
                             {giver.diamonds, giver.account.id});
        services_.db.execute("UPDATE accounts SET diamonds = diamonds + ? WHERE id = ?", {giver.diamonds, taker.id});
    }
    // Removing both rows ends the trade, and both accounts are free for new requests.
    services_.db.execute("DELETE FROM trade_offers WHERE account_id IN (?, ?)", {first.id, second.id});
    pushTradeEvent(first.id, {"SUC"});
    pushTradeEvent(second.id, {"SUC"});
    return true;
}

ServerReply GameServer::cancelTrade(const Account& account, std::string_view partnerName) {
    const auto partner = tradePartner(account, partnerName);
    if (!partner) return ok("NOK");
    // The offered items and diamonds never left their owners, so deleting the two rows is all that
    // a cancellation needs.
    services_.db.execute("DELETE FROM trade_offers WHERE account_id IN (?, ?)", {account.id, partner->id});
    pushTradeEvent(partner->id, {"X"});
    return ok("OK");
}

}  // namespace drunvald::standin
