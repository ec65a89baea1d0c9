/*
 * Opens the stored boxes with their defaults and derives the run's working values from them. The
 * databox comes first, because the platform settings, the sound flags and applySettings all read
 * it. Settings that depend on the device are filled in after opening, so the general defaults are
 * the same everywhere.
 */
#include "frame/state/game_state.h"

#include <algorithm>

namespace drunvald {
namespace {

Value settingsDefaults() {
    return Value::object({
        {"isSoundOn", true},
        {"isMusicOn", true},
        {"isHelpShown", true},
        {"isNotificationOn", true},
        {"isLockMaterialsOn", true},
        {"overscanValue", 0},
        {"isTowerDamageOn", true},
        {"isHeroDamageOn", true},
        {"isAfflictionDamageOn", true},
        {"isMonsterAnimeOn", true},
        {"language", "english"},
        {"rememberMe", true},
        {"zoomValue", 40},
        {"speedMode", 1},
        {"goToNewSpawnPoints", true},
        {"autoCastEnabled", true},
        {"autoCast", "No Autocast"},
        {"moveCamWithMouse", true},
        {"lockCameraJoystick", true},
        {"guardian_down", "s"},
        {"guardian_left", "a"},
        {"guardian_right", "d"},
        {"guardian_up", "w"},
        {"key_ability1", "space"},
        {"key_ability2", "1"},
        {"key_ability3", "3"},
        {"key_ability4", "2"},
        {"key_ability5", "4"},
        {"key_ability6", "5"},
        {"key_ability7", "6"},
        {"key_ability8", "7"},
        {"key_change_speed", "f"},
        {"key_deselect_element", "escape"},
        {"key_direction1", "left"},
        {"key_direction2", "right"},
        {"key_direction3", "up"},
        {"key_direction4", "down"},
        {"key_hide_chat", "c"},
        {"key_item1", "q"},
        {"key_item2", "e"},
        {"key_item3", "r"},
        {"key_item4", "t"},
        {"key_next_wave", "z"},
        {"key_open_chat", "enter"},
        {"key_refill_bombs", "y"},
        {"key_sel_guardian", "g"},
    });
}

// Writes only keys that are still null, so a stored choice, false included, survives every start.
void fillPlatformSettings(StorageBox& settings, Platform platform) {
    const auto fill = [&](std::string_view key, bool value) {
        if (settings[key].isNull()) settings.set(key, value);
    };
    if (platform == Platform::Win) {
        // Where termsOfUse is already set, a missing moveOnrightClick is left missing instead of
        // being turned on.
        if (!settings["termsOfUse"].isSet()) fill("moveOnrightClick", true);
        fill("showIngameChat", true);
    }
    // The default is true on Android, Ios and TvOs, and false on Win and MacOs.
    fill("showJoystick", !isDesktop(platform));
}

}  // namespace

GameState::GameState(System& outside) : system(outside) {
    databox.open(settingsDefaults());
    fillPlatformSettings(databox, system.platform);
    // A value left in the box by an earlier run is cleared at the start; the session's own one
    // lives in globalData.
    if (!databox["sconString"].isNull()) databox.set("sconString", {});

    chatbox.open(Value::object({{"version", 1}}));
    advbox.open(Value::object({{"level", 0}, {"guardianExperience", 0}}));
    localStorage.bagTab(1).open(Value::object({{"level", 0}}));
    // From this default of -1, the first raiseLookupVersion leads to 0.
    lookupTable.open(Value::object({{"updateID", -1}}));
    npcTable.open(Value::object({{"updateID", 0}}));
    supporterTable.open(Value::object({{"updateID", -1}}));
    statbox.open(Value::object({{"inited", true}}));

    sounds.isSoundOn = databox["isSoundOn"].boolOr(true);
    sounds.isMusicOn = databox["isMusicOn"].boolOr(true);
    sounds.setSoundLevels();
    applySettings();
}

std::string_view GameState::versionString() const {
    return system.platform == Platform::Android ? kApplicationVersion : kVersionString;
}

void GameState::applySettings() {
    constexpr double kUntouchedSlider = 0.5;
    // A stored 3 becomes 1.5, and a missing value counts as 1.
    globalData.speedMode = std::clamp(databox["speedMode"].numberOr(1), 0.5, 1.5);
    // Worked out from the databox and not from the previous result, so repeated calls do not add
    // up. Untouched sliders give 103 and 805 ms, the same as the defaults in GlobalData.
    globalData.longTouchDuration = 100 + 6 * databox["TouchDurationValue"].numberOr(kUntouchedSlider);
    globalData.autocastTouchDur = 800 + 10 * databox["AutoCastTouchDurValue"].numberOr(kUntouchedSlider);
}

}  // namespace drunvald
