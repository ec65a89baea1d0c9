#pragma once

#include "frame/ui/frame.h"

namespace drunvald {

/// The title of the system's own alerts, which no language changes.
inline constexpr const char* kGameTitle = "Drunvald";

/// Asks in the system's own alert whether to end the game; "Yes" ends it.
void askToQuit(Frame& frame);

}  // namespace drunvald
