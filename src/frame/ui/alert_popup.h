#pragma once

#include "frame/ui/popup_answers.h"

namespace drunvald {

/// A message with OK, or a question with OK and Cancel: the game's one way to report to the player.
class AlertPopup : public Popup {
public:
    struct Params {
        /// The translated "Warning" when absent; an empty text stays empty.
        std::optional<std::string> alertText;
        /// The translated "OK" when absent.
        std::optional<std::string> sureButtonLabel;
        /// Makes the popup a question, and is called in place of `onButtonOK`.
        Button::Callback onButtonYes;
        Button::Callback onButtonOK, onButtonNO;
    };

    AlertPopup(Group& parent, Frame& frame, Params params);

    /// Writes another message, shrunk to fit like the first.
    void updateText(std::string_view text);
    const Text& text() const { return *text_; }

private:
    Size size_;
    Text* text_ = nullptr;
};

}  // namespace drunvald
