/*
 * Builds a popup from a parchment image, a scroll view full of paragraphs and one or two answer
 * buttons. The paragraphs are measured while they are added, and the result trims the view's
 * height; the buttons are placed by the untrimmed height. Whether `onButtonYes` is set decides
 * between a single answer and a question with Cancel. An answer runs its callback and then hides
 * the popup.
 */
#include "frame/ui/scroll_popup.h"

#include <algorithm>

#include "frame/ui/wheel_scroll_view.h"

namespace drunvald {
namespace {

/// Shares of the parchment.
constexpr Size kViewShare{0.82, 0.65};
constexpr double kViewRaise = 0.06;
constexpr double kParagraphWidth = 0.75;
constexpr double kFontSize = 0.03;
constexpr double kParagraphGap = 0.6;
constexpr Size kButtonShare{0.2, 0.08};

}  // namespace

ScrollPopup::ScrollPopup(Group& parent, Frame& frame, Params params)
    : Popup(parent, frame.screen, frame.popups), size_(Size{0.9 * frame.screen.width(), 0.9 * frame.screen.height()}) {
    // Must be read before `onButtonYes` is moved into its button below.
    closesOnDeselectKey = !params.onButtonYes;
    add<Image>("images/background/scroll.png", size_);

    const Size viewSize{kViewShare.width * size_.width, kViewShare.height * size_.height};
    const double viewY = -kViewRaise * size_.height;
    view_ = &add<WheelScrollView>(
        ScrollView::Params{.position = {0, viewY}, .size = viewSize, .horizontalScrollDisabled = true});
    const double shown = addParagraphs(view_->content(), params.textTable, kFontSize * size_.height, viewSize);
    // The parchment opens on whole lines: its view ends below the last line that fits, not through the middle of one.
    view_->setSize({viewSize.width, shown});
    // The view is placed by its centre, so the centre rises by half of what was cut off to leave
    // the top edge where it was: cut from 650 to 620, it rises by 15.
    view_->y = viewY - (viewSize.height - shown) / 2;

    // The untrimmed height keeps the buttons in one place whatever the text. Of the 0.6 button
    // heights, 0.5 reach the button's centre and 0.1 is the gap above it.
    const double buttonY = viewY + viewSize.height / 2 + 0.6 * kButtonShare.height * size_.height;
    if (!params.onButtonYes) {
        addAnswer(frame, frame.translate("I Agree"), {0, buttonY}, std::move(params.onButtonOK));
        return;
    }
    const double offset = 0.15 * size_.width;
    Button& yes = addAnswer(frame, frame.translate("I Agree"), {-offset, buttonY}, std::move(params.onButtonYes));
    yes.addLabelDependency(
        addAnswer(frame, frame.translate("Cancel"), {offset, buttonY}, std::move(params.onButtonNO)));
}

// Stacks the paragraphs downwards and finds the last line that ends inside the view. With a view
// 100 high, a font size of 10 and lines of 12, the first line starts at 10, the seventh ends at 94
// and the eighth would end at 106, so 94 is returned. Text that fits completely returns the full
// height.
double ScrollPopup::addParagraphs(Group& content, const std::vector<std::string>& paragraphs, double fontSize,
                                  Size viewSize) {
    double top = fontSize;
    double lastWholeLine = viewSize.height;
    bool filled = false;
    for (const std::string& paragraph : paragraphs) {
        auto& text = content.add<Text>({.text = paragraph,
                                        .position = {viewSize.width / 2, top},
                                        .font = kInfotextFont,
                                        .fontSize = fontSize,
                                        .color = kInkColor,
                                        .width = kParagraphWidth * size_.width,
                                        .align = TextAlign::Center});
        // Makes `top` the upper edge of the text, which the line sums below count from.
        text.anchorY = 0;
        // At least 1, so that a paragraph laid out without lines does not divide by zero.
        const int lines = std::max(1, text.layout().lineCount);
        const double lineHeight = text.height() / lines;
        // Once a line has overflowed the measuring ends, but later paragraphs are still added and
        // stacked, for the player to scroll to. If the first line of a paragraph overflows, the
        // view ends at that paragraph's top.
        for (int line = 1; line <= lines && !filled; ++line) {
            const double bottom = top + line * lineHeight;
            if (bottom > viewSize.height) {
                filled = true;
                lastWholeLine = top + (line - 1) * lineHeight;
            }
        }
        top += text.height() + kParagraphGap * fontSize;
    }
    return lastWholeLine;
}

Button& ScrollPopup::addAnswer(Frame& frame, std::string label, Vec2 position, Button::Callback onAnswer) {
    const double height = kButtonShare.height * size_.height;
    // The callback runs while the popup is still open. An empty one makes the button a plain way
    // to close.
    const auto answer = [this, onAnswer = std::move(onAnswer)] {
        if (onAnswer) onAnswer();
        hide();
    };
    return add<Button>(frame, {.position = position,
                               .size = {kButtonShare.width * size_.width, height},
                               .defaultFile = "images/buttons/play2.png",
                               .overFile = "images/buttons/play2-over.png",
                               .label = std::move(label),
                               .fontSize = 0.5 * height,
                               .onRelease = answer});
}

}  // namespace drunvald
