#pragma once

namespace drunvald {

/// Interrupt and terminate signals are caught here rather than turned into a window-close event, so that a game
/// stopped from outside (a terminal's Ctrl+C, a kill, a script's time-out) is not logged as though the player had quit.
void catchStopSignals();

/// True once, for each stop signal caught since the last call.
bool takeStopSignal();

}  // namespace drunvald
