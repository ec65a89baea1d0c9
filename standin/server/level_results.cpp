// A finished level: "SUCCESS <drops>|<update id>|<experience>|<level>|<conversations>[|<endless run>]".

#include <algorithm>

#include <fmt/core.h>

#include "engine/core/json.h"
#include "engine/core/numbers.h"
#include "items/item_string.h"
#include "standin/server/game_server.h"
#include "standin/server/level_completion.h"

namespace drunvald::standin {
namespace {

/// The level that stands for conversation changes made outside a battle.
constexpr std::string_view kNoLevel = "-1";

struct LevelMessage {
    std::vector<std::string> dropUids;
    std::int64_t updateId = 0;
    std::string levelId;
    std::vector<std::pair<std::string, std::string>> conversations;
    std::optional<Value> endless;
};

bool isLevelId(std::string_view text) {
    return text == kNoLevel || (!text.empty() && text.size() <= 64 && std::ranges::all_of(text, [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
           }));
}

/// Nothing when a field is missing or not of its form. The game's own experience figure is read and ignored: the
/// server decides what a win is worth.
std::optional<LevelMessage> parseMessage(std::string_view arguments) {
    const std::vector<std::string> fields = splitOn(arguments, "|");
    if (fields.size() != 5 && fields.size() != 6) return std::nullopt;
    LevelMessage message{.levelId = fields[3]};
    for (const std::string& uid : splitOn(fields[0], ";")) {
        if (uid.empty()) continue;
        if (!isItemUid(uid)) return std::nullopt;
        message.dropUids.push_back(uid);
    }
    if (!fields[0].empty() && !fields[0].ends_with(';')) return std::nullopt;
    const auto updateId = wholeNumber<std::int64_t>(fields[1]);
    if (!updateId || !parseNumber(fields[2]) || !isLevelId(message.levelId)) return std::nullopt;
    message.updateId = *updateId;
    for (const std::string& pair : splitOn(fields[4], ",")) {
        if (pair.empty()) continue;
        const size_t colon = pair.find(':');
        if (colon == std::string::npos || colon == 0) return std::nullopt;
        message.conversations.emplace_back(pair.substr(0, colon), pair.substr(colon + 1));
    }
    if (fields.size() == 6) {
        auto run = parseJson(fields[5]);
        if (!run || !run->isObject()) return std::nullopt;
        message.endless = std::move(*run);
    }
    return message;
}

/// The message with its update id left out: a result that waited may have had that field brought up to date.
std::string withoutUpdateId(std::string_view arguments) {
    const size_t first = arguments.find('|');
    const size_t second = arguments.find('|', first + 1);
    return std::string(arguments.substr(0, first)) + std::string(arguments.substr(second));
}

}  // namespace

ServerReply GameServer::bookLevelResult(const Account& account, std::string_view arguments) {
    Database& db = services_.db;
    const auto message = parseMessage(arguments);
    if (!message) return {ServerReply::kOk, "NOK"};
    const auto owner =
        db.queryOne("SELECT selected_slot, update_id, diamonds FROM accounts WHERE id = ?", {account.id});
    if (owner->isNull(0)) return {ServerReply::kOk, "NOK"};
    const std::int64_t slot = owner->integer(0);
    const std::int64_t serverVersion = owner->integer(1);

    // The same result again after its answer was lost: the game still holds the version it had before the booking.
    // A game that was killed meanwhile has fetched the placement since, which gave it the booked version, so a win is
    // known by its start as well: one start gives one win, and its drops were rolled for that start alone. Drops of a
    // kind share its UID, so the same text may also be a new win with like drops: those wait for a win still.
    const std::string digest = digestOf(withoutUpdateId(arguments));
    const bool dropsBooked =
        !message->dropUids.empty() && std::ranges::none_of(message->dropUids, [&](const std::string& uid) {
            return db.queryOne("SELECT 1 FROM pending_drops WHERE uid = ? AND account_id = ?", {uid, account.id})
                .has_value();
        });
    if (const auto last =
            db.queryOne("SELECT digest, booked_version, reply FROM level_results WHERE account_id = ?", {account.id});
        last && last->text(0) == digest &&
        (message->updateId < last->integer(1) || dropsBooked || isStartWon(account, message->levelId))) {
        return {ServerReply::kOk, last->text(2)};
    }

    for (const auto& [key, value] : message->conversations) {
        db.execute("INSERT OR REPLACE INTO conversations (account_id, name, state) VALUES (?, ?, ?)",
                   {account.id, key, value});
    }
    std::string reply = "SUCCESS;";
    if (message->levelId != kNoLevel) {
        const auto won = bookWin(account, slot, message->levelId, message->dropUids);
        if (!won) return {ServerReply::kOk, "NOK"};
        reply += *won;
        if (message->endless) {
            reply += bookScore(account, slot, message->levelId, *message->endless);
        } else {
            reply += bookTreasure(account, slot, message->levelId);
        }
    }
    db.execute("UPDATE accounts SET update_id = ? WHERE id = ?", {serverVersion + 1, account.id});
    db.execute("INSERT OR REPLACE INTO level_results (account_id, digest, booked_version, reply) VALUES (?, ?, ?, ?)",
               {account.id, digest, serverVersion + 1, reply});
    return {ServerReply::kOk, reply};
}

/// Books a won level into the selected adventure and gives the reply's fields.
std::optional<std::string> GameServer::bookWin(const Account& account, std::int64_t slot, const std::string& levelId,
                                               const std::vector<std::string>& dropUids) {
    Database& db = services_.db;
    const ServerNumbers& numbers = services_.numbers;
    const auto guardian =
        db.queryOne("SELECT level, experience FROM adventures WHERE account_id = ? AND slot = ?", {account.id, slot});
    if (!guardian) return std::nullopt;
    const auto start =
        db.queryOne("SELECT difficulty FROM level_starts WHERE account_id = ? AND level_id = ?", {account.id, levelId});
    const int difficulty = start ? static_cast<int>(start->integer(0)) : 0;

    LevelCompletion completion = LevelCompletion::of(db, account.id, slot);
    const bool firstWin = completion.countWin(levelId, difficulty) == 0;
    const std::string orbFields = fillOrb(completion, levelId);
    completion.store(db, account.id, slot);

    const int gained = firstWin ? numbers.firstWinExperience : numbers.repeatWinExperience;
    int level = static_cast<int>(guardian->integer(0));
    double experience = guardian->number(1) + gained;
    while (level < numbers.highestGuardianLevel && experience >= 50.0 * (level + 1)) {
        experience -= 50.0 * (level + 1);
        ++level;
    }
    if (level >= numbers.highestGuardianLevel) experience = std::min(experience, 50.0 * (level + 1));
    db.execute("UPDATE adventures SET level = ?, experience = ? WHERE account_id = ? AND slot = ?",
               {std::int64_t{level}, experience, account.id, slot});

    // Only what this server rolled for the account's battles becomes an item; other UIDs are ignored.
    for (const std::string& uid : dropUids) {
        const auto drop =
            db.queryOne("SELECT text FROM pending_drops WHERE uid = ? AND account_id = ?", {uid, account.id});
        const std::optional<Item> item = drop ? stringToItem(drop->text(0)) : std::nullopt;
        if (!item) continue;
        giveItem(account.id, *item);
        db.execute("DELETE FROM pending_drops WHERE uid = ? AND account_id = ?", {uid, account.id});
    }

    // The start is spent: the same win sent again is known by it, until the level is started anew.
    if (start) {
        db.execute("INSERT OR IGNORE INTO won_starts (account_id, level_id) VALUES (?, ?)", {account.id, levelId});
    }

    const int diamondsWon = firstWin ? numbers.firstWinDiamonds : numbers.repeatWinDiamonds;
    db.execute("UPDATE accounts SET diamonds = diamonds + ? WHERE id = ?", {std::int64_t{diamondsWon}, account.id});
    const auto owner =
        db.queryOne("SELECT diamonds, bag_space, adventure_slots FROM accounts WHERE id = ?", {account.id});
    return fmt::format("DIA{};XG{};EXP{};LVL{};{}bagSpace{};advSlots{};", owner->integer(0), gained,
                       numberText(experience), level, orbFields, owner->integer(1), owner->integer(2));
}

/// A win in a region's level fills its Dark Orb; the reply names the region and its new value when it moved.
std::string GameServer::fillOrb(LevelCompletion& completion, const std::string& levelId) {
    if (!services_.campaign) return {};
    const std::optional<LevelRegion> place = regionOfLevel(*services_.campaign, levelId);
    if (!place) return {};
    const int before = completion.orbValue(place->region);
    const int after = orbAfterWin(before, place->isLast, services_.numbers);
    if (after == before) return {};
    completion.setOrbValue(place->region, after);
    return fmt::format("GRP{};PRG{};", place->region, after);
}

bool GameServer::isStartWon(const Account& account, const std::string& levelId) {
    return services_.db
        .queryOne("SELECT 1 FROM won_starts WHERE account_id = ? AND level_id = ?", {account.id, levelId})
        .has_value();
}

/// The endless run's score, the player's best on this level and the board around the top.
std::string GameServer::bookScore(const Account& account, std::int64_t slot, const std::string& levelId,
                                  const Value& run) {
    Database& db = services_.db;
    const ServerNumbers& numbers = services_.numbers;
    const double waves = std::max(0.0, run["WV"].numberOr(0));
    const double money = std::clamp(run["tMS"].numberOr(0), 0.0, numbers.mostMoneyOfARun);
    const auto points = static_cast<std::int64_t>(std::floor(waves * numbers.pointsPerWave + money));
    db.execute(
        "INSERT INTO scores (account_id, level_id, slot, best) VALUES (?, ?, ?, ?) "
        "ON CONFLICT (account_id, level_id) DO UPDATE SET best = MAX(best, excluded.best), "
        "slot = CASE WHEN excluded.best > best THEN excluded.slot ELSE slot END",
        {account.id, levelId, slot, points});
    const std::int64_t best =
        db.queryOne("SELECT best FROM scores WHERE account_id = ? AND level_id = ?", {account.id, levelId})->integer(0);
    return fmt::format("RNK{};PTS{};OPT{};BRD{};IDX[1];", scoreRank(levelId, best), points, best,
                       toJson(scoreboard(levelId)));
}

std::int64_t GameServer::scoreRank(const std::string& levelId, std::int64_t best) {
    return 1 + services_.db.queryOne("SELECT COUNT(*) FROM scores WHERE level_id = ? AND best > ?", {levelId, best})
                   ->integer(0);
}

Value GameServer::scoreboard(const std::string& levelId) {
    Value board = Value::array();
    for (const SqlRow& row : services_.db.query(
             "SELECT scores.account_id, scores.best, accounts.name, adventures.name, adventures.path, adventures.level "
             "FROM scores JOIN accounts ON accounts.id = scores.account_id LEFT JOIN adventures ON "
             "adventures.account_id = scores.account_id AND adventures.slot = scores.slot "
             "WHERE scores.level_id = ? ORDER BY scores.best DESC, scores.account_id LIMIT ?",
             {levelId, std::int64_t{services_.numbers.leaderboardRows}})) {
        Value entry = Value::object({{"ID", row.integer(0)}, {"PT", row.integer(1)}, {"uNM", row.text(2)}});
        if (!row.isNull(3)) {
            entry.set("gNM", row.text(3));
            entry.set("PTH", row.text(4));
            entry.set("LVL", row.integer(5));
        }
        board.push(std::move(entry));
    }
    return board;
}

}  // namespace drunvald::standin
