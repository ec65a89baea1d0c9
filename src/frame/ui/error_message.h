#pragma once

#include "frame/ui/alert_popup.h"

namespace drunvald {

/// Tells the player of an error that the battle cannot recover from, and asks whether to leave the stage. Shown at
/// once over the current scene; null when there is none.
AlertPopup* showErrorMsg(Frame& frame, std::string_view code, Button::Callback leaveStage);

}  // namespace drunvald
