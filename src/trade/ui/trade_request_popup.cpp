/*
 * Shows who asks for a trade and turns the player's choice, or the closing of the popup, into an
 * accept or a decline. `declined_` marks that the decline has gone out and `open_` that the popup
 * has not closed yet. Between the two the popup can wait for the answer to the block question, and
 * the closing that follows does not decline a second time.
 */
#include "trade/ui/trade_request_popup.h"

#include "engine/stage/image.h"
#include "frame/ui/button.h"

namespace drunvald {
namespace {

constexpr double kWidthShare = 0.2;
constexpr double kHeightShare = 0.08;
constexpr double kTextShare = 0.15;
constexpr double kTextWidthShare = 0.7;
constexpr double kButtonWidthShare = 0.47;
constexpr double kButtonHeightShare = 0.3;
constexpr Color kLabel{1, 1, 0.6};

}  // namespace

TradeRequestPopup::TradeRequestPopup(Group& parent, Frame& frame, Params params)
    : Popup(parent, frame.screen, frame.popups), frame_(frame), params_(std::move(params)) {
    const double width = kWidthShare * frame.screen.width();
    // The height is a share of the screen's width as well, so the popup keeps its shape of 0.2 to
    // 0.08 on every screen.
    const Size background{width, kHeightShare * frame.screen.width()};
    add<Image>("images/background/townBG_down.png", background);
    add<Text>({.text = "Trade request by:\n" + params_.user,
               .position = {0, -background.height / 4},
               .font = kDescriptionFont,
               .fontSize = kTextShare * background.height,
               .color = kFontColor,
               .width = kTextWidthShare * background.width});
    const Size button{kButtonWidthShare * background.width, kButtonHeightShare * background.height};
    // The centres lie 0.265 - 0.01 = 0.255 of the width from the middle. Buttons 0.47 wide then
    // leave 0.04 between them and 0.01 at each edge.
    const double x = (background.width - button.width) / 2 - 0.01 * background.width;
    addChoice(-x, button, frame.translate("Accept"), [this] {
        frame_.state.sounds.play("tap");
        if (params_.accept) params_.accept(params_.user);
        hideRequest(true);
    });
    addChoice(x, button, frame.translate("Decline"), [this] { onDecline(); });
}

void TradeRequestPopup::addChoice(double x, Size size, std::string label, std::function<void()> action) {
    const double y = size.height * 1.1;
    add<Button>(frame_, {.position = {x, y},
                         .size = size,
                         .defaultFile = "images/buttons/tab.png",
                         .overFile = "images/buttons/tab-over.png",
                         .label = std::move(label),
                         .labelColor = kLabel,
                         .fontSize = size.height / 2,
                         .onRelease = std::move(action)});
}

void TradeRequestPopup::onDecline() {
    // The popup stays open behind the block question, so a second press must not decline or ask
    // again.
    if (!open_ || declined_) return;
    declined_ = true;
    if (params_.decline) params_.decline(params_.user);
    if (!params_.askBlock) return hideRequest(true);
    const std::string& user = params_.user;
    const std::string question = "Do you want to temporarily block future trade requests by " + user +
                                 "?\n\nRestarting the game will unblock " + user + ".";
    // The question may outlast this popup, so closing goes through a checked `Ref`, and `block`
    // and the name are copied into the lambda.
    const Ref<TradeRequestPopup> self(*this);
    params_.askBlock(
        question,
        [self, block = params_.block, user] {
            if (block) block(user);
        },
        [self] {
            if (self) self->hideRequest(true);
        });
}

void TradeRequestPopup::hideRequest(bool answered) {
    if (!open_) return;
    // Lowered before the callback and `hide`, so a call that comes back here returns at once.
    open_ = false;
    if (!answered && !declined_ && params_.decline) params_.decline(params_.user);
    hide();
}

}  // namespace drunvald
