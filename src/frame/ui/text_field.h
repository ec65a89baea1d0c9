#pragma once

#include "engine/stage/text.h"
#include "engine/stage/text_input.h"
#include "frame/ui/frame.h"

namespace drunvald {

/// One line of text that the player types. It shows the end of the text that fits, with a caret while it has the
/// keyboard.
class TextField : public Group {
public:
    struct Params {
        Vec2 position;
        Size size;
        std::string text;
        InputType inputType = InputType::NoEmoji;
        std::string placeholder;
        /// Called after the field has taken the change in.
        std::function<void(InputPhase)> onInput;
    };

    TextField(Group& parent, Frame& frame, Params params);

    const std::string& text() const { return input_.text(); }
    void setText(std::string text);
    void addText(const std::string& more) { setText(text() + more); }
    void setIsSecure(bool secure);
    bool isSecure() const { return isSecure_; }
    /// Shrunk to the field's width when it is longer.
    void setPlaceholder(std::string_view text);
    /// Leaves the snippet out of what is drawn, wherever it occurs.
    void hideTextSnippet(std::string snippet);

    /// What the field holds, for a screen that is built again in its place: the text, the hidden snippet and whether
    /// it has the keyboard.
    Value keptInput() const;
    /// Takes back what `keptInput` kept; null changes nothing.
    void restoreInput(const Value& kept);

    bool isActive() const { return input_.hasKeyboard(); }
    /// Does nothing while a popup that the field does not belong to is open: the keyboard is the popup's.
    void setActive();
    void deactivate() { engine().input.setKeyboardFocus(nullptr); }

private:
    Text& addLine(Size size, Color color);
    std::string displayText() const;
    void updateDisplay();
    void blink();
    void giveKeyboardBackWhenShown();

    Frame& frame_;
    Rect& box_;
    Text& drawn_;
    Text& placeholder_;
    Rect& caret_;
    TextInput& input_;
    std::string hiddenSnippet_;
    Lifetime keyboardComing_;
    int blinkFrame_ = 0;
    bool isSecure_ = false;
};

}  // namespace drunvald
