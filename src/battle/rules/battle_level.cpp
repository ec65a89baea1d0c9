/*
 * Lays the server's start data over an authored level table and tells what the wave counter of the
 * result runs up to. applyStartData tests the first wave and the typeConv list before it relies on
 * the rest, and gives nothing if either fails. After that it copies the table and replaces its
 * fields one by one, some of them only when the server sent a value. The small readers turn
 * loosely typed lists and records into plain structs and put a default where a value can't be
 * read.
 */
#include "battle/rules/battle_level.h"

#include <algorithm>
#include <functional>

#include "engine/core/value.h"

namespace drunvald {
namespace {

// Marks an id that can't be read. It is negative, so the spawner's range check turns the entry
// down instead of indexing with it.
constexpr int kNoMonster = -1;

/// A list that has named keys as well arrives as a table with the keys "1", "2" and so on.
Value::Array positionsOf(const Value& list) {
    // Keyed elements follow the plain ones and go on from their count: after two plain items the
    // walk looks for "3", and the first number that is missing ends it.
    Value::Array items = list.items();
    while (list.has(std::to_string(items.size() + 1))) items.push_back(list[std::to_string(items.size() + 1)]);
    return items;
}

template <class Reader>
auto readEach(const Value& list, Reader read) {
    // std::invoke takes member function pointers as well as functions, so &Value::toText can serve
    // as a reader.
    std::vector<std::invoke_result_t<Reader, const Value&>> results;
    for (const Value& item : positionsOf(list)) results.push_back(std::invoke(read, item));
    return results;
}

const Value& eitherKey(const Value& record, std::string_view key, std::string_view shortKey) {
    return record[record.has(key) ? key : shortKey];
}

std::vector<int> readNumbers(const Value& list) {
    return readEach(list, [](const Value& number) { return number.intOr(kNoMonster); });
}

WaveEntry readEntry(const Value& entry) {
    // An entry may be a bare number: 5 becomes an entry with id 5 that keeps the struct's defaults
    // for the rest.
    if (!entry.isObject()) return {.id = entry.intOr(kNoMonster)};
    return {.id = entry["id"].intOr(kNoMonster),
            .number = entry["number"].intOr(1),
            .delay = eitherKey(entry, "delay", "d").asNumber(),
            .solo = entry["solo"].boolOr(true),
            .robustness = entry["robustness"].intOr(0),
            .it = readEach(entry["it"], &Value::toText)};
}

MainWave readWave(const Value& wave) {
    return {.entries = readEach(wave, readEntry),
            .waveDifficulty = eitherKey(wave, "waveDifficulty", "wd").asInt(),
            .waveRobustness = eitherKey(wave, "waveRobustness", "wr").asInt(),
            .ft = wave["ft"].asInt()};
}

TreasureMonster readTreasureMonster(const Value& record) {
    return {.id = record["id"].intOr(kNoMonster),
            .it = readEach(record["it"], &Value::toText),
            .hp = record["hp"].numberOr(1),
            .dmg = record["dmg"].numberOr(1),
            .cdm = record["cdm"].numberOr(1)};
}

}  // namespace

int waveCount(const BattleLevel& level) {
    if (level.infinityMode) return BattleLevel::kEndlessWaveCount;
    if (!level.waves.empty()) return static_cast<int>(level.waves.size());
    return std::max(1, static_cast<int>(level.wavegenerator.size()));
}

std::optional<BattleLevel> applyStartData(const LevelTable& table, const Value& startData) {
    const Value::Array waves = positionsOf(startData["waves"]);
    const Value::Array firstWave = waves.empty() ? Value::Array() : positionsOf(waves.front());
    if (firstWave.empty() || !firstWave.front().isObject()) return std::nullopt;

    BattleLevel level{table};
    level.typeConv = readNumbers(startData["typeConv"]);
    if (level.typeConv.empty()) return std::nullopt;
    level.waves = readEach(startData["waves"], readWave);
    level.types = readEach(startData["types"], readNumbers);
    level.items = readEach(startData["items"], &Value::toText);
    level.locked_towers = readNumbers(startData["xT"]);
    level.money = startData["mny"].intOr(level.money);
    level.useTimelineOffset = startData["tLO"].intOr(level.useTimelineOffset);
    if (startData["sTL"].isNumber()) level.startTimeLineIndex = startData["sTL"].asInt();
    if (startData.has("uTL")) level.useTimelineChanges = readNumbers(startData["uTL"]);
    // Stays without a value when the server sent no list, which differs from an empty list.
    if (startData["TMs"].isSet()) level.TMs = readEach(startData["TMs"], readTreasureMonster);
    level.infinityMode = startData["infM"].isSet();
    // The waves can't be empty here, since the test at the top has returned by then, so the upper
    // bound is at least 1 as std::clamp requires. With five waves, 9 becomes 5 and 0 becomes 1.
    level.repeatingStartPoint = std::clamp(startData["repP"].intOr(1), 1, static_cast<int>(waves.size()));
    level.treasure_map = startData["treasure_map"].asString();
    return level;
}

}  // namespace drunvald
