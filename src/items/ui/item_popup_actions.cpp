// The item popup's bottom bar and lock toggle, and what each action does to the item, its slot and the server.

#include <algorithm>

#include "engine/core/numbers.h"
#include "engine/stage/image.h"
#include "engine/stage/scroll_view.h"
#include "frame/ui/alert_popup.h"
#include "frame/ui/frame.h"
#include "frame/ui/text_field.h"
#include "items/bag.h"
#include "items/item_prices.h"
#include "items/item_requests.h"
#include "items/item_string.h"
#include "items/ui/equip_button.h"
#include "items/ui/item_popup.h"
#include "items/ui/item_selection_popup.h"
#include "items/ui/item_slot.h"
#include "online/arrangement_upload.h"

namespace drunvald {
namespace {

constexpr double kSlotInset = 15;
constexpr double kSlotGap = 5;
// The label's font size as a share of the button's width; the value line's size is in turn a share
// of the label's.
constexpr double kLabelShare = 0.16;
constexpr double kValueLabelShare = 0.7;
constexpr double kPadlockShare = 2;
constexpr double kTabButtonShare = 0.3;
constexpr double kExclamationShare = 0.45;
constexpr double kChangeListAlpha = 0.1;
constexpr double kOrbIconShare = 1.5;
/// The value line's middle below a button's, in bar heights: just under the button, inside the bar.
constexpr double kValueLineDrop = 0.32;

/// Shorter texts that an upgrade reply brings are no item.
constexpr size_t kShortestItemString = 4;

// An update ID that is not in the table is sent as 0.
std::string updateIdText(const GameState& state) {
    return numberText(state.lookupTable["updateID"].numberOr(0));
}

}  // namespace

// Four slots share the bar's width left of the close button. The 0.6 and 7.5 repeat the close
// button's share and the bar's bottom margin in the window code, so both places must change
// together. With a panel of 500 and a bar of 85, the close button is 51 and a slot (500 - 45 - 51)
// / 4 - 5 = 96 wide; slot 0 is centred at -187 and slot 1 at -86.
Vec2 ItemPopup::barSlotCentre(size_t slot) const {
    const double close = 0.6 * barHeight_;
    const double width = (panel_.width - 45 - close) / 4 - kSlotGap;
    const double barY = services_.frame.screen.height() / 2 - 7.5 - barHeight_ / 2;
    const double left = -panel_.width / 2 + kSlotInset + static_cast<double>(slot) * (width + kSlotGap);
    return {left + width / 2, barY};
}

// The width must follow the same formula as in barSlotCentre, or the buttons would overlap or
// leave uneven gaps. The button takes half the bar's height, which leaves room below it for a
// value line.
Button& ItemPopup::addBarButton(size_t slot, std::string label, std::function<void()> onRelease) {
    const double close = 0.6 * barHeight_;
    const double width = (panel_.width - 45 - close) / 4 - kSlotGap;
    return add<Button>(services_.frame, {.position = barSlotCentre(slot),
                                         .size = {width, barHeight_ / 2},
                                         .defaultFile = "images/buttons/play2.png",
                                         .overFile = "images/buttons/play2-over.png",
                                         .label = std::move(label),
                                         .fontSize = kLabelShare * width,
                                         .onRelease = std::move(onRelease)});
}

// The rules decide which actions are offered, and an action's place in that list is its slot in
// the bar. Only the offered parts are created, so the pointers of the others stay null and the
// other methods have to test them.
void ItemPopup::buildActions() {
    const ItemPopupOffer offer = chooseItemPopupButtons(params_, bagTabCount(), advbox_);
    const Frame& frame = services_.frame;
    std::vector<Button*> sharedLabels;
    for (size_t slot = 0; slot < offer.bar.size(); ++slot) {
        switch (offer.bar[slot]) {
            case ItemPopupAction::Sell: {
                // The button and its value line share one group, so that locking the item hides
                // both at once.
                sellGroup_ = &add<Group>();
                const std::string label = frame.translate(isDestroyOnly(params_.item) ? "Destroy" : "Sell");
                auto& button = addBarButton(slot, label, [this] { sell(); });
                sellGroup_->insert(button);
                // In a bar of 85 the line lies 27.2 below the button's centre: past the button's
                // lower edge at 21.25 and before the bar's edge at 42.5.
                addValueLine(*sellGroup_, button.position() + Vec2{0, kValueLineDrop * barHeight_}, valueText_,
                             sellDiamond_, sellBackground_);
                sharedLabels.push_back(&button);
                break;
            }
            case ItemPopupAction::Upgrade:
                upgradeButton_ = &addBarButton(slot, frame.translate("Upgrade"), [this] { upgrade(); });
                addValueLine(*this, upgradeButton_->position() + Vec2{0, kValueLineDrop * barHeight_},
                             upgradeValueText_, upgradeCoinImage_, upgradeValueBG_);
                // Right alignment lets the orb count grow to the left, away from the orb's
                // picture, however many digits it has.
                upgradeMaterialText_ = &addText(*this, "", upgradeValueText_->position(), upgradeValueText_->fontSize(),
                                                kFontColor, TextAlign::Right);
                // The hidden parts are still created, so the pointers are valid, and update passes
                // over cost and comparison while the button is invisible.
                if (offer.upgradeHidden) {
                    for (DisplayObject* part :
                         {static_cast<DisplayObject*>(upgradeButton_), static_cast<DisplayObject*>(upgradeValueText_),
                          static_cast<DisplayObject*>(upgradeCoinImage_), static_cast<DisplayObject*>(upgradeValueBG_),
                          static_cast<DisplayObject*>(upgradeMaterialText_)}) {
                        part->isVisible = false;
                    }
                }
                sharedLabels.push_back(upgradeButton_);
                break;
            case ItemPopupAction::AddToBag:
                sharedLabels.push_back(&addBarButton(slot, frame.translate("AddToBag"), [this] { addToBag(); }));
                break;
            case ItemPopupAction::Change: {
                auto& button = addBarButton(slot, frame.translate("Change"), [this] { change(); });
                if (params_.upgradeAvailable) {
                    // Half the button's width and height, less half the icon's side, puts the mark
                    // inside the lower right corner. A quarter of the bar's height is half the
                    // button's height.
                    const double side = kExclamationShare * barHeight_ / 2;
                    button.add<Image>("images/icons/exclamation.png", square(side),
                                      Vec2{button.width() / 2 - side / 2, barHeight_ / 4 - side / 2});
                }
                sharedLabels.push_back(&button);
                break;
            }
            case ItemPopupAction::Equip: addEquipButton(slot); break;
            case ItemPopupAction::Select:
                selectButton_ = &addBarButton(slot, params_.isSelected ? "Deselect" : "Select", [this] { select(); });
                break;
            case ItemPopupAction::Link: addBarButton(slot, "Link", [this] { link(); }); break;
            case ItemPopupAction::MoveTo:
                moveToBagButton_ = &addBarButton(slot, frame.translate("Move to"), [this] { toggleMoveList(); });
                break;
        }
    }
    // Ties the later labels to the first one. Starting at index 1 also means that an empty list
    // never reaches sharedLabels[0].
    for (size_t index = 1; index < sharedLabels.size(); ++index)
        sharedLabels[0]->addLabelDependency(*sharedLabels[index]);
    if (offer.countSpinner) {
        const int count = params_.item.count.value_or(1);
        // The spinner starts at the full stack, so leaving it untouched means the whole stack: for
        // 12 pieces it runs from 1 to 12 and starts at 12.
        selectionvalues = {.count = static_cast<double>(count), .step = 1, .min = 1, .max = static_cast<double>(count)};
        const Vec2 first = barSlotCentre(0);
        // The distance between two slot centres less the gap is the width of one button, here 101
        // - 5 = 96.
        const double width = barSlotCentre(1).x - first.x - kSlotGap;
        upDownGroup_ = newUpDownButtonGroup(*this, services_.frame,
                                            {.position = first - Vec2{0, barHeight_},
                                             .width = width,
                                             .height = barHeight_,
                                             .updateGroup = [this] { update(); }},
                                            &selectionvalues);
    }
    // The lock state comes last because it shows or hides the padlocks and the sale and select
    // buttons, which must exist by then.
    if (offer.lockToggle) buildLockToggle();
    applyLockState();
}

void ItemPopup::addEquipButton(size_t slot) {
    const double width = barSlotCentre(1).x - barSlotCentre(0).x - kSlotGap;
    // The equip callback can run after the popup has gone, so it holds a reference that it can
    // test instead of a bare this.
    const Ref<ItemPopup> self(*this);
    newEquipButton({services_.frame, services_.requests, services_.upload},
                   {.g = *this,
                    .bagbox = params_.slotbox,
                    .bagSlot = params_.slot,
                    .advbox = &advbox_,
                    .equipSlot = params_.equipSlot.value_or(""),
                    .recipeCreatorRestriction = params_.recipeCreatorRestriction,
                    .update =
                        [self](const auto&) {
                            // The caller's callbacks run before the popup closes, while the
                            // popup's parameters that hold them are still there.
                            if (!self) return;
                            if (self->params_.update) self->params_.update();
                            if (self->params_.equip) self->params_.equip();
                            self->exitItemPopup();
                        },
                    .width = width,
                    .height = barHeight_ / 2,
                    .fontSize = kLabelShare * width,
                    .position = barSlotCentre(slot)});
}

// Hands the three new parts back through the reference arguments, so that the sale and the upgrade
// each keep their own set. The text starts empty and the background 1 wide; both get their real
// size when the value is first written.
void ItemPopup::addValueLine(Group& parent, Vec2 below, Text*& text, Image*& diamond, Image*& background) {
    const double size = kValueLabelShare * kLabelShare * (barSlotCentre(1).x - barSlotCentre(0).x);
    background = &parent.add<Image>("images/background/transparentBG.png", Size{1, size * 1.4}, below);
    // The text hangs from its top edge, so it is raised by 0.6 of its size to bring its middle
    // close to the line's middle.
    text = &addText(parent, "", below - Vec2{0, size * 0.6}, size, kFontColor, TextAlign::Center);
    diamond = &parent.add<Image>("images/icons/diamond.png", square(barHeight_ / 4), below);
}

// The padlocks sit outside the scrolling content, so that they stay in the corner.
void ItemPopup::buildLockToggle() {
    // With a font size of 30 the padlock is 60 wide and centred 60 inside the panel's right and
    // top edges, which leaves a margin of 30. The smaller Russian font shrinks both the padlock
    // and its margin.
    const double side = kPadlockShare * fontSize();
    const Vec2 corner{panel_.width / 2 - side, -panel_.height / 2 + side};
    const std::string tooltip = services_.frame.translate("tooltip_lock");
    const auto padlock = [&](std::string file, int locked) {
        return &add<Button>(services_.frame, {.position = corner,
                                              .size = square(side),
                                              .defaultFile = std::move(file),
                                              .overIntensity = 0.3,
                                              .tooltip = tooltip,
                                              .onRelease = [this, locked] {
                                                  // Each padlock carries the state that a press leads
                                                  // to: the closed one sets 0, the open one sets 1.
                                                  // The popup's copy changes first, because toggleLock
                                                  // writes the slot from that copy.
                                                  params_.item.locked = locked;
                                                  toggleLock();
                                              }});
    };
    lockedPadlock_ = padlock("images/buttons/padlock_locked.png", 0);
    unlockedPadlock_ = padlock("images/buttons/padlock_unlocked.png", 1);
}

// Both padlocks are built together, so testing one of them for null answers for both.
Button* ItemPopup::padlock() const {
    if (!lockedPadlock_) return nullptr;
    return lockedPadlock_->isVisible ? lockedPadlock_ : unlockedPadlock_;
}

// When the slot no longer holds this item, the popup closes without writing, since the write would
// overwrite whatever lies there now.
void ItemPopup::toggleLock() {
    if (!slotHoldsItem()) {
        exitItemPopup();
        return;
    }
    writeSlot(itemToString(params_.item));
    applyLockState();
}

// The lock hides the sale and the selection only where a padlock was built. Without one, a locked
// item's buttons keep their visibility.
void ItemPopup::applyLockState() {
    const bool isLocked = params_.item.locked == 1;
    if (lockedPadlock_) {
        lockedPadlock_->isVisible = isLocked;
        unlockedPadlock_->isVisible = !isLocked;
        if (sellGroup_) sellGroup_->isVisible = !isLocked;
        if (selectButton_) selectButton_->isVisible = !isLocked;
    }
    // Has to follow the block above, which shows the sale again for an unlocked item; while the
    // popup offers a selection, the sale stays hidden either way.
    if (params_.selectbutton && sellGroup_) sellGroup_->isVisible = false;
}

// Centres the number and the diamond as a pair on the background. With a number 40 wide, a diamond
// of 20 and the background at -187, the number goes to -197 and the diamond to -167, so the pair
// spans -217 to -157. The background becomes 60 * 1.2 = 72 wide.
void ItemPopup::updateSellGroup() {
    valueText_->setText(numberText(getTotalItemValue(params_.item, spinnerCount())));
    const double iconWidth = sellDiamond_->width();
    const double width = valueText_->width() + iconWidth;
    valueText_->x = sellBackground_->x - iconWidth / 2;
    sellDiamond_->x = valueText_->x + valueText_->width() / 2 + iconWidth / 2;
    sellBackground_->setWidth(width * 1.2);
}

void ItemPopup::sell() {
    runResetFunctions();
    if (!services_.requests.itemRequestAllowed()) return;
    // The count is fixed here and handed on, so the sale after a confirmation uses the number
    // chosen when Sell was pressed.
    const int count = chosenCount(params_.item, spinnerCount());
    if (!params_.confirmSell) {
        sellConfirmed(count);
        return;
    }
    add<AlertPopup>(services_.frame, {.alertText = services_.frame.translate("pop_sellEqItem"),
                                      .onButtonYes =
                                          [self = Ref<ItemPopup>(*this), count] {
                                              if (self) self->sellConfirmed(count);
                                          },
                                      .onButtonNO = [] {}})
        .show();
}

void ItemPopup::sellConfirmed(int count) {
    // The item may have moved while the question was open. A popup without a slot has nothing to
    // compare and goes straight on to the request.
    if (params_.slot && !slotHoldsItem()) {
        exitItemPopup();
        return;
    }
    // Selling 3 pieces of the item with uid 57 under update ID 8 sends 57#3;|8. An item without a
    // uid is sent as 0.
    const std::string payload =
        params_.item.uid.value_or("0") + "#" + std::to_string(count) + ";|" + updateIdText(services_.frame.state);
    // The reply may come after the popup has closed: the sale is booked all the same.
    const bool partial = upDownGroup_ && count < params_.item.count.value_or(1);
    // The reply works from its own copies of the slot, the count and the callbacks, so it does not
    // need the popup. The game state is captured by reference and must outlive the request.
    services_.requests.create(
        ItemVerb::Sell, payload,
        [self = Ref<ItemPopup>(*this), caller = Ref<Group>(params_.g), &state = services_.frame.state,
         slot = SlotHolding::of(params_), count, partial, uid = params_.item.uid, sold = params_.sell,
         close = params_.close, update = params_.update](auto) {
            if (uid) state.lookupTable.set(*uid, {});
            if (slot.holdsItem()) {
                // What the slot holds now, which the caller may have changed while the sale was on its way.
                Item held = stringToItem((*slot.box)[slot.key].toText()).value();
                // Subtracts from the stack as it is now, not as it was when the request left. If 4
                // of 10 were sold and the slot has grown to 12 meanwhile, 8 remain. When nothing
                // would remain, the slot is cleared.
                const int left = held.count.value_or(1) - count;
                if (partial && left > 0) {
                    held.count = left;
                    slot.write(itemToString(held));
                } else {
                    slot.clear();
                }
            }
            // A caller that has gone meanwhile has nothing left to refresh.
            if (!caller) return;
            if (sold) {
                sold();
            } else if (close) {
                close();
            } else if (update) {
                update();
            }
            // Closing comes after the caller's callbacks, and is skipped when the popup has
            // already gone.
            if (self) self->exitItemPopup();
        });
}

// Runs at each update: looks up the cost again, counts the orbs in the bag, enables or disables
// the button and lays out the price line afresh.
void ItemPopup::updateUpgradeCost() {
    const std::optional<UpgradeCost> cost = getUpgradeCost(params_.item);
    Bag bag(services_.frame.state, bagTabCount());
    const int orbs = cost && cost->orb ? bag.findItemCountInBag(*cost->orb) : 0;
    const UpgradeState upgrade = upgradeState(params_.item, firstTab()["diamonds"].numberOr(0), orbs);
    upgradeButton_->setEnabled(upgrade.affordable);
    // The orb's picture is made anew each time, so the previous one has to go first or the
    // pictures would pile up.
    if (upgradeMaterial_) upgradeMaterial_->remove();
    upgradeMaterial_ = nullptr;
    const bool showsCost = !upgrade.atMaximum;
    for (DisplayObject* part :
         {static_cast<DisplayObject*>(upgradeValueText_), static_cast<DisplayObject*>(upgradeCoinImage_),
          static_cast<DisplayObject*>(upgradeValueBG_)}) {
        part->isVisible = showsCost;
    }
    // Hidden by default and shown again only in the orb branch, so no old count stays on screen
    // when the next level costs diamonds alone.
    upgradeMaterialText_->isVisible = false;
    // The code below reads the cost without testing it. That relies on upgradeState reporting the
    // maximum whenever getUpgradeCost gives nothing.
    if (!showsCost) return;
    const double centre = upgradeButton_->x;
    const double coin = upgradeCoinImage_->width();
    // Sets orb, number and coin in a row, centred on the button. With a coin of 20 the orb is 30;
    // a number 40 wide makes the row 90, so from a centre of 0 the orb sits at -30, the number at
    // 5 and the coin at 35. The orb count ends at the orb's left edge, outside this width.
    if (cost->orb) {
        const double edge = kOrbIconShare * coin;
        auto& orb = addItemPicture(*this, *cost->orb, edge);
        // The leading space keeps the number clear of the orb's picture.
        upgradeValueText_->setText(" " + numberText(cost->diamonds));
        const double width = edge + upgradeValueText_->width() + coin;
        orb.setPosition({centre - width / 2 + edge / 2, upgradeCoinImage_->y});
        upgradeValueText_->x = orb.x + edge / 2 + upgradeValueText_->width() / 2;
        upgradeMaterialText_->setText(std::to_string(cost->orbCount));
        upgradeMaterialText_->setPosition({orb.x - edge / 2, upgradeValueText_->y});
        upgradeMaterialText_->isVisible = true;
        upgradeValueBG_->isVisible = false;
        upgradeMaterial_ = Ref<Group>(orb);
    } else {
        upgradeValueText_->setText(numberText(cost->diamonds));
        // Moving the number left by half a coin centres the pair: a number of 40 and a coin of 20
        // span -30 to 30 around the button.
        upgradeValueText_->x = centre - coin / 2;
        upgradeValueBG_->setWidth((upgradeValueText_->width() + coin) * 1.2);
    }
    // Serves both layouts, since the coin follows directly after the number; the number must
    // already have its text and position.
    upgradeCoinImage_->x = upgradeValueText_->x + upgradeValueText_->width() / 2 + coin / 2;
}

void ItemPopup::upgrade() {
    runResetFunctions();
    if (!params_.slot || !params_.slotbox || !upgradeButton_->isEnabled()) return;
    // Cost and means are worked out again at the press, because diamonds or orbs may have been
    // spent since the button was last enabled.
    const std::optional<UpgradeCost> cost = getUpgradeCost(params_.item);
    Bag bag(services_.frame.state, bagTabCount());
    const int orbs = cost && cost->orb ? bag.findItemCountInBag(*cost->orb) : 0;
    if (!upgradeState(params_.item, firstTab()["diamonds"].numberOr(0), orbs).affordable) return;
    if (!slotHoldsItem()) {
        exitItemPopup();
        return;
    }
    // The uid and the update ID alone, such as 57|8; unlike a sale, an upgrade carries no count.
    const std::string payload = params_.item.uid.value_or("0") + "|" + updateIdText(services_.frame.state);
    services_.requests.create(
        ItemVerb::Upgrade, payload,
        [self = Ref<ItemPopup>(*this), services = services_, slot = SlotHolding::of(params_), orb = cost->orb,
         orbCount = cost->orbCount, tabs = bagTabCount()](const std::optional<std::string>& upgraded) {
            GameState& state = services.frame.state;
            // The orbs leave the bag as soon as the reply arrives, before its text is looked at.
            if (orb) Bag(state, tabs).removeItemCountFromBag(*orb, orbCount);
            std::optional<Item> item;
            // Only a text of more than four characters is parsed. Otherwise the item stays empty,
            // and the slot, the lookup table and the achievements are left untouched.
            if (upgraded && upgraded->size() > kShortestItemString) item = stringToItem(*upgraded);
            if (item) {
                // The caller's refresh may have moved the item meanwhile; another item's slot is never written.
                if (slot.holdsItem()) slot.write(*upgraded);
                services.requests.updateLookupTable(*upgraded);
                services.upload.updateLookUpTable();
                if (services.checkItemAchievement) services.checkItemAchievement(*item);
            }
            if (self) self->afterUpgrade(item);
        });
}

// The new item has to be in place first, since the icon, the lock state and the costs are drawn
// from it. Without a new item the same steps redraw the old one and set the button by what is left
// in the bag.
void ItemPopup::afterUpgrade(const std::optional<Item>& upgraded) {
    if (upgraded) params_.item = *upgraded;
    replaceIcon();
    applyLockState();
    update();
    if (params_.update) params_.update();
    // Checked last, because the caller's update just before may have moved the item out of the
    // slot.
    if (!slotHoldsItem()) exitItemPopup();
}

// Takes the item out of its slot into a bag tab. The slot is emptied first, so that an item already in that tab can
// neither join its own stack nor be counted twice, and it gets the item back when the tab has no room.
ItemPopup::Move ItemPopup::moveIntoTab(int tab, bool forbidOverfill) {
    if (!slotHoldsItem()) return Move::ItemGone;
    StorageBox& box = *params_.slotbox;
    // Keeps the stored value itself, so that a failed move puts back exactly what was there and
    // not a string built anew from the parsed item.
    const Value held = box[*params_.slot];
    const std::optional<Item> item = stringToItem(held.toText());
    if (!item) return Move::ItemGone;
    // Emptying and refilling go without saving; the box is saved once, after the item has found
    // room and the chosen look is cleared.
    box.addToBoxNoSaving(*params_.slot, {});
    Bag bag(services_.frame.state, bagTabCount());
    if (!bag.addItemToBag(*item, {.tab = tab, .forbidOverfill = forbidOverfill})) {
        box.addToBoxNoSaving(*params_.slot, held);
        return Move::NoRoom;
    }
    clearChosenLook();
    box.saveBox();
    return Move::Moved;
}

// Only a full bag leaves the popup open, so that the player can try something else.
void ItemPopup::afterMove(Move move) {
    switch (move) {
        case Move::Moved: return finishMove();
        case Move::NoRoom: return showBagFull();
        // The caller's refresh has moved the item meanwhile: the popup shows an item that is no longer there.
        case Move::ItemGone: return exitItemPopup();
    }
}

void ItemPopup::finishMove() {
    if (params_.update) params_.update();
    // The upload is told of each move; updateLT only decides whether a changed arrangement is sent
    // at once.
    services_.upload.updateLookUpTable({.sendIfChanged = params_.updateLT});
    exitItemPopup();
}

void ItemPopup::addToBag() {
    runResetFunctions();
    if (!params_.slot || !params_.slotbox) return;
    // Aims at the first tab and does not forbid overfilling, whereas a tab picked from the list
    // does forbid it.
    afterMove(moveIntoTab(1, false));
}

void ItemPopup::showBagFull() {
    add<AlertPopup>(services_.frame, {.alertText = services_.frame.translate("ErrorBagFull")}).show();
}

void ItemPopup::toggleMoveList() {
    // The reset is skipped while the list is open. It would set toggle_ to false, and the flip at
    // the end would then open the list again instead of closing it.
    if (!toggle_) runResetFunctions();
    // The list is built at the first press and kept, so its reset function is registered just
    // once.
    if (!bagTabGroup_) {
        bagTabGroup_ = &add<Group>();
        const double width = moveToBagButton_->width();
        const double height = kTabButtonShare * width;
        const GlobalData& global = services_.frame.state.globalData;
        const int tabs = bagTabCount();
        for (int tab = 1; tab <= tabs; ++tab) {
            const auto named = std::ranges::find(global.bagTabs, tab, &BagTab::number);
            const std::string name =
                named != global.bagTabs.end() ? named->name : bagTabName(services_.frame.state.databox, tab);
            // The tabs stack upwards from the button, the last one nearest to it. With 3 tabs of
            // height 30, tab 3 is centred 15 above the button's top edge, tab 2 at 45 and tab 1 at
            // 75.
            const double y = moveToBagButton_->y - moveToBagButton_->height() / 2 - (tabs - tab + 0.5) * height;
            bagTabGroup_->add<Button>(services_.frame, {.position = {moveToBagButton_->x, y},
                                                        .size = {width, height},
                                                        .defaultFile = "images/background/stat_background.png",
                                                        .overIntensity = 0.3,
                                                        .label = name,
                                                        .fontSize = height / 2,
                                                        .onRelease = [this, tab] { moveToTab(tab); }});
        }
        // Lets the other actions fold the list away; flag and visibility change together, so the
        // next press opens it again.
        resetFunctions_.push_back([this] {
            bagTabGroup_->isVisible = false;
            toggle_ = false;
        });
        // A new list starts hidden to agree with toggle_, which is still false; the flip below
        // then shows it.
        bagTabGroup_->isVisible = false;
    }
    toggle_ = !toggle_;
    bagTabGroup_->isVisible = toggle_;
}

// The list is not folded here, so after a full tab it stays open for another choice.
void ItemPopup::moveToTab(int tab) {
    if (!params_.slot || !params_.slotbox) return;
    afterMove(moveIntoTab(tab, true));
}

void ItemPopup::change() {
    runResetFunctions();
    // openChangeList reads the slot without testing it, so a popup without one has to stop here.
    if (!params_.slot || !params_.slotbox || !params_.changeType) return;
    // The tap that ends this press is still on its way: it must find the popup where it was pressed, not moved away
    // over its own shade.
    after(0, [this] { openChangeList(); });
}

// Puts the popup and the list side by side. On a screen 1000 wide the popup moves 250 to the left
// and the list opens 250 right of the centre. The old x is kept, so that closing the list can
// bring the popup back.
void ItemPopup::openChangeList() {
    const double quarter = services_.frame.screen.width() / 4;
    const double home = x;
    x = home - quarter;
    const Ref<ItemPopup> self(*this);
    auto& list = newItemSelectionPopup(services_, {.g = params_.g,
                                                   .x = quarter,
                                                   .advbox = &advbox_,
                                                   .changeType = params_.changeType,
                                                   .slot = *params_.slot,
                                                   .element = params_.element,
                                                   .update =
                                                       [self](const auto&) {
                                                           if (!self) return;
                                                           if (self->params_.update) self->params_.update();
                                                           self->toFront();
                                                       },
                                                   .equip =
                                                       [self](const auto&) {
                                                           // Another item now fills the slot, so the popup
                                                           // closes instead of coming to the front, and the
                                                           // look chosen for this type is cleared.
                                                           if (!self) return;
                                                           if (self->params_.update) self->params_.update();
                                                           self->clearChosenLook();
                                                           self->exitItemPopup();
                                                       },
                                                   .sell =
                                                       [self] {
                                                           if (!self) return;
                                                           if (self->params_.update) self->params_.update();
                                                           self->toFront();
                                                       },
                                                   .close =
                                                       [self, home] {
                                                           if (self) self->x = home;
                                                       },
                                                   .onScroll =
                                                       [self](double scrollX, double scrollY) {
                                                           // Scrolling the list's item moves this popup's
                                                           // content to the same position, which keeps the two
                                                           // level for comparing.
                                                           if (self)
                                                               self->scroll_->scrollToPosition({scrollX, scrollY});
                                                       },
                                                   .alpha = kChangeListAlpha,
                                                   .guardian = params_.guardian});
    // The list reports false when it has nothing to show, and the player gets a message instead.
    if (!list.show()) {
        add<AlertPopup>(services_.frame, {.alertText = "No Item of this type available"}).show();
    }
}

void ItemPopup::select() {
    const bool selected = !params_.isSelected;
    std::optional<int> partial;
    // A partial count is passed only when selecting fewer than the whole stack: 4 of 10 gives 4,
    // while 10 of 10 and any deselection give no count.
    if (selected && upDownGroup_ && spinnerCount() < params_.item.count.value_or(1)) partial = spinnerCount();
    if (params_.onSelect) params_.onSelect(selected, partial);
    if (params_.update) params_.update();
    exitItemPopup();
}

void ItemPopup::link() {
    runResetFunctions();
    // The token is ID followed by the uid in angle brackets, with 0 for an item that has none.
    if (params_.linkfield) params_.linkfield->addText("ID<" + params_.item.uid.value_or("0") + ">");
    if (params_.update) params_.update();
    exitItemPopup();
}

// Called at the start of most bar actions to fold away an open tab list. The list of functions is
// empty until Move to has been used, and then nothing happens.
void ItemPopup::runResetFunctions() {
    for (const auto& reset : resetFunctions_) reset();
}

// The holding is made from the parameters at each call, so after an upgrade or a lock change the
// slot is checked against the current item.
bool ItemPopup::slotHoldsItem() const {
    return SlotHolding::of(params_).holdsItem();
}

void ItemPopup::writeSlot(const std::string& itemString) {
    SlotHolding::of(params_).write(itemString);
}

// The look is stored beside the gear under the type's name, so a type of ring would clear
// cosmetics_ring. Without a type or a box there is nothing to clear.
void ItemPopup::clearChosenLook() {
    if (params_.changeType && params_.slotbox) params_.slotbox->set("cosmetics_" + *params_.changeType, {});
}

}  // namespace drunvald
