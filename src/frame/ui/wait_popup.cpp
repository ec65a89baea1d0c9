/*
 * Builds a popup over an alert picture sized from the screen's width, with a centred text and,
 * when a cancel callback is given, a button below it. Closing goes through hide, which runs that
 * callback first unless told to be silent.
 */
#include "frame/ui/wait_popup.h"

namespace drunvald {
namespace {

/// Shares of the popup's height.
constexpr double kFontSize = 0.13;
constexpr double kButtonHeight = 0.3;

}  // namespace

WaitPopup::WaitPopup(Group& parent, Frame& frame, Params params)
    : Popup(parent, frame.screen, frame.popups), onButtonCancel_(std::move(params.onButtonCancel)) {
    const Size size = Size{0.4, 0.2} * frame.screen.width();
    add<Image>("images/buttons/alert.png", size);
    // The text moves up to make room for a button: on a screen 1000 wide the popup is 400 by 200,
    // the text sits at -24 and the button at 50.
    const double textY = onButtonCancel_ ? -0.12 * size.height : 0;
    auto& text = add<Text>({.text = params.alertText ? *params.alertText : frame.translate("Warning"),
                            .position = {0, textY},
                            .font = kInfotextFont,
                            .fontSize = kFontSize * size.height,
                            .color = kFontColor,
                            .width = 0.8 * size.width,
                            .align = TextAlign::Center});
    text.shrinkToFit({0.8 * size.width, 0.55 * size.height});
    if (!onButtonCancel_) return;
    add<Button>(frame, {.position = {0, 0.25 * size.height},
                        .size = {0.4 * size.width, kButtonHeight * size.height},
                        .defaultFile = "images/buttons/play2.png",
                        .overFile = "images/buttons/play2-over.png",
                        .label = frame.translate("Cancel"),
                        .fontSize = kFontSize * size.height,
                        .onRelease = [this] {
                            // The callback has run here, so hide must be silent or it would run
                            // twice.
                            onButtonCancel_();
                            hide(true);
                        }});
}

void WaitPopup::hide(bool silent) {
    // Once the popup no longer exists, neither the callback nor the base's hide runs.
    if (!exists()) return;
    if (!silent && onButtonCancel_) onButtonCancel_();
    Popup::hide();
}

}  // namespace drunvald
