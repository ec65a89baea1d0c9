#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/rules/wave_spawner.h"
#include "board/stage/board_services.h"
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
    /// The camera tour over spawn points that a timeline change opened; with `keepRunning` the battle goes on.
    virtual void moveToNewSpawnpoints(const std::vector<SpawnPoint>& points, bool keepRunning) = 0;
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
    /// The adventure-box key that a starting conversation of the town waits for, if it names one.
    virtual std::optional<std::string> mapRequirement(std::string_view conversation) const = 0;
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
    /// Its pending timers halt and go on; one that is already halted keeps its time.
    virtual void pauseTimers(bool paused) = 0;
    /// The ability wheel and the consumable bar in change mode, while the pause menu is open.
    virtual void setChangeMode(bool changing) = 0;
    /// The towers have taken the guardian's changed multipliers in this tick.
    virtual bool updateTowersFlag() const = 0;
    virtual void clearUpdateTowersFlag() = 0;
    /// The guardian as the board and its towers see it.
    virtual TowerOwner& towerOwner() = 0;
    /// The guardian's level and the filled share of its level bar.
    virtual int level() const = 0;
    virtual double levelProgress() const = 0;
    virtual void destroy() = 0;
};

/// The first level's tutorial listens here. Each hook may be unset, and clears itself once its step has run.
struct TutorialHooks {
    /// A paid build or upgrade has started its construction.
    std::function<void()> onTowerBought;
    /// A move order by tap, right click or joystick step has succeeded.
    std::function<void()> onGuardianMoved;
    std::function<void()> onGuardianAttacks;
    std::function<void()> onGuardianAttacked;
    std::function<void()> onSpawnButtonPressed;
    std::function<void()> onNextWave;
};

/// The keys that the keyboard layer holds down: four scroll the camera, four steer the guardian.
struct HeldKeys {
    bool up = false, left = false, right = false, down = false;
    bool g_up = false, g_left = false, g_right = false, g_down = false;
};

/// The battle's input: the touch layer, the movement pad, the keys and the controls over the map. It is made at the
/// end of the scene's build and lives as long as the scene.
class BattleControls {
public:
    virtual ~BattleControls() = default;

    /// None while the keyboard layer is not listening.
    virtual const HeldKeys* pressedKeys() const = 0;
    /// A touch holds the movement pad.
    virtual bool movementPadFocus() const = 0;
    /// The pointer's place on the screen, for the camera's scroll at the edges.
    virtual std::optional<Vec2> pointer() const { return std::nullopt; }
    /// Drops every listener, capture and held key; the scene is leaving.
    virtual void stop() = 0;
};

/// The element overlay with the info bar: what opens on a selected element.
class UpgradeOverlay : public SelectionListener {
public:
    /// Brings it to the front, with its shade.
    virtual void show() = 0;
    /// Takes its shade away and sends it to the back.
    virtual void hide() = 0;
    /// Keeps its size on the screen at the map's zoom.
    virtual void rescale(double zoomFactor) = 0;
    /// Above the units and the projectiles, once a tick.
    virtual void toTop() = 0;
};

/// The pause menu at the left edge.
class PauseMenu {
public:
    virtual ~PauseMenu() = default;
    virtual void show() = 0;
    virtual bool isShown() const = 0;
};

}  // namespace drunvald
