#pragma once

#include <optional>
#include <string>

#include "frame/ui/button.h"

namespace drunvald {

/// The buttons with which the player answers a popup, and what each answer calls before the popup goes.
struct PopupAnswers {
    /// The translated "OK" when absent.
    std::optional<std::string> okLabel;
    /// Makes the popup a question, with Cancel on the right, and is called in place of `onButtonOK`.
    Button::Callback onButtonYes;
    Button::Callback onButtonOK, onButtonNO;
};

/// One of the standard buttons of a popup. It hides the popup after its callback, which may be empty.
Button& addPopupButton(Popup& popup, Frame& frame, Button::Params params);

/// Lays the answers along the bottom of a popup of this background size: OK alone in the middle, or OK on the left
/// and Cancel on the right.
void addAnswers(Popup& popup, Frame& frame, Size background, PopupAnswers answers);

}  // namespace drunvald
