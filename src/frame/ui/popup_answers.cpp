/*
 * Builds the standard buttons of a popup and places them by shares of its background. Whether
 * `onButtonYes` is given decides between a single OK and a pair with Cancel; either way
 * `addPopupButton` wraps the callback so that the popup closes after it.
 */
#include "frame/ui/popup_answers.h"

namespace drunvald {
namespace {

/// Shares of the background.
constexpr double kButtonsDown = 0.32;
constexpr Size kButtonSize{0.3, 0.16};
constexpr double kButtonsApart = 0.2;
constexpr double kFontSize = 0.06;

}  // namespace

Button& addPopupButton(Popup& popup, Frame& frame, Button::Params params) {
    params.defaultFile = "images/buttons/play2.png";
    params.overFile = "images/buttons/play2-over.png";
    params.onRelease = [&popup, onAnswer = std::move(params.onRelease)] {
        // The callback may itself remove the popup, so `hide` is called only if it is still there.
        const Ref<Popup> alive = popup;
        if (onAnswer) onAnswer();
        if (alive) popup.hide();
    };
    return popup.add<Button>(frame, std::move(params));
}

void addAnswers(Popup& popup, Frame& frame, Size background, PopupAnswers answers) {
    const auto add = [&](std::string label, double across, Button::Callback onAnswer) -> Button& {
        return addPopupButton(popup, frame,
                              {.position = {across * background.width, kButtonsDown * background.height},
                               .size = {kButtonSize.width * background.width, kButtonSize.height * background.height},
                               .label = std::move(label),
                               .fontSize = kFontSize * background.height,
                               .onRelease = std::move(onAnswer)});
    };
    std::string okLabel = answers.okLabel ? std::move(*answers.okLabel) : frame.translate("OK");
    // Without `onButtonYes` the `onButtonNO` callback is not used.
    if (!answers.onButtonYes) {
        add(std::move(okLabel), 0, std::move(answers.onButtonOK));
        return;
    }
    // On a background 400 wide the two lie 160 apart and are 120 wide each, which leaves a gap of
    // 40.
    Button& yes = add(std::move(okLabel), -kButtonsApart, std::move(answers.onButtonYes));
    yes.addLabelDependency(add(frame.translate("Cancel"), kButtonsApart, std::move(answers.onButtonNO)));
}

}  // namespace drunvald
