#pragma once

#include <optional>

#include "engine/core/geometry.h"
#include "engine/stage/input_events.h"

namespace drunvald {

class Board;
class BoardElement;

/// How a tap or a right click asks the guardian to act.
struct MoveOrder {
    /// Casts the ability that waits on the cursor, but never walks.
    bool noMove = false;
    /// Walks, but leaves the ability on the cursor alone.
    bool ignoreCursor = false;
};

/// The guardian as the battle's input sees it. The guardian implements it.
class InputGuardian {
public:
    virtual ~InputGuardian() = default;

    virtual bool isAlive() const = 0;
    /// An ability waits for the point at which it is cast.
    virtual bool hasItemOnCursor() const = 0;
    /// Casts the ability on the cursor at the point, or walks there. True only when a walk has started.
    virtual bool moveTo(Vec2 mapPoint, MoveOrder order) = 0;
    /// The step in map units that the guardian walks by, every few ticks, while it is set.
    virtual std::optional<Vec2> joystickDirection() const = 0;
    virtual void setJoystickDirection(std::optional<Vec2> step) = 0;
    /// With `centre`, the camera moves to the guardian too.
    virtual void select(bool centre) = 0;

    /// Whether the ability wheel and the consumable bar have been made.
    virtual bool hasAbilityWheel() const = 0;
    virtual bool hasItemBar() const = 0;
    /// Slots count from 1.
    virtual void useAbilityShortcut(int slot) = 0;
    virtual void useItemShortcut(int slot) = 0;
    virtual void refreshAmmunition() = 0;
    /// With "Delayed Autocast": casts the ability on the cursor at the mouse. False where the guardian has no such
    /// cast.
    virtual bool releaseSpellOnMouse() = 0;
};

/// What the input and the controls over the map need of the battle scene. The scene implements it.
class BattleControls {
public:
    virtual ~BattleControls() = default;

    /// False once the scene has begun to close.
    virtual bool isAlive() const = 0;
    virtual bool isPaused() const = 0;
    virtual void setIsPaused(bool paused, bool keepAudio, bool byUser) = 0;
    /// Null before the guardian comes and after it has gone.
    virtual InputGuardian* guardian() = 0;
    virtual Board* board() = 0;

    virtual void nextWave() = 0;
    virtual void showPauseMenu() = 0;
    /// The speed button's step, which the speed key takes too (`BattleHud::changeMonsterSpeed`).
    virtual void changeMonsterSpeed() = 0;
    /// The monsters take the new pace from the next tick on, and so do the wave delays set from then on.
    virtual void monsterSpeedChanged(double factor) = 0;
    virtual void showInfobar(bool visible) = 0;
    /// The town's settings popup.
    virtual void openSettings() = 0;
    /// Restores a minimised in-game chat, else minimises it; nothing in a battle without one.
    virtual void toggleIngameChat() = 0;
    /// After a tap or right click has started a walk: the first level's tutorial listens.
    virtual void onGuardianMoved() {}
    /// A failure of the input that the battle cannot go on from: the player chose to leave for the world map.
    virtual void leaveToWorldMap() = 0;
};

/// The level editor's part of the battle's input. Its editing acts only in editor mode; outside it, the battle calls
/// only `touchBegan`.
class LevelEditorHooks {
public:
    virtual ~LevelEditorHooks() = default;

    /// Every touch start on the map, with its map point, rounded; `closedSelection` tells whether it only closed one.
    virtual void touchBegan(Vec2 mapPoint, bool closedSelection) = 0;
    /// The palette's width at the right edge, which the touch watcher leaves free.
    virtual double sidebarWidth() const = 0;
    /// A touch on a board element in editor mode; true when it is taken.
    virtual bool blockTouch(BoardElement& element, const TouchEvent& touch) = 0;
    /// A key in editor mode, and in test mode for the keys that it allows.
    virtual void editorKey(const KeyEvent& key) = 0;
};

}  // namespace drunvald
