#pragma once

#include "battle/flow/battle_spawning.h"
#include "frame/state/game_state.h"

namespace drunvald {

/// Decides, every two seconds, whether the level is over, and ends it: a won level first lets its treasure monsters
/// loose, during which it can no longer be lost, then plays its cut-scene, and at last books the guardian and opens the
/// victory popup; a lost one opens the defeat popup. In endless mode a loss is the run's end and counts as a win.
/// Whatever happens, a level that has ended never stays paused with no way on: it reaches a popup or the world map.
class EndOfLevel {
public:
    static constexpr double kCheckInterval = 2000;
    /// The pause between the last treasure monster and the victory popup.
    static constexpr double kTreasureWinDelay = 3000;

    struct Services {
        FlowScene& scene;
        MovementShade& shade;
        EndLevelScreen& popup;
        Battlefield& field;
        const Grid& grid;
        const BattleSpawning& spawning;
        GameState& state;
        Timers& timers;
        Log& log;
        /// Plays the level's cut-scene, which ends with `endLevelWin`; false when the level has none.
        std::function<bool()> playCutscene;
        /// Asked which towers a win unlocks; null when there is nothing to celebrate.
        Progression* progression = nullptr;
    };

    struct Params {
        /// The level, which the treasure phase empties of its treasure monsters.
        BattleLevel& level;
        std::string levelId;
        int difficulty = 0;
        int adventureID = 1;
    };

    EndOfLevel(Services services, Params params);

    /// Set from the treasure phase on: the guardian cannot die, and a loss wins.
    bool immunity() const { return immunity_; }
    /// From the moment the level began to end; its pause is then no one else's to lift.
    bool hasEnded() const { return hasEnded_; }

    /// The show phase starts the checks.
    void start();
    void endLevelCheck();
    /// Books the win and opens the victory popup. Does nothing once the scene is gone.
    void endLevelWin();

private:
    bool isWinCandidate() const;
    bool isLossCandidate();
    /// True when treasure monsters are on the field now.
    bool releaseTreasure();
    void spawnTreasureMonster(const TreasureMonster& record, const SpawnPoint& point, const PixelPath& path);
    void win();
    void lose();
    void freeze(bool stopMusic);
    BattleOutcome winOutcome(const GuardianRecord& guardian) const;
    std::optional<EndlessProgress> endlessProgress() const;
    std::string saveLevelText() const;
    void storeFallbackMessage(const GuardianRecord& guardian);

    Services services_;
    Params params_;
    Lifetime lifetime_;
    Timer checkTimer_;
    bool immunity_ = false;
    bool endlevelWinOrdered_ = false;
    bool hasEnded_ = false;
    bool outcomeShown_ = false;
};

}  // namespace drunvald
