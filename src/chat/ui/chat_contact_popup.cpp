/*
 * Builds a four-button menu beside a tapped sender name and passes the contact on to the chosen
 * button's callback. The constructor derives its sizes from the screen's width, stacks the buttons
 * through addChoice and then sets the menu against the name's bounds. A tap hides the menu before
 * the callback runs.
 */
#include "chat/ui/chat_contact_popup.h"

#include <algorithm>

#include "frame/ui/button.h"

namespace drunvald {
namespace {

constexpr double kWidthShare = 0.1;
constexpr double kHeightShare = 0.35;
constexpr int kChoices = 4;
constexpr double kMargin = 0.3;
/// Of the popup's height below its centre that must stay on the screen.
constexpr double kLowerEdge = 0.55;
constexpr Color kLabel{1, 1, 0.6};

}  // namespace

ChatContactPopup::ChatContactPopup(Group& parent, Frame& frame, Params params)
    : Popup(parent, frame.screen, frame.popups), frame_(frame), params_(std::move(params)) {
    closesOnTapOutside = true;
    const double width = kWidthShare * frame.screen.width();
    button_ = {width, kHeightShare * width};
    const Size panel{width * (1 + kMargin), button_.height * (kChoices + 2 * kMargin)};
    add<Image>("images/background/StatInfoBackground.png", panel);
    addChoice(0, params_.target.name, params_.openProfile);
    addChoice(1, "PM", params_.writePrivate);
    addChoice(2, frame.translate("Trade"), params_.requestTrade);
    // An empty function leaves this button with nothing to do but hide the menu.
    addChoice(3, frame.translate("Exit"), {});

    const Bounds& name = params_.nameBounds;
    const double x = name.xMax + panel.width / 2;
    // The menu's top lines up with the name's top: a name from 200 to 220 and a panel 160 high
    // give 220 + 80 - 20 = 280 as the centre.
    double y = name.yMax + panel.height / 2 - (name.yMax - name.yMin);
    y = std::min(y, frame.screen.height() - kLowerEdge * panel.height);
    screenPosition = Vec2{x, y};
}

void ChatContactPopup::addChoice(int row, std::string label, std::function<void(const ChatContact&)> action) {
    // Rows are centred on the popup: with buttons 40 high they lie at -60, -20, 20 and 60.
    const double top = -button_.height * (kChoices - 1) / 2.0;
    add<Button>(frame_, {.position = {0, top + button_.height * row},
                         .size = button_,
                         .defaultFile = "images/buttons/tab.png",
                         .overFile = "images/buttons/tab-over.png",
                         .label = std::move(label),
                         .labelColor = kLabel,
                         .fontSize = button_.height / 2,
                         .onRelease = [this, action = std::move(action)] {
                             // Copied before hide(), so the action does not read the popup's own
                             // params_ afterwards.
                             const ChatContact target = params_.target;
                             hide();
                             if (action) action(target);
                         }});
}

}  // namespace drunvald
