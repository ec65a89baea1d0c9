// The achievements that a game reports for its Steam user.

#include <algorithm>

#include "standin/server/game_server.h"

namespace drunvald::standin {
namespace {

constexpr std::string_view kPrefix = "ACHIEVEMENT_";
constexpr size_t kLongestId = 64;

// The prefix has 12 characters, so between 1 and 52 more may follow it; the bare prefix is
// refused.
bool isAchievementId(std::string_view id) {
    const auto allowed = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; };
    return id.size() > kPrefix.size() && id.size() <= kLongestId && id.starts_with(kPrefix) &&
           std::ranges::all_of(id, allowed);
}

}  // namespace

ServerReply GameServer::onAchievementCommand(const Account& account, const Envelope& envelope) {
    // The arguments read "steam id|id;id;...", and a refusal of any kind is the same "NOK".
    if (envelope.command != "ADD") return ok("NOK");
    const std::string_view arguments = envelope.arguments;
    const size_t bar = arguments.find('|');
    if (bar == arguments.npos) return ok("NOK");
    // Only the Steam user that this account has linked may be granted anything.
    const auto linked =
        services_.db.queryOne("SELECT steam_id FROM accounts WHERE id = ? AND steam_id IS NOT NULL", {account.id});
    if (!linked || linked->text(0) != arguments.substr(0, bar)) return ok("NOK");
    std::vector<std::string> ids;
    for (std::string_view rest = arguments.substr(bar + 1); !rest.empty();) {
        const std::string_view id = rest.substr(0, rest.find(';'));
        // One bad id refuses the whole list. Nothing has been stored at this point, because the
        // inserts wait until all ids are checked.
        if (!isAchievementId(id)) return ok("NOK");
        ids.emplace_back(id);
        // Drops the id and its ";". The last id may have none: with 20 characters left, 21 would
        // be asked for and min holds it to 20.
        rest.remove_prefix(std::min(rest.size(), id.size() + 1));
    }
    if (ids.empty()) return ok("NOK");
    for (const std::string& id : ids) {
        // A row that breaks a uniqueness rule of the table is skipped without an error, and the
        // report is still answered with "OK".
        services_.db.execute("INSERT OR IGNORE INTO achievements (account_id, ach_id, granted) VALUES (?, ?, ?)",
                             {account.id, id, now()});
    }
    return ok("OK");
}

}  // namespace drunvald::standin
