#pragma once

#include <string_view>
#include <vector>

#include "battle/rules/wave_spawner.h"
#include "combat/world/battle_unit.h"

namespace drunvald {

/// The units that the battle scene joins, each behind the small face that the scene calls. A unit that another part
/// of the battle builds takes the place of the scene's own when it is handed in; each is reached only from the scene.

/// The waves of a level: the first countdown, one spawn tick, and the skip of a countdown.
class BattleWaves {
public:
    virtual ~BattleWaves() = default;

    virtual const WaveCursor& currentWave() const = 0;
    /// The number that the wave counter counts up to.
    virtual int waveCount() const = 0;
    /// The show phase: the first countdown and the board's start timeline.
    virtual void startWaves() = 0;
    /// One spawn tick; the scene leaves it out while paused or while the tutorial holds the waves.
    virtual void monsterSpawn() = 0;
    /// Cuts the running countdown short and answers the bonus in metal; 0 when no countdown runs.
    virtual double skipCountdown() = 0;
    /// Whether the countdown of a main wave is running, so that the wave ring shows.
    virtual bool countdownRunning() const = 0;
};

/// The end of a level: the check every two seconds, and the win that a cut-scene or a conversation closes with.
class LevelEnd {
public:
    virtual ~LevelEnd() = default;

    virtual void endLevelCheck() = 0;
    virtual void endLevelWin() = 0;
    /// Once the level has ended it holds the pause for good.
    virtual bool hasEnded() const = 0;
};

/// Conversations, cut-scenes and the shade that swallows the input while they run.
class BattleStory {
public:
    virtual ~BattleStory() = default;

    struct Conversation {
        std::string_view id;
        /// Called when a closing answer is chosen; without it the level is won.
        std::function<void()> onComplete;
        bool withShade = false;
    };
    /// The town's introductions: false when the conversation does not exist.
    virtual bool startNewConversation(const Conversation& conversation) = 0;
    virtual void newMovementShade() = 0;
    virtual void removeMovementShade() = 0;
    virtual bool hasMovementShade() const = 0;
};

/// The guardian as the battle scene drives it; the guardian implements it. Until the show phase there is none.
class BattleGuardian {
public:
    virtual ~BattleGuardian() = default;

    virtual BattleUnit& unit() = 0;
    virtual bool isAlive() const = 0;
    virtual Vec2 position() const = 0;
    /// The steering of the keys and the pad, in map units from the guardian; none stops it.
    virtual void setJoystickDirection(std::optional<Vec2> direction) = 0;
    virtual bool hasJoystickDirection() const = 0;
    /// The per-tick step.
    virtual void performAction(const UnitList& monsters) = 0;
    /// The guardian's coin multipliers worked into a killed monster's reward.
    virtual double calcMetalscraps(const BattleUnit& monster) const = 0;
    /// The guardian gains the monster's experience and drops.
    virtual void killed(BattleUnit& monster) = 0;
    /// Its pending timers halt and go on; one that is already halted keeps its time.
    virtual void pauseTimers(bool paused) = 0;
    /// The ability wheel and the consumable bar in change mode, while the pause menu is open.
    virtual void setChangeMode(bool changing) = 0;
    /// The towers have taken the guardian's changed multipliers in this tick.
    virtual bool updateTowersFlag() const = 0;
    virtual void clearUpdateTowersFlag() = 0;
    /// The guardian's level and the filled share of its level bar.
    virtual int level() const = 0;
    virtual double levelProgress() const = 0;
    virtual void destroy() = 0;
};

}  // namespace drunvald
