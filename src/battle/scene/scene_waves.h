#pragma once

#include "battle/battle_units.h"
#include "battle/rules/wave_spawner.h"

namespace drunvald {

class BattleScene;

/// The battle's own waves: the spawner walks the level's table and the monsters it orders walk from their spawn
/// points. The countdown shows on the wave ring and the wave counter follows the main waves.
class SceneWaves final : public BattleWaves, public SpawnField {
public:
    static constexpr int kInfinityWaves = 999;
    /// Milliseconds that the camera rests on each new spawn point of a tour.
    static constexpr double kTourStop = 1500;

    explicit SceneWaves(BattleScene& scene);

    const WaveCursor& currentWave() const override { return spawner_.currentWave(); }
    int waveCount() const override;
    void startWaves() override;
    void monsterSpawn() override { spawner_.monsterSpawn(); }
    double skipCountdown() override { return spawner_.skipCountdown(); }
    bool countdownRunning() const override;
    void moveToNewSpawnpoints(const std::vector<SpawnPoint>& points, bool keepRunning) override;

    const std::vector<SpawnPoint>& spawnPoints() const override;
    bool hasMonsters() const override;
    void spawn(const SpawnOrder& order) override;
    void mainWaveReached(int index) override;
    void countdownStarted(const MainWave& wave, double ticks) override;
    void countdownOver() override;

private:
    void tourStop(std::vector<Vec2> points, std::size_t next, bool keepRunning);

    BattleScene& scene_;
    SpawnSettings settings_;
    WaveSpawner spawner_;
    Lifetime tour_;
};

}  // namespace drunvald
