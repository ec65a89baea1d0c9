// The treasure: every few wins of an adventure hide one at the checkpoint of the won level. The next start of one of
// that checkpoint's levels sends the Treasure Demon carrying it, and the win of that start spends it.
//
// The family that holds the treasure lives in the adventure's completion record as `treasure_map`, which the adventure
// table hands to the game; the wins that count towards the next one and the start that carries the demon live here.

#include <algorithm>

#include <fmt/format.h>

#include "content/table.h"
#include "engine/core/json.h"
#include "items/item_string.h"
#include "standin/server/game_server.h"

namespace drunvald::standin {
namespace {

/// Checkpoint numbers are looked up to this one; the campaign's are far fewer.
constexpr int kMostCheckpoints = 64;
/// A treasure item is gear, never a kind that stacks: a stack would share its UID with like drops of the waves.
constexpr int kTriesForGear = 20;

/// The family as the world map marks it: the checkpoint's first level with every "1" taken out.
std::string familyOf(const CheckpointTable& checkpoint) {
    if (checkpoint.levels.empty()) return {};
    std::string family = checkpoint.levels.front().id;
    std::erase(family, '1');
    return family;
}

/// The checkpoint of the map that lists the level among its own levels (a boss run is not one of them). The town and
/// the arenas with a scoreboard hold no treasure.
std::optional<int> treasureCheckpointOf(ContentLibrary& campaign, std::string_view level) {
    for (int number = 1; number <= kMostCheckpoints; ++number) {
        try {
            const CheckpointTable& checkpoint = campaign.checkpoint(number);
            if (checkpoint.scoreboard) continue;
            if (std::ranges::any_of(checkpoint.levels,
                                    [level](const CheckpointLevel& row) { return row.id == level; })) {
                return number;
            }
        } catch (const ContentError&) {
            continue;
        }
    }
    return std::nullopt;
}

}  // namespace

std::string GameServer::heldTreasure(const Account& account, std::int64_t slot) {
    const auto row = services_.db.queryOne(
        "SELECT json_extract(completion, '$.treasure_map') FROM adventures WHERE account_id = ? AND slot = ?",
        {account.id, slot});
    return row && !row->isNull(0) ? row->text(0) : std::string();
}

std::optional<Value> GameServer::treasureOfStart(const Account& account, std::int64_t slot, int checkpointNumber,
                                                 std::string_view level, const DropPlace& place, Random& random,
                                                 Value& items) {
    Database& db = services_.db;
    db.execute("INSERT OR IGNORE INTO treasures (account_id, slot, wins) VALUES (?, ?, 0)", {account.id, slot});
    db.execute("UPDATE treasures SET run_level = NULL WHERE account_id = ? AND slot = ?", {account.id, slot});
    const CheckpointTable& checkpoint = services_.campaign->checkpoint(checkpointNumber);
    const std::string held = heldTreasure(account, slot);
    const bool isFamilyLevel =
        std::ranges::any_of(checkpoint.levels, [level](const CheckpointLevel& row) { return row.id == level; });
    if (held.empty() || held != familyOf(checkpoint) || !isFamilyLevel) return std::nullopt;

    const ServerNumbers& numbers = services_.numbers;
    const DropPlace richer{.difficulty = place.difficulty + numbers.treasureLuckSteps,
                           .region = place.region,
                           .checkpointsBefore = place.checkpointsBefore};
    Value uids = Value::array();
    for (int piece = 0; piece < numbers.treasureItems; ++piece) {
        for (int attempt = 0; attempt < kTriesForGear; ++attempt) {
            Item item = rollDrop(richer, random, numbers);
            updateItemUID(item);
            if (item.uid) continue;
            item.uid = newItemUid();
            const std::string text = itemToString(item);
            db.execute("INSERT INTO pending_drops (uid, account_id, text) VALUES (?, ?, ?)",
                       {*item.uid, account.id, text});
            items.push(text);
            uids.push(*item.uid);
            break;
        }
    }
    db.execute("UPDATE treasures SET run_level = ? WHERE account_id = ? AND slot = ?",
               {std::string(level), account.id, slot});
    return Value::array({Value::object({{"id", numbers.treasureMonsterId},
                                        {"it", std::move(uids)},
                                        {"hp", numbers.treasureHealth},
                                        {"dmg", numbers.treasureDamage},
                                        {"cdm", numbers.treasureCooldown}})});
}

std::string GameServer::bookTreasure(const Account& account, std::int64_t slot, const std::string& levelId) {
    if (!services_.campaign) return {};
    Database& db = services_.db;
    db.execute("INSERT OR IGNORE INTO treasures (account_id, slot, wins) VALUES (?, ?, 0)", {account.id, slot});
    const auto row =
        db.queryOne("SELECT wins, run_level FROM treasures WHERE account_id = ? AND slot = ?", {account.id, slot});
    // The win of the start that carried the demon spends the treasure, whether the demon fell or got away.
    if (!row->isNull(1) && row->text(1) == levelId) {
        db.execute("UPDATE treasures SET run_level = NULL WHERE account_id = ? AND slot = ?", {account.id, slot});
        db.execute(
            "UPDATE adventures SET completion = json_remove(completion, '$.treasure_map') WHERE account_id = ? AND "
            "slot = ?",
            {account.id, slot});
        return "TRM;";
    }
    const std::optional<int> checkpoint = treasureCheckpointOf(*services_.campaign, levelId);
    if (!checkpoint) return {};
    const std::int64_t wins = row->integer(0) + 1;
    db.execute("UPDATE treasures SET wins = ? WHERE account_id = ? AND slot = ?", {wins, account.id, slot});
    if (!heldTreasure(account, slot).empty() || wins % services_.numbers.winsPerTreasure != 0) return {};
    const std::string family = familyOf(services_.campaign->checkpoint(*checkpoint));
    db.execute(
        "UPDATE adventures SET completion = json_set(COALESCE(completion, '{}'), '$.treasure_map', ?) WHERE "
        "account_id = ? AND slot = ?",
        {family, account.id, slot});
    return fmt::format("TRM{};", family);
}

}  // namespace drunvald::standin
