#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/geometry.h"
#include "items/item.h"
#include "online/ui/end_level_popup.h"

namespace drunvald {

class FlowGuardian;

/// Who pauses the battle. Each holds the pause until it lets go itself, and the battle moves again only once nobody
/// holds it; the pause menu is another holder, of the scene's own.
enum class PauseHolder { Tour, CutScene, LevelEnd };

/// The battle scene, as the course of a level sees it: its pause, its life and the few things that only it shows.
class FlowScene {
public:
    virtual ~FlowScene() = default;

    /// False from the moment the scene is left; whatever outlives it must then touch nothing of it.
    virtual bool isAlive() const = 0;
    virtual bool isPaused() const = 0;
    /// Every pause of the battle goes through here. None of these pauses is the player's own.
    virtual void setIsPaused(bool paused, bool keepAudio, PauseHolder holder) = 0;
    virtual bool isEditorMode() const = 0;
    /// The first level's tutorial holds the waves back.
    virtual bool isTutorialOngoing() const = 0;
    virtual void hideInfobar() = 0;
    virtual void goToWorldMap(int adventureID) = 0;
    virtual void writeLog(std::string_view line) = 0;

    virtual int remainingLives() const = 0;
    /// Kill rewards and early-wave bonuses so far.
    virtual double moneyEarned() const = 0;
    /// The monster level of the latest spawn, plus 1, for the pause menu.
    virtual void setMonsterLevel(int level) = 0;
    /// Null until the guardian stands on the board.
    virtual FlowGuardian* guardian() = 0;
};

/// The map's camera. Positions are the map point at the view's top left corner.
class FlowCamera {
public:
    virtual ~FlowCamera() = default;

    virtual Vec2 position() const = 0;
    virtual void moveTo(Vec2 position) = 0;
    virtual void moveSmoothly(Vec2 position, double time, double delay) = 0;
    virtual double zoomFactor() const = 0;
    /// While locked, the frame loop keeps the guardian in the middle of the view, also while the battle is paused.
    virtual void lockToGuardian(bool locked) = 0;
};

/// What the level's end books of the guardian.
struct GuardianRecord {
    /// The level and the filled share of its level bar when the battle began.
    std::optional<int> startLvl;
    std::optional<double> startLvlProgress;
    int level = 1;
    double experience = 0;
    double nextLvlExp = 1;
    double expReceivedThisLvl = 0;
    std::vector<Item> drops;
};

/// The guardian, as cut-scenes walk it and the level's end reads it.
class FlowGuardian {
public:
    virtual ~FlowGuardian() = default;

    virtual bool isAlive() const = 0;
    /// Walks to a map point without using an ability that waits on the cursor, with no target mark and no voice.
    /// False when no walk was started; otherwise `onArrival` is called when it ends.
    virtual bool walkTo(Vec2 point, std::function<void()> onArrival) = 0;
    virtual void placeAt(Vec2 point) = 0;
    /// Turns to face left (-1) or right (1) and remembers it as its last direction.
    virtual void face(int direction) = 0;
    virtual void deselectAbility() = 0;
    virtual GuardianRecord record() const = 0;
    /// How many main waves ahead its gear foresees the treasure demon; none without such gear.
    virtual std::optional<double> demonDetection() const = 0;
};

/// The wave ring, the wave counter and the announcements over the map.
class WaveDisplay {
public:
    virtual ~WaveDisplay() = default;

    /// Shows the ring behind the wave icon and lets it close in `time` milliseconds; the icon pulses meanwhile.
    virtual void runRing(double time) = 0;
    /// Hides the ring, resets it and stops the icon's pulse.
    virtual void hideRing() = 0;
    virtual void pauseRing() = 0;
    virtual void updateWaveCounter(int index) = 0;
    /// The banner of the coming horde, listing these monsters.
    virtual void announceHorde(const std::vector<int>& monsterIds) = 0;
    /// The sign at the top right that the treasure demon is near; it stays until the scene ends.
    virtual void warnOfDemon() = 0;
};

/// The victory and defeat popup. `show` throws when the popup cannot be shown.
class EndLevelScreen {
public:
    virtual ~EndLevelScreen() = default;
    virtual void show(BattleOutcome outcome) = 0;
};

}  // namespace drunvald
