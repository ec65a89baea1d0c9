/*
 * Shows what an undrawn TextInput collects, as a label with a caret inside a scroll view. A tap
 * takes the keyboard, and each input event leads to refresh(), which copies the text to the label
 * and then places the caret and scroll height from the label's new layout. setText() refreshes by
 * itself, because the input sends no event for it.
 */
#include "engine/stage/text_box.h"

namespace drunvald {
namespace {

constexpr double kPadding = 10;
constexpr double kBlinkTime = 500;

Text& addLabel(ScrollView& view, const TextBox::Params& params, std::string text, Color color) {
    Text& label = view.content().add<Text>({.text = std::move(text),
                                            .position = {kPadding, kPadding},
                                            .font = params.font,
                                            .fontSize = params.fontSize,
                                            .color = color,
                                            .width = params.size.width - 2 * kPadding});
    label.setAnchor(0, 0);
    return label;
}

}  // namespace

// The caret takes its length from the still empty label, so label_ must be declared, and thus
// built, before caret_.
TextBox::TextBox(Group& parent, const Params& params)
    : Group(parent, params.position),
      input_(add<TextInput>(InputType::MultiLine)),
      view_(add<ScrollView>(
          {.size = params.size, .horizontalScrollDisabled = true, .backgroundColor = params.backgroundColor})),
      placeholder_(addLabel(view_, params, params.placeholder, Color::grey(0.45))),
      label_(addLabel(view_, params, "", kBlack)),
      caret_(view_.content().add<Line>(Vec2{}, Vec2{0, label_.height()}, 2, kBlack)) {
    input_.events.add(*this, [this](InputPhase) { refresh(); });
    onTap([this](const TapEvent&) {
        input_.takeKeyboard();
        return true;
    });
    every(kBlinkTime, [this] { caret_.alpha = 1 - caret_.alpha; });
    refresh();
}

void TextBox::setText(std::string text) {
    input_.setText(std::move(text));
    refresh();
}

void TextBox::refresh() {
    label_.setText(text());
    placeholder_.isVisible = text().empty();
    caret_.isVisible = input_.hasKeyboard();
    // An edit may fall in the dark half of a blink, so the caret is lit again.
    caret_.alpha = 1;
    // Aligning the caret's lower end with the text's puts it on the last line, where typing goes
    // on.
    caret_.setPosition({kPadding + label_.layout().endX, kPadding + label_.height() - caret_.reach.y});
    view_.setScrollHeight(label_.height() + 2 * kPadding);
    if (input_.hasKeyboard()) view_.scrollToBottom();
}

}  // namespace drunvald
