#include "frame/ui/alert_popup.h"

namespace drunvald {
namespace {

/// Shares of the popup's height.
constexpr double kFontSize = 0.06;
constexpr double kTextRoom = 0.5;

}  // namespace

AlertPopup::AlertPopup(Group& parent, Frame& frame, Params params)
    : Popup(parent, frame.screen, frame.popups), size_(Size{0.6, 0.4} * frame.screen.width()) {
    add<Image>("images/buttons/alert.png", size_);
    text_ = &add<Text>({.position = {0, -0.08 * size_.height},
                        .font = kInfotextFont,
                        .color = kFontColor,
                        .width = 0.75 * size_.width,
                        .align = TextAlign::Center});
    updateText(params.alertText);

    if (!params.onButtonYes) {
        addAnswer(frame, params.sureButtonLabel, 0, params.onButtonOK);
        return;
    }
    // A question must be answered: closed by the deselect key, it would run neither answer.
    closesOnDeselectKey = false;
    const double offset = 0.2 * size_.width;
    Button& yes = addAnswer(frame, params.sureButtonLabel, -offset, params.onButtonYes);
    yes.addLabelDependency(addAnswer(frame, frame.translate("Cancel"), offset, params.onButtonNO));
}

void AlertPopup::updateText(std::string_view text) {
    text_->setFontSize(kFontSize * size_.height);
    text_->setText(text);
    const double room = kTextRoom * size_.height;
    if (text_->height() > room) text_->setFontSize(text_->fontSize() * room / text_->height());
}

Button& AlertPopup::addAnswer(Frame& frame, std::string label, double offset, Button::Callback onAnswer) {
    const auto answer = [this, onAnswer = std::move(onAnswer)] {
        if (onAnswer) onAnswer();
        hide();
    };
    return add<Button>(frame, {.position = {offset, 0.32 * size_.height},
                               .size = {0.3 * size_.width, 0.16 * size_.height},
                               .defaultFile = "images/buttons/play2.png",
                               .overFile = "images/buttons/play2-over.png",
                               .label = std::move(label),
                               .fontSize = kFontSize * size_.height,
                               .onRelease = answer});
}

}  // namespace drunvald
