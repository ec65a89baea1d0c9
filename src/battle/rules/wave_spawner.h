#pragma once

#include "battle/rules/battle_level.h"
#include "board/grid/grid.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace drunvald {

/// How far the waves have come. Waves and entries count from 1, delays in spawn ticks.
struct WaveCursor {
    int index = 1;
    int subIndex = 1;
    double delayRemaining = 0;
    int numberSpawned = 0;
    double totalDelay = 0;
    bool finished = false;
};

/// One monster that the spawner wants on the field.
struct SpawnOrder {
    int monsterId = 0;
    double difficulty = 0;
    double robustness = 0;
    Vec2 position;
    PixelPath path;
    std::vector<std::string> dropUids;
};

/// The battle, as the spawner sees it.
class SpawnField {
public:
    virtual ~SpawnField() = default;

    virtual const std::vector<SpawnPoint>& spawnPoints() const = 0;
    virtual bool hasMonsters() const = 0;
    virtual void spawn(const SpawnOrder& order) = 0;
    /// The cursor has stepped to a new main wave, or past the last: the time for timeline changes and the counter.
    virtual void mainWaveReached(int index) = 0;
    virtual void countdownStarted(const MainWave& wave, double ticks) = 0;
    /// Repeated on every tick of a main wave's first entry.
    virtual void countdownOver() = 0;
};

/// A change of speed affects only the delays that are set afterwards.
struct SpawnSettings {
    double baseDifficulty = 0;  ///< The monster level that the level's difficulty adds.
    double speedMode = 1;
    double monsterSpeed = 1;
};

/// Walks through a level's waves, one spawn tick at a time, and orders their monsters.
class WaveSpawner {
public:
    WaveSpawner(const BattleLevel& level, const SpawnSettings& settings, SpawnField& field, Random& random, Log& log);

    const WaveCursor& currentWave() const { return cursor_; }
    /// One spawn tick. The battle leaves it out while it is paused or the tutorial holds the waves back.
    void monsterSpawn();
    /// Cuts a main wave's countdown short and gives the bonus in metal for doing so.
    double skipCountdown();

private:
    /// Null past the last wave, except in infinity mode, where the table repeats.
    const MainWave* mainWave() const;
    int repetition() const;
    double scaled(double delay) const;
    bool spawnPass(const MainWave& wave, const WaveEntry& entry);
    const SpawnPoint& drawSpawnPoint(int monsterId);
    std::optional<bool> groupHolds(int type, int monsterId) const;
    void advance(const MainWave& wave);

    const BattleLevel& level_;
    const SpawnSettings& settings_;
    SpawnField& field_;
    Random& random_;
    Log& log_;
    WaveCursor cursor_;
};

}  // namespace drunvald
