/*
 * Builds, shows and closes the popup for one item: a panel with scrolling content above a bar that
 * holds the close button. The window must be built first, because the bar's actions place
 * themselves by the panel size and bar height that it sets. Once built, the popup goes to the
 * back; showing refreshes its numbers before bringing it out. Every way of closing goes through
 * one guarded exit, and the close callback then tells the caller.
 */
#include "items/ui/item_popup.h"

#include <algorithm>

#include "engine/stage/image.h"
#include "engine/stage/scroll_view.h"
#include "engine/stage/shape.h"
#include "frame/ui/description_popup.h"
#include "frame/ui/frame.h"
#include "frame/ui/standard_buttons.h"
#include "frame/ui/wheel_scroll_view.h"
#include "guardian/guardian.h"

namespace drunvald {
namespace {

constexpr double kFontSize = 30;
constexpr double kRussianFontSize = 25;
constexpr double kPanelHeightShare = 0.8;
constexpr double kContentShare = 0.95;
constexpr double kBarHeightShare = 0.17;
constexpr double kBarBottomMargin = 7.5;
constexpr double kCloseButtonShare = 0.6;
constexpr double kCloseButtonMargin = 15;

// An explicit box wins even when an ID is given too. With only an ID, the game state's own
// adventure box is set to that adventure first, a change that other readers of the state share.
StorageBox& adventureOf(GameState& state, const ItemPopupParams& params) {
    if (params.advbox) return *params.advbox;
    if (params.adventureID) state.advbox.setAdvbox(*params.adventureID);
    return state.advbox.active();
}

}  // namespace

// The arguments are moved into the members, so the adventure box is looked up through services_
// and params_, which the class declares before advbox_ and which are therefore initialised by
// then.
ItemPopup::ItemPopup(Group& parent, ItemPopupServices services, ItemPopupParams params)
    : Popup(parent, services.frame.screen, services.frame.popups),
      services_(std::move(services)),
      params_(std::move(params)),
      advbox_(adventureOf(services_.frame.state, params_)) {
    shadeAlpha = params_.alpha;
    closesOnTapOutside = true;
    centreOffset = {params_.x, 0};
    // A caller that gives onClose does not get update on closing as well, so its onClose has to do
    // any refreshing itself.
    Popup::onClose = [this] {
        if (params_.onClose) {
            params_.onClose();
        } else if (params_.update) {
            params_.update();
        }
    };
    buildWindow();
    buildContent();
    buildActions();
    toBack();
}

ItemPopup::~ItemPopup() = default;

double ItemPopup::fontSize() const {
    return services_.frame.state.databox["language"].stringOr("") == "russian" ? kRussianFontSize : kFontSize;
}

// The panel, the content's scroll view and the bar below with the close button at its right end.
void ItemPopup::buildWindow() {
    const Screen& screen = services_.frame.screen;
    panel_ = {screen.width() / 2, screen.height() * kPanelHeightShare};
    barHeight_ = kBarHeightShare * panel_.width;
    add<Image>("images/background/bagBackground.png", panel_);
    scroll_ = &add<WheelScrollView>(ScrollView::Params{
        .size = panel_ * kContentShare, .scrollHeight = 2 * panel_.height, .horizontalScrollDisabled = true});
    scroll_->moved.add(*this, [this] {
        if (params_.onScroll) params_.onScroll(scroll_->contentPosition().x, scroll_->contentPosition().y);
    });
    // Positions count from the screen's centre, with y growing downwards. On a 1000 by 600 screen
    // the panel is 500 wide and the bar 85 high, so barY is 300 - 7.5 - 42.5 = 250.
    const double barY = screen.height() / 2 - kBarBottomMargin - barHeight_ / 2;
    add<Image>("images/background/bottomBarBackground.png", Size{panel_.width, barHeight_}, Vec2{0, barY});
    const double close = kCloseButtonShare * barHeight_;
    newCloseButton(services_.frame, {.g = *this,
                                     .size = close,
                                     .position = {panel_.width / 2 - kCloseButtonMargin - close / 2, barY},
                                     .onRelease = [this] { exitItemPopup(); }});
}

Text& ItemPopup::addText(Group& parent, std::string text, Vec2 position, double size, Color color, TextAlign align,
                         double wrap) {
    auto& label = parent.add<Text>({.text = std::move(text),
                                    .font = kButtonFont,
                                    .fontSize = size,
                                    .color = color,
                                    .width = wrap,
                                    .align = align});
    // The position marks the text's top edge, at its left end, middle or right end according to
    // the alignment.
    const double anchorX = align == TextAlign::Left ? 0 : align == TextAlign::Center ? 0.5 : 1;
    label.setAnchor(anchorX, 0);
    label.setPosition(position);
    return label;
}

// Short content still scrolls over two panel heights: with a panel of 480, a length of 700 gives
// 960 and one of 1200 stays 1200.
void ItemPopup::setScrollLength(double length) {
    scroll_->setScrollHeight(std::max(2 * panel_.height, length));
}

bool ItemPopup::show() {
    if (!exists()) return false;
    update();
    Popup::show();
    const bool isMaterial = params_.item.type().itemClass == ItemClass::Material;
    StorageBox& settings = services_.frame.state.databox;
    // The flag is stored before the hint opens, so later locked materials do not bring it up
    // again.
    if (isMaterial && params_.item.locked == 1 && !settings["tut_mat_shown"].boolOr(false)) {
        settings.set("tut_mat_shown", true);
        auto& hint = params_.g.add<DescriptionPopup>(services_.frame,
                                                     {.imagefile = "images/buttons/padlock_locked.png",
                                                      .imagefile2 = "images/buttons/padlock_unlocked.png",
                                                      .alertText = services_.frame.translate("Tutorial_Materials")});
        hint.show();
    }
    return true;
}

void ItemPopup::exitItemPopup() {
    // The flag is set before hiding, so a close callback that closes the popup again ends here. A
    // popup that is not visible is left alone too.
    if (isClosed_ || !isVisible) return;
    isClosed_ = true;
    Popup::hide();
}

void ItemPopup::update() {
    if (upgradeButton_ && upgradeButton_->isVisible) {
        updateUpgradeCost();
        updateComparisonValues();
    }
    if (sellGroup_) updateSellGroup();
    refreshColumns();
}

// No value means that there is no spinner, which differs from a chosen count of 1.
std::optional<int> ItemPopup::spinnerCount() const {
    if (!upDownGroup_) return std::nullopt;
    return static_cast<int>(selectionvalues.count);
}

StorageBox& ItemPopup::firstTab() const {
    return services_.frame.state.localStorage.bagTab(1);
}

// Counts at least one tab, even while the global data says zero.
int ItemPopup::bagTabCount() const {
    return std::max(1, services_.frame.state.globalData.bagTabCount);
}

ItemPopup& newItemPopup(ItemPopupServices services, ItemPopupParams params) {
    Group& parent = params.g;
    return parent.add<ItemPopup>(std::move(services), std::move(params));
}

}  // namespace drunvald
