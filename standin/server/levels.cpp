// The levels: the start with its wave table, the regions' soul crystals and the scoreboards.

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "combat/rows/monster_items.h"
#include "content/table.h"
#include "content/wave_generator.h"
#include "engine/core/json.h"
#include "engine/core/numbers.h"
#include "items/item.h"
#include "items/item_string.h"
#include "standin/server/checkpoint_depth.h"
#include "standin/server/drops.h"
#include "standin/server/game_server.h"
#include "standin/server/level_completion.h"

namespace drunvald::standin {
namespace {

constexpr int kRegions = 4;

/// "level;checkpoint;number" and, for the start, a fourth field that the server does not need (the game speed).
struct LevelArguments {
    std::string level;
    int checkpoint = 0;
    int number = 0;
};

std::optional<LevelArguments> readArguments(std::string_view arguments, size_t fields) {
    const auto parts = splitOn(arguments, ";");
    if (parts.size() != fields || parts[0].empty()) return std::nullopt;
    const auto checkpoint = wholeNumber(parts[1]);
    const auto number = wholeNumber(parts[2]);
    if (!checkpoint || !number || *number < 0) return std::nullopt;
    return LevelArguments{parts[0], *checkpoint, *number};
}

/// The region of a checkpoint, or nothing for a checkpoint that is in none or does not exist.
std::optional<int> regionOf(ContentLibrary& campaign, int checkpoint) {
    try {
        return campaign.checkpoint(checkpoint).group;
    } catch (const ContentError&) {
        return std::nullopt;
    }
}

/// How many checkpoints of the region have a lower number than this one.
int checkpointsBefore(ContentLibrary& campaign, int checkpoint, std::optional<int> region) {
    if (!region) return 0;
    int before = 0;
    for (int earlier = 1; earlier < checkpoint; ++earlier) {
        if (regionOf(campaign, earlier) == region) ++before;
    }
    return before;
}

/// The region's Dark Orb gives its waves more to spend on monsters.
std::vector<WaveRecipe> strengthened(std::vector<WaveRecipe> recipes, int orbStage, const ServerNumbers& numbers) {
    for (WaveRecipe& recipe : recipes) recipe.totalDif *= 1 + numbers.orbWaveBudgetPerStage * orbStage;
    return recipes;
}

std::vector<WaveRecipe> plainRecipes(const ServerNumbers& numbers) {
    std::vector<WaveRecipe> recipes;
    recipes.reserve(static_cast<std::size_t>(std::max(numbers.plainLevelWaves, 0)));
    for (int wave = 0; wave < numbers.plainLevelWaves; ++wave) {
        recipes.push_back({.totalDif = numbers.plainLevelFirstBudget + wave * numbers.plainLevelBudgetStep,
                           .wvs = numbers.plainLevelSubWaves});
    }
    return recipes;
}

/// The monsters of every group, each once, in order of first appearance, then the bosses that only the recipes name:
/// entries name them by their place here.
std::vector<int> typeConversion(const MonsterGroups& groups, const std::vector<MainWave>& waves) {
    std::vector<int> ids;
    const auto note = [&ids](int id) {
        if (std::ranges::find(ids, id) == ids.end()) ids.push_back(id);
    };
    for (const auto& group : groups) std::ranges::for_each(group, note);
    for (const MainWave& wave : waves) {
        for (const WaveEntry& entry : wave.entries) note(entry.id);
    }
    return ids;
}

Value entryRecord(const WaveEntry& entry, const std::vector<int>& typeConv) {
    const auto place = std::ranges::find(typeConv, entry.id) - typeConv.begin();
    Value record = Value::object({{"id", static_cast<int>(place)},
                                  {"number", entry.number},
                                  {"solo", entry.solo},
                                  {"robustness", entry.robustness},
                                  {"it", Value::array()}});
    if (entry.delay) record.set("delay", *entry.delay);
    return record;
}

/// A wave with a difficulty or robustness of its own is sent keyed "1", "2", ..., so that those fit beside its entries.
Value waveRecord(const MainWave& wave, const std::vector<int>& typeConv) {
    if (!wave.waveDifficulty && !wave.waveRobustness && !wave.ft) {
        Value entries = Value::array();
        for (const WaveEntry& entry : wave.entries) entries.push(entryRecord(entry, typeConv));
        return entries;
    }
    Value keyed = Value::object();
    for (size_t i = 0; i < wave.entries.size(); ++i) {
        keyed.set(std::to_string(i + 1), entryRecord(wave.entries[i], typeConv));
    }
    if (wave.waveDifficulty) keyed.set("wd", *wave.waveDifficulty);
    if (wave.waveRobustness) keyed.set("wr", *wave.waveRobustness);
    if (wave.ft) keyed.set("ft", *wave.ft);
    return keyed;
}

/// The first entry of a wave's record, which a solo monster of it carries the drops; null for none.
Value* firstSoloEntry(Value& wave) {
    Value* entry = wave.isArray() ? (wave.size() > 0 ? &wave.editItems().front() : nullptr) : &wave.edit("1");
    if (!entry || !entry->isObject() || !(*entry)["solo"].boolOr(true)) return nullptr;
    return entry;
}

std::uint64_t seedFrom(Entropy& entropy) {
    std::array<std::uint8_t, sizeof(std::uint64_t)> bytes{};
    entropy.fill(bytes);
    std::uint64_t seed = 0;
    for (const std::uint8_t byte : bytes) seed = seed << 8 | byte;
    return seed | 1;
}

}  // namespace

ServerReply GameServer::onLevelCommand(const Account& account, const Envelope& envelope) {
    if (envelope.command == "SUCCESS") return bookLevelResult(account, envelope.arguments);
    // The other commands need the campaign's tables.
    if (!services_.campaign) return {ServerReply::kNotServed, "NOT_SERVED"};
    // The level commands name no adventure: they are for the one picked last.
    const auto selected = services_.db.queryOne(
        "SELECT adventures.slot FROM accounts JOIN adventures ON adventures.account_id = accounts.id "
        "AND adventures.slot = accounts.selected_slot WHERE accounts.id = ?",
        {account.id});
    if (envelope.command == "SCORES") return scores(account, envelope.arguments);
    if (!selected) return ok("NOK");
    const std::int64_t slot = selected->integer(0);
    if (envelope.command == "START") return startLevel(account, slot, envelope.arguments);
    if (envelope.command == "REDUCE") return reduceRegion(account, slot, envelope.arguments);
    if (envelope.command == "INCREASE") return increaseRegion(account, slot, envelope.arguments);
    return {ServerReply::kBadRequest, "UNKNOWN_COMMAND"};
}

/// The waves come from the level's recipes, filled by the game's own generator, and grow with the region's Dark Orb
/// stage, as its drops do; the difficulty is the one asked for.
ServerReply GameServer::startLevel(const Account& account, std::int64_t slot, std::string_view arguments) {
    const auto asked = readArguments(arguments, 4);
    if (!asked) return malformed();
    ContentLibrary& campaign = *services_.campaign;
    LevelTable level;
    std::optional<int> region;
    bool isEndless = false;
    try {
        const CheckpointTable& checkpoint = campaign.checkpoint(asked->checkpoint);
        if (!isLevelOf(checkpoint, asked->level)) return ok("NOK");
        region = checkpoint.group;
        isEndless = checkpoint.scoreboard;
        level = campaign.levelAt(asked->checkpoint, asked->level);
        // A table that names no monsters is played with those of its neighbours at the checkpoint.
        for (const CheckpointLevel& other : checkpoint.levels) {
            if (!level.types.empty()) break;
            level.types = campaign.level(other.id).types;
        }
    } catch (const ContentError&) {
        return ok("NOK");
    }
    if (level.types.empty()) return ok("NOK");

    LevelCompletion completion = LevelCompletion::of(services_.db, account.id, slot);
    const int difficulty = asked->number;
    const int orbStage = region ? completion.orbStage(*region) : 0;
    completion.countTry(asked->level, difficulty);
    completion.store(services_.db, account.id, slot);
    // The win is booked at the difficulty that was played.
    services_.db.execute("INSERT OR REPLACE INTO level_starts (account_id, level_id, difficulty) VALUES (?, ?, ?)",
                         {account.id, asked->level, std::int64_t{difficulty}});
    services_.db.execute("DELETE FROM won_starts WHERE account_id = ? AND level_id = ?", {account.id, asked->level});

    Random random(services_.waveSeed ? *services_.waveSeed : seedFrom(services_.entropy));
    const std::vector<WaveRecipe> recipes =
        strengthened(level.wavegenerator.empty() ? plainRecipes(services_.numbers) : level.wavegenerator, orbStage,
                     services_.numbers);
    const std::vector<MainWave> generated = generateWaves(level.types, recipes, monsterWaveCost, random);
    const std::vector<int> typeConv = typeConversion(level.types, generated);
    Value waves = Value::array();
    for (const MainWave& wave : generated) {
        if (!wave.entries.empty()) waves.push(waveRecord(wave, typeConv));
    }
    if (waves.size() == 0) return ok("NOK");
    const std::int64_t waveCount = static_cast<std::int64_t>(waves.size());
    const DropPlace place{.difficulty = difficulty,
                          .region = region,
                          .checkpointsBefore = checkpointsBefore(campaign, asked->checkpoint, region),
                          .orbStage = orbStage};
    Value drops = rollDrops(account, place, waves, random);
    std::optional<Value> treasure =
        treasureOfStart(account, slot, asked->checkpoint, asked->level, place, random, drops);

    Value types = Value::array();
    for (const auto& group : level.types) {
        Value ids = Value::array();
        for (const int id : group) ids.push(id);
        types.push(std::move(ids));
    }
    Value conversion = Value::array();
    for (const int id : typeConv) conversion.push(id);
    Value table = Value::object({{"waves", std::move(waves)},
                                 {"types", std::move(types)},
                                 {"typeConv", std::move(conversion)},
                                 {"items", std::move(drops)},
                                 {"mny", level.money + services_.numbers.startingMoneyPerCheckpoint *
                                                           checkpointDepth(campaign, asked->checkpoint)},
                                 {"diff", difficulty}});
    if (treasure) table.set("TMs", std::move(*treasure));
    if (isEndless) {
        table.set("infM", 1);
        const std::int64_t repeatFrom = waveCount - services_.numbers.endlessRepeatedWaves;
        if (repeatFrom > 1) table.set("repP", repeatFrom);
    }
    return ok("WAVES_START\n" + toJson(table));
}

/// Gives a few solo monsters an item each, of the level's place. A start forgets the drops of earlier starts, which
/// were not won; the win turns those that it reports into items. Potions, materials and recipes carry the UID of
/// their kind, so a kind rolled again joins the stack that a monster carries already, as far as the kind stacks.
Value GameServer::rollDrops(const Account& account, const DropPlace& place, Value& waves, Random& random) {
    services_.db.execute("DELETE FROM pending_drops WHERE account_id = ?", {account.id});
    std::vector<Item> rolled;
    const int rolls = services_.numbers.dropsPerLevel + services_.numbers.orbDropsPerStage * place.orbStage;
    for (int roll = 0; roll < rolls; ++roll) {
        Value& wave = waves.editItems()[random.whole(0, static_cast<double>(waves.size()) - 1)];
        Value* entry = firstSoloEntry(wave);
        if (!entry) continue;
        Item item = rollDrop(place, random, services_.numbers);
        updateItemUID(item);
        const auto carried = item.uid ? std::ranges::find(rolled, item.uid, &Item::uid) : rolled.end();
        if (carried != rolled.end()) {
            const int joined = carried->count.value_or(1) + item.count.value_or(1);
            const std::optional<int> most = item.subType() ? item.subType()->stack : std::nullopt;
            carried->count = most ? std::min(joined, std::max(*most, 1)) : joined;
            continue;
        }
        if (!item.uid) item.uid = newItemUid();
        entry->edit("it").push(*item.uid);
        rolled.push_back(std::move(item));
    }
    Value drops = Value::array();
    for (const Item& item : rolled) {
        const std::string text = itemToString(item);
        services_.db.execute("INSERT INTO pending_drops (uid, account_id, text) VALUES (?, ?, ?)",
                             {*item.uid, account.id, text});
        drops.push(text);
    }
    return drops;
}

/// Destroying a region's soul crystal lowers its Dark Orb by one stage, once in a cooldown.
ServerReply GameServer::reduceRegion(const Account& account, std::int64_t slot, std::string_view arguments) {
    const auto asked = readArguments(arguments, 3);
    if (!asked) return malformed();
    const std::optional<int> region = regionOf(*services_.campaign, asked->checkpoint);
    if (!region) return ok("NOK");
    if (const auto cooldown =
            services_.db.queryOne("SELECT until FROM crystal_cooldowns WHERE account_id = ? AND slot = ? AND until > ?",
                                  {account.id, slot, now()})) {
        return ok(fmt::format("RED_RM_CD{}", cooldown->integer(0) - now()));
    }
    LevelCompletion completion = LevelCompletion::of(services_.db, account.id, slot);
    const int stage = completion.orbStage(*region);
    if (stage <= 0) return ok("NOK");
    const int value = toInt(DarkOrb{.stage = stage - 1}.value());
    completion.setOrbValue(*region, value);
    completion.store(services_.db, account.id, slot);
    services_.db.execute("INSERT OR REPLACE INTO crystal_cooldowns (account_id, slot, until) VALUES (?, ?, ?)",
                         {account.id, slot, now() + services_.numbers.crystalCooldownSeconds});
    return ok(fmt::format("REDUCEDGRP{};PRG{};", *region, value));
}

/// A region may be raised to one stage below the strongest region's, but never lowered this way.
ServerReply GameServer::increaseRegion(const Account& account, std::int64_t slot, std::string_view arguments) {
    const auto asked = readArguments(arguments, 3);
    if (!asked) return malformed();
    const std::optional<int> region = regionOf(*services_.campaign, asked->checkpoint);
    if (!region) return ok("NOK");
    LevelCompletion completion = LevelCompletion::of(services_.db, account.id, slot);
    int strongest = 0;
    for (int other = 1; other <= kRegions; ++other) strongest = std::max(strongest, completion.orbStage(other));
    if (asked->number <= completion.orbStage(*region) || asked->number > strongest - 1) return ok("NOK");
    const int value = toInt(DarkOrb{.stage = asked->number}.value());
    completion.setOrbValue(*region, value);
    completion.store(services_.db, account.id, slot);
    return ok(fmt::format("INCREASEDGRP{};PRG{};", *region, value));
}

/// "level|All|-1|-1": the board of the level's best endless runs, as a run's win hands it, with the player's own rank
/// and best score when it has run there.
ServerReply GameServer::scores(const Account& account, std::string_view arguments) {
    const auto parts = splitOn(arguments, "|");
    if (parts.size() != 4 || parts[0].empty()) return malformed();
    const Value board = scoreboard(parts[0]);
    if (board.size() == 0) return ok("NO_SCORES");
    std::string own;
    if (const auto best = services_.db.queryOne("SELECT best FROM scores WHERE account_id = ? AND level_id = ?",
                                                {account.id, parts[0]})) {
        own = fmt::format("RNK{};PTS{};", scoreRank(parts[0], best->integer(0)), best->integer(0));
    }
    return ok(fmt::format("SCORES{}BRD{};IDX[1];", own, toJson(board)));
}

}  // namespace drunvald::standin
