#pragma once

#include "engine/stage/scroll_view.h"
#include "engine/stage/shape.h"
#include "engine/stage/text.h"
#include "engine/stage/text_input.h"

namespace drunvald {

/// A box in which several lines are written. A touch gives it the keyboard, and it keeps the caret in view.
class TextBox : public Group {
public:
    struct Params {
        Vec2 position;
        Size size;
        std::string_view font = kSystemFont;
        double fontSize = 20;
        std::string placeholder;
        Color backgroundColor = kWhite;
    };

    TextBox(Group& parent, const Params& params);

    TextInput& input() const { return input_; }
    const std::string& text() const { return input_.text(); }
    void setText(std::string text);

private:
    void refresh();

    TextInput& input_;
    ScrollView& view_;
    Text& placeholder_;
    Text& label_;
    Line& caret_;
};

}  // namespace drunvald
