#pragma once

#include "battle/flow/camera_tour.h"
#include "battle/rules/wave_spawner.h"
#include "board/stage/board.h"
#include "combat/world/battlefield.h"

namespace drunvald {

/// Brings a level's waves onto the battlefield: the scene's spawn timer calls `monsterSpawn` every spawn tick, and this
/// makes the monsters that the spawner orders, runs the countdown ring and the spawn buttons, and lets the board change
/// its timeline when a main wave begins, with a camera tour over the spawn points that the change opened.
class BattleSpawning final : SpawnField {
public:
    /// The wall-clock length of a spawn tick; the game speed does not change it.
    static constexpr double kSpawnTick = 250;

    struct Services {
        FlowScene& scene;
        WaveDisplay& display;
        Battlefield& field;
        Board& board;
        CameraTour& tour;
        Random& random;
        Log& log;
    };

    struct Params {
        /// The level as the server's start data left it; it must outlive this.
        const BattleLevel& level;
        int difficulty = 0;
        double levelIncPerDifficulty = 10;
        double speedMode = 1;
        /// The player's monster speed factor, when the battle has one.
        std::optional<double> monsterSpeed;
    };

    BattleSpawning(Services services, Params params);

    const WaveCursor& currentWave() const { return spawner_.currentWave(); }
    /// Whether a main wave's countdown is running, so that the wave ring shows.
    bool countdownRunning() const;
    /// The monster level that the level's difficulty adds.
    double baseDifficulty() const { return settings_.baseDifficulty; }

    /// The show phase: the board takes its starting timeline and the ring runs to the first wave.
    void start();
    /// One spawn tick. An error ends the tick only.
    void monsterSpawn();
    /// Cuts a main wave's countdown short; returns the bonus in metal.
    double skipCountdown() { return spawner_.skipCountdown(); }
    /// The delays that are set from now on are divided by the new factor; those already running keep their length.
    void setMonsterSpeed(double factor) { settings_.monsterSpeed = factor; }
    /// The camera tour over spawn points, such as the tutorial's; with `keepRunning` the battle goes on meanwhile.
    void moveToNewSpawnpoints(const std::vector<SpawnPoint>& points, bool keepRunning);

private:
    const std::vector<SpawnPoint>& spawnPoints() const override;
    bool hasMonsters() const override;
    void spawn(const SpawnOrder& order) override;
    void mainWaveReached(int index) override;
    void countdownStarted(const MainWave& wave, double ticks) override;
    void countdownOver() override;

    std::vector<std::string> dropsOf(const std::vector<std::string>& uids) const;
    void warnOfDemon(int index);
    void changeTimeline(int index);

    Services services_;
    const BattleLevel& level_;
    SpawnSettings settings_;
    WaveSpawner spawner_;
    bool demonWarningShown_ = false;
};

/// The items that `uids` name, each the first of `items` with that UID; a UID without one adds nothing.
std::vector<std::string> itemsOfUids(const std::vector<std::string>& items, const std::vector<std::string>& uids);

}  // namespace drunvald
