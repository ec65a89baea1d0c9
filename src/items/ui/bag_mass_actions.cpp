/*
 * Builds the row of buttons that act on many items of the shown tab, and carries out their
 * actions. addActionButtons makes the buttons from kActions, and each release hands its label key
 * to runAction. Selling, locking, selecting and moving gather their cells through matchingCells,
 * so active filters narrow what they affect. Lock changes and arranging are written to the box at
 * once, whereas a sale changes the boxes only when the request is answered.
 */
#include <algorithm>

#include "frame/state/string_operations.h"
#include "frame/ui/alert_popup.h"
#include "frame/ui/button.h"
#include "frame/ui/frame.h"
#include "items/item_requests.h"
#include "items/ui/bag_popup.h"

namespace drunvald {
namespace {

enum class ActionPresence { Always, NotSelecting, SelectingOnly, MoreTabs };

struct ActionRow {
    std::string_view labelKey;
    ActionPresence presence;
};

// The order here is the order on the bar, from left to right. Each key is used for the
// translation, for finding the button and for the comparison in runAction, so a changed key must
// be changed there too.
constexpr auto kActions = std::to_array<ActionRow>({
    {"SellAll", ActionPresence::NotSelecting},
    {"LockAll", ActionPresence::Always},
    {"UnlockAll", ActionPresence::Always},
    {"Arrange", ActionPresence::NotSelecting},
    {"SelectAll", ActionPresence::SelectingOnly},
    {"DeselectAll", ActionPresence::SelectingOnly},
    {"Move All", ActionPresence::MoreTabs},
});

constexpr double kActionsApart = 10;
constexpr double kWidthPerBarHeight = 2.125;
constexpr double kGridWidthsPerAction = 7.5;
constexpr double kHeightShare = 1.0 / 3;  ///< Of the width.
constexpr double kFontShare = 0.45;       ///< Of the height.
constexpr double kSmallFontShare = 0.35;
/// Labels longer than this many bytes are broken into two lines.
constexpr size_t kLongestLabel = 10;
constexpr double kMenuRowShare = 0.3;  ///< Of the width.

constexpr std::string_view kActionPicture = "images/buttons/play2.png";
constexpr std::string_view kActionPressed = "images/buttons/play2-over.png";
constexpr std::string_view kMenuPicture = "images/background/stat_background.png";

std::string slotKey(int slot) {
    return "bS" + std::to_string(slot);
}

}  // namespace

void BagPopup::addActionButtons(double barTop, double barHeight) {
    // The smaller of two limits wins: a bar 40 high allows 85 and a grid 750 wide allows 100, so
    // the buttons are 85 wide.
    const double width = std::min(kWidthPerBarHeight * barHeight, gridSize_.width / kGridWidthsPerAction);
    const Size size{width, width * kHeightShare};
    const bool selecting = allowMultiselection();
    const bool moreTabs = services_.frame.state.globalData.bagTabCount > 1;
    double fontShare = kFontShare;
    Button* first = nullptr;
    int place = 0;
    for (const ActionRow& row : kActions) {
        const bool present = row.presence == ActionPresence::Always ||
                             (row.presence == ActionPresence::NotSelecting && !selecting) ||
                             (row.presence == ActionPresence::SelectingOnly && selecting) ||
                             (row.presence == ActionPresence::MoreTabs && moreTabs && !selecting);
        // Selling and arranging leave a blank place while selecting, so the lock buttons do not
        // shift. "SelectAll" then stands at place 4, where "Move All" stands otherwise.
        const bool keepsPlace = row.presence == ActionPresence::NotSelecting && selecting;
        if (!present) {
            place += keepsPlace ? 1 : 0;
            continue;
        }
        std::string label = services_.frame.translate(row.labelKey);
        if (label.size() > kLongestLabel) {
            // When no line break can be made, the label stays on one line but still gets the
            // smaller font.
            if (std::optional<std::string> broken = insertNewline(label)) label = std::move(*broken);
            // fontShare lives outside the loop, so the buttons after a long label use the small
            // share too.
            fontShare = kSmallFontShare;
        }
        // With a width of 85 and a grid of 750, the first centre lies at -322.5 and each further
        // one 95 to its right.
        const Vec2 centre{-gridSize_.width / 2 + kActionsApart + (width + kActionsApart) * place + width / 2,
                          barTop + barHeight / 2};
        // The release callback keeps only a view of the key, which stays valid because kActions
        // refers to string literals.
        Button& button = add<Button>(services_.frame, {.position = centre,
                                                       .size = size,
                                                       .defaultFile = std::string(kActionPicture),
                                                       .overFile = std::string(kActionPressed),
                                                       .label = label,
                                                       .fontSize = fontShare * size.height,
                                                       .onRelease = [this, key = row.labelKey] { runAction(key); }});
        if (first) first->addLabelDependency(button);
        first = first ? first : &button;
        actionButtons_.emplace_back(std::string(row.labelKey), &button);
        ++place;
    }
}

Button* BagPopup::actionButton(std::string_view labelKey) const {
    const auto found = std::ranges::find_if(actionButtons_, [&](const auto& entry) { return entry.first == labelKey; });
    return found == actionButtons_.end() ? nullptr : found->second;
}

void BagPopup::runAction(std::string_view labelKey) {
    // Selling and unlocking ask for confirmation first; the other actions start at once. An
    // unknown key does nothing.
    if (labelKey == "SellAll") return askFirst("pop_SellAll", [this] { sellAll(); });
    if (labelKey == "LockAll") return setLockOfAll(true);
    if (labelKey == "UnlockAll") return askFirst("pop_unlockAll", [this] { setLockOfAll(false); });
    if (labelKey == "Arrange") return arrange();
    if (labelKey == "SelectAll") return selectAll(true);
    if (labelKey == "DeselectAll") return selectAll(false);
    if (labelKey == "Move All") return toggleMoveMenu();
}

// The pointers are borrowed from cells_, so use them before updateCells can drop cells.
std::vector<BagCell*> BagPopup::matchingCells(bool unlockedOnly) const {
    std::vector<BagCell*> found;
    for (const Ref<BagCell>& cell : cells_) {
        if (!cell || !itemMatchesFilters(cell->item)) continue;
        // The item is read without a check of its own, so itemMatchesFilters has to refuse an
        // empty one.
        if (unlockedOnly && cell->item->locked.value_or(0) != 0) continue;
        found.push_back(cell.get());
    }
    return found;
}

void BagPopup::askFirst(std::string_view textKey, std::function<void()> onYes) {
    add<AlertPopup>(services_.frame, AlertPopup::Params{.alertText = services_.frame.translate(textKey),
                                                        .onButtonYes = std::move(onYes)})
        .show();
}

// The sold items stay in the bag until the server confirms the sale. The confirmation may come after the popup has
// closed, so it takes them out of the boxes without it.
void BagPopup::sellAll() {
    if (!services_.items.itemRequestAllowed()) return;
    std::vector<BagSale> sales;
    for (const BagCell* cell : matchingCells(true)) {
        // Tab, slot and text are copied now, since the shown tab and the cells may differ by the
        // time the answer comes.
        sales.push_back({.tab = currentTab_,
                         .slot = cell->slot,
                         .itemString = *cell->itemString,
                         .uid = cell->item->uid.value_or(""),
                         .count = cell->item->count.value_or(1)});
    }
    // With nothing to sell, no request is sent and only the filters are reset.
    if (sales.empty()) return resetFilters();
    GameState& state = services_.frame.state;
    const std::string body = sellRequestBody(sales, state.lookupTable["updateID"].numberOr(0));
    services_.items.create(ItemVerb::Sell, body,
                           [&state, sales, self = Ref<BagPopup>(*this)](const std::optional<std::string>&) {
                               removeSoldItems(state, std::max(1, state.globalData.bagTabCount), sales);
                               if (self) self->resetFilters();
                           });
}

void BagPopup::setLockOfAll(bool locked) {
    StorageBox& box = shownBox();
    // Locked items are included, as unlocking has to reach them.
    for (const BagCell* cell : matchingCells(false)) {
        box.addToBoxNoSaving(slotKey(cell->slot), withLockMark(*cell->itemString, locked));
    }
    // The box is saved once after all marks are written, not once per slot.
    box.saveBox();
    resetFilters();
}

void BagPopup::arrange() {
    arrangeBagTab(shownBox());
    shownBox().saveBox();
    update();
}

void BagPopup::selectAll(bool select) {
    // Every cell is cleared first, even when selecting, so nothing hidden by a filter stays
    // selected. Only unlocked matches are then marked.
    for (const Ref<BagCell>& cell : cells_) {
        if (cell) cell->isSelected = false;
    }
    if (select) {
        for (BagCell* cell : matchingCells(true)) cell->isSelected = true;
    }
    update();
}

void BagPopup::toggleMoveMenu() {
    Button* moveAll = actionButton("Move All");
    if (!moveAll) return;
    // Read before anyButtonPressed, so that a press while the menu is open ends here and does not
    // show it again.
    const bool wasOpen = moveMenu_ && moveMenu_->isVisible;
    anyButtonPressed();
    if (wasOpen) return;
    // The menu is built on first use and afterwards only shown and hidden, so its rows reflect the
    // tab count of that moment.
    if (!moveMenu_) {
        Group& menu = add<Group>();
        const Size size{moveAll->width(), moveAll->width() * kMenuRowShare};
        const int tabs = services_.frame.state.globalData.bagTabCount;
        for (int tab = 1; tab <= tabs; ++tab) {
            // Rows stack upwards from the button's top edge, with the last tab nearest to it. For
            // three tabs and rows 27 high, their centres lie 67.5, 40.5 and 13.5 above that edge.
            const double y = moveAll->y - moveAll->height() / 2 - size.height * (tabs - tab + 0.5);
            menu.add<Button>(services_.frame, {.position = {moveAll->x, y},
                                               .size = size,
                                               .defaultFile = std::string(kMenuPicture),
                                               .label = tabName(tab),
                                               .fontSize = size.height / 2,
                                               .onRelease = [this, tab] { moveAllTo(tab); }});
        }
        moveMenu_ = Ref<Group>(menu);
        // Registered once, together with the menu. The button is looked up by key on each call and
        // may be absent.
        resetFunctions_.emplace_back([this] {
            if (moveMenu_) moveMenu_->isVisible = false;
            if (Button* button = actionButton("Move All")) button->setToggle(false);
        });
    }
    moveMenu_->isVisible = true;
    moveMenu_->toFront();
    moveAll->setToggle(true);
}

void BagPopup::moveAllTo(int tab) {
    std::vector<int> slots;
    for (const BagCell* cell : matchingCells(false)) slots.push_back(cell->slot);
    const TabMove move = moveItemsToTab(services_.frame.state, currentTab_, slots, tab);
    // A full target tab only adds a message; the filters are reset either way.
    if (move.isFull) {
        add<AlertPopup>(services_.frame, AlertPopup::Params{.alertText = services_.frame.translate("ErrorBagFull")})
            .show();
    }
    anyButtonPressed();
    resetFilters();
}

}  // namespace drunvald
