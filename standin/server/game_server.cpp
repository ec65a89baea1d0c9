/*
 * Takes a request's path and body through one database transaction and gives back a status and
 * text. Account forms and chat commands go straight from the path to their handlers with the raw
 * body, while the other paths first have their envelope parsed and their session checked, then go
 * on to the handler of their subject. Nearly every answer on that second way passes the trade news
 * before it leaves. Building the server prepares the store first: it creates missing tables, moves
 * old item rows to the present key and seeds the UID counter.
 */
#include "standin/server/game_server.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/core.h>

#include "standin/server/protocol.h"

namespace drunvald::standin {
namespace {

// Run at every start, which IF NOT EXISTS makes harmless. It also means that a column added here
// never reaches a table that a store already holds: such a change needs a step of its own, as
// `keyItemsByAccount` is for the item keys. The primary keys carry rules too: `level_results`
// holds one row per account, and `scores` one best per account and level, whichever slot played
// it. NOCASE makes "Anna" and "anna" the same account name.
constexpr std::string_view kSchema = R"(
CREATE TABLE IF NOT EXISTS accounts (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL UNIQUE COLLATE NOCASE,
    password_hash TEXT NOT NULL,
    email TEXT,
    reset_hash TEXT,
    reset_expires INTEGER,
    steam_id TEXT,
    diamonds INTEGER NOT NULL,
    bag_space INTEGER NOT NULL,
    bag_tabs INTEGER NOT NULL,
    adventure_slots INTEGER NOT NULL,
    update_id INTEGER NOT NULL DEFAULT 0,
    selected_slot INTEGER,
    arrangement TEXT,
    last_upload TEXT
);
CREATE TABLE IF NOT EXISTS sessions (
    digest TEXT PRIMARY KEY,
    account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    last_used INTEGER NOT NULL,
    reset_only INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS adventures (
    account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    slot INTEGER NOT NULL,
    name TEXT NOT NULL,
    path TEXT NOT NULL,
    gender TEXT NOT NULL,
    level INTEGER NOT NULL,
    experience REAL NOT NULL,
    talent_resets INTEGER NOT NULL,
    talents TEXT,
    completion TEXT,
    weapon_uid TEXT,
    PRIMARY KEY (account_id, slot)
);
CREATE TABLE IF NOT EXISTS items (
    uid TEXT NOT NULL,
    account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    text TEXT NOT NULL,
    PRIMARY KEY (account_id, uid)
);
CREATE TABLE IF NOT EXISTS crystal_cooldowns (
    account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    slot INTEGER NOT NULL,
    until INTEGER NOT NULL,
    PRIMARY KEY (account_id, slot)
);
CREATE TABLE IF NOT EXISTS treasures (
    account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    slot INTEGER NOT NULL,
    wins INTEGER NOT NULL,
    run_level TEXT,
    PRIMARY KEY (account_id, slot)
);
CREATE TABLE IF NOT EXISTS counters (name TEXT PRIMARY KEY, value INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS bug_reports (
    id INTEGER PRIMARY KEY,
    account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    title TEXT NOT NULL,
    description TEXT NOT NULL,
    received INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS buildings (
    account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    i INTEGER NOT NULL,
    j INTEGER NOT NULL,
    element_id INTEGER NOT NULL,
    rank INTEGER NOT NULL,
    level INTEGER NOT NULL,
    recipes TEXT NOT NULL,
    PRIMARY KEY (account_id, i, j)
);
CREATE TABLE IF NOT EXISTS market_gifts (
    account_id INTEGER PRIMARY KEY REFERENCES accounts(id) ON DELETE CASCADE
);
CREATE TABLE IF NOT EXISTS town_replies (
    account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    digest TEXT NOT NULL,
    reply TEXT NOT NULL,
    PRIMARY KEY (account_id, digest)
);
CREATE TABLE IF NOT EXISTS item_replies (
    account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    digest TEXT NOT NULL,
    reply TEXT NOT NULL,
    PRIMARY KEY (account_id, digest)
);
CREATE TABLE IF NOT EXISTS level_results (
    account_id INTEGER PRIMARY KEY REFERENCES accounts(id) ON DELETE CASCADE,
    digest TEXT NOT NULL,
    booked_version INTEGER NOT NULL,
    reply TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS level_starts (
    account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    level_id TEXT NOT NULL,
    difficulty INTEGER NOT NULL,
    PRIMARY KEY (account_id, level_id)
);
CREATE TABLE IF NOT EXISTS won_starts (
    account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    level_id TEXT NOT NULL,
    PRIMARY KEY (account_id, level_id)
);
CREATE TABLE IF NOT EXISTS pending_drops (
    uid TEXT NOT NULL,
    account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    text TEXT NOT NULL,
    PRIMARY KEY (account_id, uid)
);
CREATE TABLE IF NOT EXISTS scores (
    account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    level_id TEXT NOT NULL,
    slot INTEGER NOT NULL,
    best INTEGER NOT NULL,
    PRIMARY KEY (account_id, level_id)
);
CREATE TABLE IF NOT EXISTS supporters (
    wall TEXT NOT NULL CHECK (wall IN ('legends', 'heroes', 'defenders')),
    position INTEGER NOT NULL,
    name TEXT NOT NULL,
    text TEXT NOT NULL,
    account_id INTEGER REFERENCES accounts(id) ON DELETE SET NULL,
    PRIMARY KEY (wall, position)
);
CREATE TABLE IF NOT EXISTS conversations (
    account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    state TEXT NOT NULL,
    PRIMARY KEY (account_id, name)
);
CREATE TABLE IF NOT EXISTS achievements (
    account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    ach_id TEXT NOT NULL,
    granted INTEGER NOT NULL,
    PRIMARY KEY (account_id, ach_id)
);
CREATE TABLE IF NOT EXISTS booked_requests (
    account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    digest TEXT NOT NULL,
    PRIMARY KEY (account_id, digest)
);
)";

/// Stores of an older stand-in keyed an item by its UID alone, which every account's stack of a kind now shares. Their
/// rows move over as they are, so that the items with the numbers given back then load and work as before.
void keyItemsByAccount(Database& db) {
    for (const std::string table : {"items", "pending_drops"}) {
        // SQLite keeps the text of the CREATE statement in `sqlite_master`, so the old key shows
        // in it word for word.
        const auto schema = db.queryOne("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?", {table});
        // A table made by `kSchema` says "uid TEXT NOT NULL" and is skipped, and so is one that
        // has been moved already, so later starts change nothing.
        if (!schema || schema->text(0).find("uid TEXT PRIMARY KEY") == std::string::npos) continue;
        // Each table moves in a transaction of its own. If `items` is moved and `pending_drops`
        // then fails, the next start skips the first and tries the second again.
        Transaction moving(db);
        // SQLite cannot change a primary key in place, hence the rename, copy and drop. A table
        // name cannot be a bound parameter either, so it is formatted in, from the fixed list
        // above only.
        db.script(fmt::format(R"(
ALTER TABLE {0} RENAME TO {0}_by_uid;
CREATE TABLE {0} (
    uid TEXT NOT NULL,
    account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    text TEXT NOT NULL,
    PRIMARY KEY (account_id, uid)
);
INSERT INTO {0} (uid, account_id, text) SELECT uid, account_id, text FROM {0}_by_uid;
DROP TABLE {0}_by_uid;
)",
                              table));
        moving.commit();
    }
}

constexpr std::string_view kRelog = "RELOG";
// `malformed()` in the header spells the same text, so the two have to change together.
constexpr std::string_view kMalformed = "MALFORMED";

}  // namespace

// The services are kept by value, but the database, clock, entropy and mailbox in them are
// references and have to outlive the server. An exception in here leaves the constructor, as only
// `handle` turns one into a reply.
GameServer::GameServer(Services services) : services_(services) {
    services_.db.script(kSchema);
    keyItemsByAccount(services_.db);
    createChatTables();
    createTradeTables();
    // Needs the `counters` table from `kSchema`. OR IGNORE keeps the value of an existing store,
    // so that a restart does not set the count back to numbers already given out.
    services_.db.execute("INSERT OR IGNORE INTO counters (name, value) VALUES ('item_uid', ?)",
                         {services_.numbers.firstItemUid - 1});
}

// A refusal is an ordinary return and is committed like a success, so what a handler wrote before
// refusing stays. Only an exception undoes the request.
ServerReply GameServer::handle(std::string_view path, std::string_view body) {
    try {
        Transaction transaction(services_.db);
        ServerReply reply = dispatch(path, body);
        // Commits before the reply is returned: if the commit throws, the player gets "NOK" and
        // not a success that was never stored.
        transaction.commit();
        return reply;
    } catch (const std::exception&) {
        // The transaction has been rolled back; the reason stays out of the reply and out of any log, since it may
        // quote what the player sent.
        return {ServerReply::kFailed, "NOK"};
    }
}

// Paths are compared whole, so "/game/ping" without its last slash is unknown.
ServerReply GameServer::dispatch(std::string_view path, std::string_view body) {
    if (path == "/accounts/login/") return login(body);
    if (path == "/accounts/register/") return registerAccount(body);
    if (path == "/accounts/reset/") return forgotPassword(body);
    if (path == "/accounts/pw_reset/") return newPassword(body);
    if (path == "/accounts/logout/") return logout(body);
    if (path == "/accounts/bugreport/") return bugReport(body);
    if (path == "/game/chat/") return onChatCommand(body);
    // A new session path has to be named both here and in `onAccountCommand`.
    if (path == "/accounts/adventure/" || path == "/game/items/" || path == "/game/ping/" || path == "/game/talents/" ||
        path == "/game/level/" || path == "/game/town/" || path == "/accounts/snapshot/" ||
        path == "/game/achievement/" || path == "/game/trade/") {
        return onSessionCommand(path, body);
    }
    return {ServerReply::kNotFound, "UNKNOWN_PATH"};
}

// An unreadable envelope is a 400, but a session that does not hold is a 200 with "RELOG" as its
// text.
ServerReply GameServer::onSessionCommand(std::string_view path, std::string_view body) {
    const auto envelope = parseEnvelope(body);
    if (!envelope) return {ServerReply::kBadRequest, std::string(kMalformed)};
    const auto account = checkSession(envelope->credential);
    if (!account) return {ServerReply::kOk, std::string(kRelog)};
    ServerReply reply = onAccountCommand(*account, path, *envelope);
    // The talent reset goes out through the game's raw sender, which reads no news: its reply comes bare, and the news
    // waits for the next answer.
    if (path == "/game/talents/" && envelope->command == "RESET") return reply;
    // Any command can bring trade news this way, even a ping, whose own answer is just "OK".
    return withTradeEvent(*account, std::move(reply));
}

ServerReply GameServer::onAccountCommand(const Account& account, std::string_view path, const Envelope& envelope) {
    if (path == "/game/ping/") return {ServerReply::kOk, "OK"};
    if (path == "/accounts/adventure/") return onAdventureCommand(account, envelope.command, envelope.arguments);
    if (path == "/game/talents/") return onTalentCommand(account, envelope);
    if (path == "/game/level/") return onLevelCommand(account, envelope);
    if (path == "/game/town/") return onTownCommand(account, envelope);
    if (path == "/game/trade/") return onTradeCommand(account, envelope);
    // The session has been checked by now, but the handler gets only the envelope, not the asking
    // account.
    if (path == "/accounts/snapshot/") return characterSnapshot(envelope);
    if (path == "/game/achievement/") return onAchievementCommand(account, envelope);
    // What is left is "/game/items/". A path added to the list in `dispatch` but not above would
    // end up here as an item command.
    return onItemCommand(account, envelope);
}

// Gives the account of a live session and renews it, so the idle time counts from the last
// accepted request. Nothing comes back for an unreadable credential, an unknown session, another
// account's name, an idle session or a reset-only one where that is not allowed; the caller cannot
// tell these apart.
std::optional<Account> GameServer::checkSession(std::string_view text, bool allowResetOnly) {
    const auto credential = parseCredential(text);
    if (!credential) return std::nullopt;
    const std::string digest = digestOf(credential->sessionId);
    // The table holds digests, so the session id is hashed before the lookup. The name has to
    // match as well, in any case of its letters, since the column compares with NOCASE.
    const auto row = services_.db.queryOne(
        "SELECT accounts.id, accounts.name, sessions.last_used, sessions.reset_only FROM sessions "
        "JOIN accounts ON accounts.id = sessions.account_id WHERE sessions.digest = ? AND accounts.name = ?",
        {digest, credential->name});
    if (!row) return std::nullopt;
    // The last second still counts: with `last_used` 1000 and 600 idle seconds, a request at 1600
    // passes and one at 1601 deletes the session. The deletion lasts because the refusal is
    // committed.
    if (row->integer(2) + services_.numbers.sessionIdleSeconds < now()) {
        services_.db.execute("DELETE FROM sessions WHERE digest = ?", {digest});
        return std::nullopt;
    }
    // Comes before the update, so a refused reset-only session is neither renewed nor deleted.
    if (row->integer(3) != 0 && !allowResetOnly) return std::nullopt;
    services_.db.execute("UPDATE sessions SET last_used = ? WHERE digest = ?", {now(), digest});
    // The name is the stored spelling, not the one that the credential used.
    return Account{row->integer(0), row->text(1)};
}

// Whole seconds, rounded down: 1700.9 gives 1700.
std::int64_t GameServer::now() const {
    return static_cast<std::int64_t>(std::floor(services_.clock.seconds()));
}

}  // namespace drunvald::standin
