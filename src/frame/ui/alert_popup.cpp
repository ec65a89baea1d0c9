/*
 * Shows a message in a popup sized from the screen's width, with the answer buttons added by
 * `addAnswers`. The constructor creates the text object empty and leaves wording and font size to
 * `updateText`, which therefore needs `size_` and `text_` set first.
 */
#include "frame/ui/alert_popup.h"

namespace drunvald {
namespace {

/// Shares of the popup's height.
constexpr double kFontSize = 0.06;
constexpr double kTextRoom = 0.5;
constexpr double kTextUp = 0.08;
/// Of its width.
constexpr double kTextWidth = 0.75;

}  // namespace

AlertPopup::AlertPopup(Group& parent, Frame& frame, Params params)
    : Popup(parent, frame.screen, frame.popups), size_(Size{0.6, 0.4} * frame.screen.width()) {
    add<Image>("images/buttons/alert.png", size_);
    text_ = &add<Text>({.position = {0, -kTextUp * size_.height},
                        .font = kInfotextFont,
                        .color = kFontColor,
                        .width = kTextWidth * size_.width,
                        .align = TextAlign::Center});
    updateText(params.alertText ? *params.alertText : frame.translate("Warning"));
    // A question must be answered: closed by the deselect key, it would run neither answer.
    closesOnDeselectKey = !params.onButtonYes;
    addAnswers(*this, frame, size_,
               {.okLabel = std::move(params.sureButtonLabel),
                .onButtonYes = std::move(params.onButtonYes),
                .onButtonOK = std::move(params.onButtonOK),
                .onButtonNO = std::move(params.onButtonNO)});
}

void AlertPopup::updateText(std::string_view text) {
    if (!exists()) return;
    // Starts again from the full size, since an earlier, longer message may have shrunk the font.
    text_->setFontSize(kFontSize * size_.height);
    text_->setText(text);
    const double room = kTextRoom * size_.height;
    // A text 1.25 times as high as the room gets 0.8 of the font size.
    if (text_->height() > room) text_->setFontSize(text_->fontSize() * room / text_->height());
}

}  // namespace drunvald
