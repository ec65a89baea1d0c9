/*
 * Compares each argument exactly, so case and spelling count; repeating a switch changes nothing,
 * and an unknown one costs an error line but not the start.
 */
#include "app/launch_switches.h"

namespace drunvald {

LaunchSwitches parseLaunchSwitches(std::span<const std::string_view> arguments, Log& log) {
    LaunchSwitches switches;
    for (const std::string_view argument : arguments) {
        if (argument == "--editor") {
            switches.editorMode = true;
        } else if (argument == "--test-mode") {
            switches.testMode = true;
        } else {
            log.error("The game knows no switch {}", argument);
        }
    }
    return switches;
}

}  // namespace drunvald
