#pragma once

#include <span>
#include <string_view>

#include "engine/core/log.h"

namespace drunvald {

/// What the command line switches on for the level designers: "--editor" turns a battle into the level editor,
/// "--test-mode" opens every checkpoint and level and lets a battle write its level. A player's start names neither.
struct LaunchSwitches {
    bool editorMode = false;
    bool testMode = false;
};

/// The arguments after the program's name. One that the game does not know is logged and passed over.
LaunchSwitches parseLaunchSwitches(std::span<const std::string_view> arguments, Log& log);

}  // namespace drunvald
