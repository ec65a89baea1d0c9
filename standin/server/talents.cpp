// The guardian's talent allocation.

#include "engine/core/json.h"
#include "standin/server/game_server.h"
#include "talents/talent_build.h"

namespace drunvald::standin {

ServerReply GameServer::onTalentCommand(const Account& account, const Envelope& envelope) {
    if (envelope.command == "SUMMARY") return storeTalentSummary(account, envelope.arguments);
    if (envelope.command == "RESET") return resetTalents(account);
    return {ServerReply::kNotServed, "NOT_SERVED"};
}

ServerReply GameServer::storeTalentSummary(const Account& account, std::string_view arguments) {
    // SUMMARY names no slot: it is for the guardian picked last.
    const auto guardian = services_.db.queryOne(
        "SELECT adventures.slot, adventures.path, adventures.level FROM accounts JOIN adventures "
        "ON adventures.account_id = accounts.id AND adventures.slot = accounts.selected_slot WHERE accounts.id = ?",
        {account.id});
    const auto summary = parseJson(arguments);
    if (!guardian || !summary || !summary->isObject()) return {ServerReply::kOk, "NOK"};
    const auto path = parseGuardianPath(guardian->text(1));
    if (!path) return {ServerReply::kOk, "NOK"};
    // A guardian earns one point a level; a build that spends more was not made by the game's rules.
    const TalentBuild build = TalentBuild::fromSummary(*path, *summary);
    if (build.pointsSpent() > guardian->integer(2)) return {ServerReply::kOk, "NOK"};
    services_.db.execute("UPDATE adventures SET talents = ? WHERE account_id = ? AND slot = ?",
                         {build.summary(), account.id, guardian->integer(0)});
    return {ServerReply::kOk, "SUCCESS"};
}

ServerReply GameServer::resetTalents(const Account& account) {
    // The game names the price it expects, but the price is the server's own: it is worked out here from the
    // guardian's level and resets, and the game learns the balance it leads to.
    Database& db = services_.db;
    const auto guardian = db.queryOne(
        "SELECT adventures.slot, adventures.path, adventures.level, adventures.talent_resets, accounts.diamonds "
        "FROM accounts JOIN adventures ON adventures.account_id = accounts.id AND adventures.slot = "
        "accounts.selected_slot "
        "WHERE accounts.id = ?",
        {account.id});
    if (!guardian) return {ServerReply::kOk, "NOK"};
    const auto path = parseGuardianPath(guardian->text(1));
    if (!path) return {ServerReply::kOk, "NOK"};
    const double cost =
        getTalentResetCosts(static_cast<int>(guardian->integer(2)), static_cast<int>(guardian->integer(3)));
    if (guardian->number(4) < cost) return {ServerReply::kOk, "Not enough diamonds for a reset."};
    db.execute("UPDATE accounts SET diamonds = diamonds - ? WHERE id = ?", {cost, account.id});
    db.execute("UPDATE adventures SET talent_resets = talent_resets + 1, talents = ? WHERE account_id = ? AND slot = ?",
               {TalentBuild(*path).summary(), account.id, guardian->integer(0)});
    const auto owner = db.queryOne("SELECT diamonds FROM accounts WHERE id = ?", {account.id});
    return {ServerReply::kOk, "RESET MN" + std::to_string(owner->integer(0)) + ";"};
}

}  // namespace drunvald::standin
