// The guardian's talent allocation.

#include "engine/core/json.h"
#include "standin/server/game_server.h"
#include "talents/talent_build.h"

namespace drunvald::standin {

ServerReply GameServer::onTalentCommand(const Account& account, const Envelope& envelope) {
    if (envelope.command == "SUMMARY") return storeTalentSummary(account, envelope.arguments);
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

}  // namespace drunvald::standin
