#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/geometry.h"

namespace drunvald {

class SteamClient;

inline constexpr const char* kVersionString = "p1.0.207.1";

inline constexpr int kSpawnTimeInterval = 250;
inline constexpr int kIntermediateSpawnTimeMulti = 2;
/// In spawn ticks: before the first wave, and between two waves.
inline constexpr int kStartSpawnTimeDelay = 1000 / kSpawnTimeInterval / kIntermediateSpawnTimeMulti * 180;
inline constexpr int kInBetweenSpawnTimeDelay = 1000 / kSpawnTimeInterval / kIntermediateSpawnTimeMulti * 50;

/// The application's own version: its patch notes are named after it. The server is told `kVersionString`.
inline constexpr const char* kApplicationVersion = "1.0.207.1";

inline constexpr const char* kDescriptionFont = "Fontin-Regular.ttf";
inline constexpr const char* kButtonFont = "duality.ttf";
inline constexpr const char* kHeadingFont = kButtonFont;
inline constexpr const char* kInfotextFont = kButtonFont;
inline constexpr const char* kMonospaceFont = "Fonts/COURIER.TTF";

inline constexpr Color kFontColor{1, 1, 0.6};
inline constexpr Color kFontColorWarning{1, 0.2, 0.1};
inline constexpr Color kInkColor = Color::bytes(72, 31, 1);
inline constexpr Color kInkShadow{0.5, 0.5, 0.3};
inline constexpr Color kNotificationColor = Color::bytes(0, 255, 127);
inline constexpr Color kSetColor{0, 1, 0.6};
inline constexpr Color kSetTitleColor = kSetColor;
inline constexpr Color kVoidItemColor = kSetColor;
inline constexpr Color kVoidItemTitleColor = kSetColor;
inline constexpr Color kItemInfoColor{0.1, 0.7, 1};

/// A tab of the bag as the bag popup lists it; its items lie in the box `LocalStorage::bagTab(number)`.
struct BagTab {
    std::string name;
    int number = 1;
};

/// What the whole game shares for the length of one run. None of it is saved.
struct GlobalData {
    static constexpr int kLowestWaveIndex = 0;
    static constexpr int kMaxDifficulty = 7;
    static constexpr int kItemAbilitySlots = 4;
    static constexpr int kRegions = 4;
    static constexpr int kAbilitySlots = 8;
    static constexpr int kAbilitySlotsVisible = 6;
    static constexpr int kLevelCount = 20;

    std::string httpAddress;
    /// The session's credential.
    std::string sconString;
    bool loggedIn = false;
    /// The server says a private chat message waits to be read.
    bool pm_msg_waiting = false;

    /// The bag slots of the whole account, which its tabs share.
    int tBs = 0;
    int bagTabCount = 1;
    /// Empty until the item placement has been fetched, or has failed to be.
    std::vector<BagTab> bagTabs;

    double levelIncPerDifficulty = 10;
    double speedMode = 1;
    /// In milliseconds.
    double longTouchDuration = 103;
    double autocastTouchDur = 805;

    std::optional<Vec2> mouse;
    std::string lastSystemMessage;

    /// Null where the game was not started from Steam.
    SteamClient* steamworks = nullptr;
    /// The Steam account that the server has linked to this one, once it has said so.
    std::optional<std::string> storedSteamID;
    /// Set by the screens that want to hear of these; each is called only while it is set.
    std::function<void(bool shown)> onOverlayStatusChanged;
    std::function<void(const std::string& userId)> onSteamUserInfoUpdated;
    /// One achievement id for every kill of a marked monster since the game started; made at the first such kill and
    /// never emptied, so an id stands in it once a kill.
    std::optional<std::vector<std::string>> monsterAchievements;

    /// Every board element takes the next number as its `uniqueID`, in every battle and town visit of the run.
    int boardElementsMade = 0;

    bool editorMode = false;
    bool testMode = false;
    bool logfile = false;

    /// The monsters' pace in a battle: 1, 1.5 or 2. Every battle starts at 1.
    double monsterSpeed = 1;
    /// The key binding that the next key press is stored under, while a shortcut label waits for one.
    std::optional<std::string> nextKeyPressSetTo;
    /// Set by the ability wheel and the consumable bar, which show the bindings: called after a capture.
    std::function<void()> abilityKeyUpdateFunction;
    std::function<void()> itemAbilityKeyUpdateFunction;
};

}  // namespace drunvald
