#pragma once

#include "frame/ui/button.h"

namespace drunvald {

/// A message with OK, or a question with OK and Cancel: the game's one way to report to the player.
class AlertPopup : public Popup {
public:
    struct Params {
        std::string alertText = "Warning";
        std::string sureButtonLabel = "OK";
        /// Makes the popup a question, and is called in place of `onButtonOK`.
        Button::Callback onButtonYes;
        Button::Callback onButtonOK, onButtonNO;
    };

    AlertPopup(Group& parent, Frame& frame, Params params);

    void updateText(std::string_view text);

private:
    Button& addAnswer(Frame& frame, std::string label, double offset, Button::Callback onAnswer);

    Size size_;
    Text* text_ = nullptr;
};

}  // namespace drunvald
