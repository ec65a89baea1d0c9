#pragma once

#include <optional>
#include <string>
#include <vector>

namespace drunvald {

/// The monster ids of each group. Group t, counted from 1, is sent by the spawn points of type t.
using MonsterGroups = std::vector<std::vector<int>>;

/// Some monsters of one kind within a main wave.
struct WaveEntry {
    /// An index from 0 into the level's `typeConv`; in a table fresh from the wave generator, a monster id.
    int id = 0;
    int number = 1;
    /// Spawn ticks before the first of them.
    std::optional<double> delay;
    /// One monster at one spawn point for each count; otherwise one on every path of every fitting spawn point.
    bool solo = true;
    int robustness = 0;
    /// The UIDs of the items that they drop.
    std::vector<std::string> it;

    bool operator==(const WaveEntry&) const = default;
};

/// One step of the wave counter.
struct MainWave {
    std::vector<WaveEntry> entries;
    std::optional<int> waveDifficulty;
    std::optional<int> waveRobustness;
    /// The group, counted from 1, that is announced when the countdown begins.
    std::optional<int> ft;

    bool operator==(const MainWave&) const = default;
};

/// What the wave generator makes one main wave from.
struct WaveRecipe {
    /// Difficulty points to spend on the whole main wave.
    double totalDif = 10;
    /// The number of sub-waves.
    int wvs = 3;
    /// The countdown before each sub-wave after the first, in pairs of spawn ticks.
    double delay = 20;
    std::optional<int> waveDifficulty;
    std::optional<int> waveRobustness;
    /// Monsters that lead the wave, outside its budget.
    std::vector<int> boss;
    /// By group. When given, only the groups whose flag is there and false take part.
    std::optional<std::vector<bool>> ignoreTypes;

    bool operator==(const WaveRecipe&) const = default;
};

}  // namespace drunvald
