#pragma once

#include "content/level_table.h"

namespace drunvald {

class Value;

/// A monster released after the last wave, with the multipliers of its hit points, damage and cooldowns.
struct TreasureMonster {
    int id = 0;
    std::vector<std::string> it;
    double hp = 1;
    double dmg = 1;
    double cdm = 1;
};

/// The level of one battle: the authored table with the server's start data laid over it.
struct BattleLevel : LevelTable {
    /// What the wave counter of an endless level counts up to.
    static constexpr int kEndlessWaveCount = 999;

    std::vector<int> typeConv;
    std::vector<std::string> items;
    std::vector<ElementId> locked_towers;
    std::optional<std::vector<TreasureMonster>> TMs;
    bool infinityMode = false;
    int repeatingStartPoint = 1;
    std::optional<std::string> treasure_map;
};

/// What the wave counter counts up to: 999 for an endless level, else its main waves, else its recipes, else 1. The
/// status bar, the spawner, the editor's wave controls and the level writer all count by it.
int waveCount(const BattleLevel& level);

/// Nothing when no battle can be played from `startData`. A bad wave or entry is kept for the spawner to skip, so that
/// the waves keep the numbers that the server knows them by.
std::optional<BattleLevel> applyStartData(const LevelTable& table, const Value& startData);

}  // namespace drunvald
