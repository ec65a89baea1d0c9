// The account's own forms: login, registration, the forgotten and the new password, logout and the bug report.

#include <fmt/core.h>

#include "standin/server/game_server.h"
#include "standin/server/protocol.h"

namespace drunvald::standin {
namespace {

constexpr std::string_view kNoSteam = "Steam sign-in is not available on this server.";
// An unknown name and a wrong password share this sentence, so the answer does not tell which of
// the two was wrong.
constexpr std::string_view kWrongLogin = "Wrong name or password.";
// Both bounds are inclusive and count bytes: titles of 3 and 50 bytes pass, 2 and 51 are refused.
// A title with letters outside ASCII reaches the limit with fewer characters.
constexpr size_t kShortestBugTitle = 3;
constexpr size_t kLongestBugTitle = 50;

/// "name|escaped name": the name as typed comes first.
std::string typedName(std::string_view nameField) {
    // Without a bar, find gives npos and substr takes the whole field, so "Ann" and "Ann|Ann" both
    // yield "Ann".
    return std::string(nameField.substr(0, nameField.find('|')));
}

}  // namespace

std::string GameServer::openSession(std::int64_t accountId, bool resetOnly) {
    // One session an account: a login elsewhere sends the older one back to the login screen.
    services_.db.execute("DELETE FROM sessions WHERE account_id = ?", {accountId});
    endTrades(accountId);
    std::string sessionId = newSessionId(services_.entropy);
    // The table gets only the digest; the plain id leaves through the return value and cannot be
    // read back from here later.
    services_.db.execute("INSERT INTO sessions (digest, account_id, last_used, reset_only) VALUES (?, ?, ?, ?)",
                         {digestOf(sessionId), accountId, now(), std::int64_t{resetOnly ? 1 : 0}});
    return sessionId;
}

ServerReply GameServer::login(std::string_view body) {
    // Tested on the raw body before it is split, so a Steam form gets this sentence whatever words
    // follow.
    if (body.starts_with("STEAMLOGIN ")) return ok(std::string(kNoSteam));
    const auto words = framedWords(body);
    // Name, password and an empty last word; anything in the third place makes the form malformed.
    if (!words || words->size() != 3 || (*words)[2].empty()) return malformed();
    const std::string& password = (*words)[1];
    const auto row = services_.db.queryOne(
        "SELECT id, password_hash, reset_hash, reset_expires FROM accounts WHERE name = ?", {typedName((*words)[0])});
    if (!row) return ok(std::string(kWrongLogin));

    const std::int64_t id = row->integer(0);
    // The regular password is tried before the temporary one, so its owner gets a full session
    // even while a reset is pending.
    if (verifyPassword(password, row->text(1))) {
        // The owner still knows the password, so a reset that someone asked for lapses.
        services_.db.execute("UPDATE accounts SET reset_hash = NULL, reset_expires = NULL WHERE id = ?", {id});
        return ok("LOGIN" + openSession(id, false));
    }
    // The null test comes first because the expiry is set and cleared together with the hash. The
    // last second still counts: a reset that expires at 5000 is valid at 5000 and not at 5001.
    const bool resetValid = !row->isNull(2) && row->integer(3) >= now();
    // The reset hash stays in place here, so the temporary password keeps working until it
    // expires, a regular login clears it or newPassword replaces it.
    if (resetValid && verifyPassword(password, row->text(2))) return ok("PASSWORD_RESET" + openSession(id, true));
    return ok(std::string(kWrongLogin));
}

ServerReply GameServer::registerAccount(std::string_view body) {
    if (body.starts_with("STEAMREGISTER ")) return ok(std::string(kNoSteam));
    const auto words = framedWords(body);
    if (!words || words->size() != 4 || (*words)[3].empty()) return malformed();
    const std::string& name = (*words)[0];
    const std::string& password = (*words)[1];
    const std::string& email = (*words)[2];
    // The first problem found is the one reported, and no row is written until every check has
    // passed.
    if (const auto problem = accountNameProblem(name)) return ok(*problem);
    if (const auto problem = passwordProblem(password)) return ok(*problem);
    if (!isAcceptedEmail(email)) return ok("Invalid email!");
    if (services_.db.queryOne("SELECT 1 FROM accounts WHERE name = ?", {name})) {
        return ok("This name is already taken.");
    }
    const ServerNumbers& numbers = services_.numbers;
    // The word "nomail" becomes NULL in the email column. The starting numbers are copied into the
    // row, so changing them later affects new accounts and leaves existing ones as they are.
    services_.db.execute(
        "INSERT INTO accounts (name, password_hash, email, diamonds, bag_space, bag_tabs, adventure_slots) "
        "VALUES (?, ?, ?, ?, ?, ?, ?)",
        {name, hashPassword(password, services_.passwordCost), email == "nomail" ? SqlValue{} : SqlValue{email},
         std::int64_t{numbers.startingDiamonds}, std::int64_t{numbers.startingBagSpace},
         std::int64_t{numbers.startingBagTabs}, std::int64_t{numbers.startingAdventureSlots}});
    // The empty marker after ";" has the game log in at once.
    return ok("REGISTERED" + name + ";");
}

ServerReply GameServer::forgotPassword(std::string_view body) {
    const auto words = framedWords(body);
    if (!words || words->size() < 2 || (*words)[1] != "FORGOT_PW") return malformed();
    const std::string& name = (*words)[0];
    // This answer depends on the typed text alone and comes before the lookup, so it gives away
    // nothing about existing accounts.
    if (const auto problem = accountNameProblem(name)) return ok(*problem);
    // The same answer whether or not the account exists, so that nobody learns which names are taken.
    const auto row = services_.db.queryOne("SELECT id, name FROM accounts WHERE name = ?", {name});
    if (!row) return ok("RESETOK");

    const std::string temporary = newTemporaryPassword(services_.entropy);
    // The regular password hash is left alone, so both passwords work side by side. A second
    // request overwrites the first temporary password. The row is updated before the mail goes
    // out, so the password is usable once it is read.
    services_.db.execute("UPDATE accounts SET reset_hash = ?, reset_expires = ? WHERE id = ?",
                         {hashPassword(temporary, services_.passwordCost),
                          now() + services_.numbers.temporaryPasswordSeconds, row->integer(0)});
    // The text states the limit in words, while the real one is temporaryPasswordSeconds; change
    // the two together.
    services_.mailbox.deliver(row->text(1),
                              fmt::format("Someone asked for a new password for the account {}.\n"
                                          "Temporary password: {}\n"
                                          "Log in with it within an hour, then choose a new password. If it was "
                                          "not you, log in as usual and the temporary password lapses.",
                                          row->text(1), temporary));
    return ok("RESETOK");
}

ServerReply GameServer::newPassword(std::string_view body) {
    const auto words = framedWords(body, "Begin ", " End");
    if (!words || words->size() != 2) return malformed();
    const auto account = checkSession((*words)[0], true);
    if (!account) return ok("RELOG");
    const std::string& password = (*words)[1];
    // A refused password leaves the session and the pending reset untouched, so the player can
    // send another one.
    if (const auto problem = passwordProblem(password)) return ok(*problem);
    // One statement sets the new hash and drops the reset, so the temporary password ends together
    // with the old one.
    services_.db.execute("UPDATE accounts SET password_hash = ?, reset_hash = NULL, reset_expires = NULL WHERE id = ?",
                         {hashPassword(password, services_.passwordCost), account->id});
    // openSession deletes the session that sent this form, so the game has to go on with the id in
    // this answer. For a login by temporary password, this is the step from a reset-only session
    // to a full one.
    return ok("PASSWORD_UPDATE" + openSession(account->id, false));
}

ServerReply GameServer::logout(std::string_view body) {
    const auto words = framedWords(body);
    if (!words || words->size() != 1) return malformed();
    // A session that has lapsed already is just as logged out.
    if (const auto account = checkSession((*words)[0])) {
        services_.db.execute("DELETE FROM sessions WHERE account_id = ?", {account->id});
    }
    return ok("OK");
}

ServerReply GameServer::bugReport(std::string_view body) {
    constexpr std::string_view kOpening = "B#+";
    constexpr std::string_view kClosing = "#+E";
    // The length test catches markers that overlap: "B#+E" starts with "B#+" and ends with "#+E",
    // yet has 4 bytes instead of at least 6, and the length passed to substr below would wrap
    // around.
    if (!body.starts_with(kOpening) || !body.ends_with(kClosing) || body.size() < kOpening.size() + kClosing.size()) {
        return malformed();
    }
    // The game turns every run of "#" inside the texts into "# +", so "#+" only ever separates.
    const auto parts = splitOn(body.substr(kOpening.size(), body.size() - kOpening.size() - kClosing.size()), "#+");
    // The parts are the session id, the title and the description, in this order.
    if (parts.size() != 3) return malformed();
    const auto account = checkSession(parts[0]);
    if (!account) return ok("RELOG");
    const std::string& title = parts[1];
    const std::string& description = parts[2];
    if (title.size() < kShortestBugTitle || title.size() > kLongestBugTitle)
        return ok("The title is too short or long.");
    if (description.size() > static_cast<size_t>(services_.numbers.longestBugReportBytes)) {
        return ok("The description is too long.");
    }
    services_.db.execute("INSERT INTO bug_reports (account_id, title, description, received) VALUES (?, ?, ?, ?)",
                         {account->id, title, description, now()});
    return ok("OK");
}

}  // namespace drunvald::standin
