#pragma once

#include <string>

#include "engine/stage/display_object.h"

namespace drunvald {

enum class InputType { NoEmoji, Email, Number, MultiLine };
enum class InputPhase { Began, Editing, Submitted, Ended };

/// Collects typed and pasted text while it has the keyboard focus. It draws nothing, and text is added and deleted at
/// its end. It gives the keyboard up when it is hidden by an ancestor or removed.
class TextInput : public DisplayObject {
public:
    explicit TextInput(Group& parent, InputType type = InputType::NoEmoji);

    /// A listener may replace the text.
    Listeners<void(InputPhase)> events;

    const std::string& text() const { return text_; }
    /// Sends no event.
    void setText(std::string text) { text_ = std::move(text); }
    void takeKeyboard();
    bool hasKeyboard() const;

    Bounds localBounds() const override { return {}; }

private:
    friend class Input;

    void type(std::string_view text);
    /// Whether the key belongs to typing, so that nobody else may hear it.
    bool pressKey(const KeyEvent& key);

    InputType type_;
    std::string text_;
};

}  // namespace drunvald
