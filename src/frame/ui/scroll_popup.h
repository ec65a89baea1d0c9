#pragma once

#include <vector>

#include "engine/stage/scroll_view.h"
#include "frame/ui/button.h"

namespace drunvald {

/// A parchment with paragraphs to read through, such as the terms of use, and "I Agree" below them.
class ScrollPopup : public Popup {
public:
    struct Params {
        std::vector<std::string> textTable;
        /// Makes the popup a question with Cancel, and is called in place of `onButtonOK`. Such a question is not
        /// closed by the deselect key, since that would leave it unanswered.
        Button::Callback onButtonYes;
        Button::Callback onButtonOK, onButtonNO;
    };

    ScrollPopup(Group& parent, Frame& frame, Params params);

    ScrollView& view() const { return *view_; }

private:
    /// Returns how much of the view the lines that fit wholly fill.
    double addParagraphs(Group& content, const std::vector<std::string>& paragraphs, double fontSize, Size viewSize);
    Button& addAnswer(Frame& frame, std::string label, Vec2 position, Button::Callback onAnswer);

    Size size_;
    ScrollView* view_ = nullptr;
};

}  // namespace drunvald
