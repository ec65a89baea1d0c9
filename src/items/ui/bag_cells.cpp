/*
 * Keeps the bag grid's cells in step with the shown storage box and turns touches on them into
 * selections or an item popup. updateCells adds, drops and redraws cells from the slot texts, and
 * layOutCells places them, closing up the matching ones while a filter is active. A cell's slot
 * number is its index in cells_ plus one, which the selection code relies on. The popup answers
 * through selectFromItemPopup, and a chosen part of a stack is kept in lastSelection_ for
 * transferSelection.
 */
#include <cmath>

#include "engine/stage/image.h"
#include "frame/ui/frame.h"
#include "frame/ui/wheel_scroll_view.h"
#include "items/item_string.h"
#include "items/ui/bag_popup.h"
#include "items/ui/item_popup.h"
#include "items/ui/item_slot.h"

namespace drunvald {
namespace {

constexpr std::string_view kEmptyBackground = "images/items/itemBG_noItem.png";
constexpr std::string_view kEmptyPlaceholder = "images/items/itemDefaultImage.png";
constexpr std::string_view kPadlock = "images/buttons/padlock_locked_overlay.png";
constexpr std::string_view kRegularFrame = "images/items/itemBox.png";
constexpr std::string_view kOverflowFrame = "images/items/itemBoxInvalid.png";
constexpr std::string_view kSelectedFrame = "images/items/itemBoxSelected.png";

constexpr double kPlaceholderShare = 0.5;
constexpr double kPadlockShare = 0.33;
/// A finger that moves further than this along either axis scrolls the grid instead.
constexpr double kDragDistance = 20;
constexpr double kMoveTime = 500;

std::string slotKey(int slot) {
    return "bS" + std::to_string(slot);
}

// An item without a lock field counts as unlocked.
bool isUnlocked(const Item& item) {
    return item.locked.value_or(0) == 0;
}

}  // namespace

std::vector<std::string_view> bagCellPictures() {
    return {kEmptyBackground, kEmptyPlaceholder, kPadlock, kRegularFrame, kOverflowFrame, kSelectedFrame};
}

void BagPopup::updateCells(bool rebuildFrames) {
    StorageBox& box = shownBox();
    const auto shown = static_cast<size_t>(shownSlotsOf(box));
    const int space = bagSpaceOf(box);
    // Surplus cells go from the end, so the remaining ones keep their index and slot number.
    while (cells_.size() > shown) {
        if (cells_.back()) cells_.back()->remove();
        cells_.pop_back();
    }
    for (size_t index = 0; index < shown; ++index) {
        const int slot = static_cast<int>(index) + 1;
        const bool isNew = index >= cells_.size();
        if (isNew) {
            BagCell& made = grid_->content().add<BagCell>(slot, gridPlace(bagHomePlace(slot, columns_)));
            made.onTouch([this, &made](const TouchEvent& touch) { return onCellTouch(made, touch); });
            cells_.emplace_back(made);
        }
        BagCell& cell = *cells_[index];
        std::optional<std::string> text = bagSlotText(box, slot);
        // Comparing the raw text spares unchanged cells a rebuild. A new cell is drawn regardless,
        // since for an empty slot its text may already equal the box's.
        if (isNew || text != cell.itemString) {
            const std::optional<std::string> oldUid = cell.item ? cell.item->uid : std::nullopt;
            const bool wasSelected = cell.isSelected;
            cell.itemString = std::move(text);
            cell.item = cell.itemString ? stringToItem(*cell.itemString) : std::nullopt;
            // The selection survives a changed text only while the slot holds an unlocked item
            // with the same UID. A new count keeps it; locking the item drops it.
            cell.isSelected = wasSelected && cell.item && isUnlocked(*cell.item) && cell.item->uid == oldUid;
            drawCell(cell, slot > space);
        } else if (rebuildFrames || cell.isOverflow != (slot > space)) {
            setCellFrame(cell, slot > space);
        }
        // Set on every pass, because selecting changes isSelected without changing the slot's
        // text.
        if (cell.selectionFrame) cell.selectionFrame->isVisible = cell.isSelected;
    }
}

void BagPopup::drawCell(BagCell& cell, bool isOverflow) {
    // This also removes the old frame and selection mark, so both references are assigned anew
    // below before they are used.
    cell.removeChildren();
    const Size size = square(cellSize_);
    // A slot whose text cannot be read has no item either, and so is drawn like an empty one.
    if (cell.item) {
        cell.add<Image>(cell.item->rarity().itemBG, size);
        addItemPicture(cell, *cell.item, cellSize_, Vec2{});
        if (!isUnlocked(*cell.item)) {
            // This puts the padlock flush with the upper right corner: in a cell of 100 it is 33
            // wide and centred at (33.5, -33.5), reaching the edge at 50.
            const double corner = (1 - kPadlockShare) / 2 * cellSize_;
            cell.add<Image>(kPadlock, square(kPadlockShare * cellSize_), Vec2{corner, -corner});
        }
    } else {
        cell.add<Image>(kEmptyBackground, size);
        cell.add<Image>(kEmptyPlaceholder, square(kPlaceholderShare * cellSize_));
    }
    cell.frame = Ref<Image>(cell.add<Image>(isOverflow ? kOverflowFrame : kRegularFrame, size));
    cell.isOverflow = isOverflow;
    cell.selectionFrame = Ref<Image>(cell.add<Image>(kSelectedFrame, size));
    cell.selectionFrame->isVisible = cell.isSelected;
    if (cell.item) createStackBG(cell, *cell.item, cellSize_);
}

void BagPopup::setCellFrame(BagCell& cell, bool isOverflow) {
    if (cell.frame) cell.frame->setImage(isOverflow ? kOverflowFrame : kRegularFrame);
    cell.isOverflow = isOverflow;
}

void BagPopup::layOutCells() {
    const bool isNarrowed = filterActive();
    int shownBefore = 0;
    for (const Ref<BagCell>& ref : cells_) {
        BagCell& cell = *ref;
        cell.isVisible = !isNarrowed || itemMatchesFilters(cell.item);
        if (!cell.isVisible) continue;
        // While narrowed, places are counted over visible cells only: if slots 2, 5 and 9 match,
        // they get packed places 0, 1 and 2. Otherwise each cell returns to its home.
        const Vec2 target = isNarrowed ? gridPlace(bagPackedPlace(shownBefore, columns_)) : cell.home;
        ++shownBefore;
        // A slide still running would carry the cell on towards its former target.
        cell.cancelTransitions();
        if (!isNarrowed) {
            cell.setPosition(target);
        } else if (cell.position() != target) {
            cell.transitionTo({.time = kMoveTime, .x = target.x, .y = target.y, .easing = Easing::OutExpo});
        }
    }
    settingsButton_->isVisible = !isNarrowed;
    // The settings button takes the place after the last cell: with 20 cells, that of slot 21.
    settingsTarget_ = gridPlace(bagHomePlace(static_cast<int>(cells_.size()) + 1, columns_));
    settingsButton_->cancelTransitions();
    if (settingsButton_->position() != settingsTarget_) {
        settingsButton_->transitionTo(
            {.time = kMoveTime, .x = settingsTarget_.x, .y = settingsTarget_.y, .easing = Easing::OutExpo});
    }
}

// Touches --------------------------------------------------------------------------------------------------------

bool BagPopup::onCellTouch(BagCell& cell, const TouchEvent& touch) {
    if (!cell.item) return false;  // an empty cell only scrolls
    // touchedCell_ is the cell whose touch is still undecided. Scrolling or a long press that
    // selects clears it, so the release that follows is not taken for a tap.
    const bool isThisTouch = touchedCell_ == &cell;
    switch (touch.phase) {
        case TouchPhase::Began:
            touchedCell_ = Ref<BagCell>(cell);
            touchOutlasted_ = false;
            if (allowMultiselection()) {
                longTouch_ = cell.after(services_.frame.state.globalData.longTouchDuration, [this, &cell] {
                    // Another cell may have been touched, or the touch ended, before the timer
                    // runs.
                    if (touchedCell_ != &cell) return;
                    // Set before the lock is checked, so a long press on a locked item selects
                    // nothing and its release opens no popup either.
                    touchOutlasted_ = true;
                    if (!cell.item || !isUnlocked(*cell.item)) return;
                    changeItemSelection(cell);
                    touchedCell_ = {};
                    update();
                });
            }
            break;
        case TouchPhase::Moved:
            // Each axis is measured alone: a move by (15, 18) still counts as a tap, one by (21,
            // 0) scrolls.
            if (isThisTouch && (std::abs(touch.position.x - touch.start.x) > kDragDistance ||
                                std::abs(touch.position.y - touch.start.y) > kDragDistance)) {
                touchedCell_ = {};
                longTouch_.cancel();
                grid_->takeFocus(touch);
            }
            break;
        case TouchPhase::Ended:
            if (!isThisTouch) break;
            touchedCell_ = {};
            longTouch_.cancel();
            // Cleared before the popup opens, because its onClose takes a set lastSelection_ as a
            // choice made in that popup.
            lastSelection_.reset();
            if (!touchOutlasted_ || !allowMultiselection()) openItemPopup(cell);
            break;
        case TouchPhase::Cancelled:
            touchedCell_ = {};
            longTouch_.cancel();
            break;
    }
    return true;
}

void BagPopup::openItemPopup(BagCell& cell) {
    // The popup's callbacks test this reference each time they run, as the bag popup may be gone
    // by then.
    const Ref<BagPopup> self(*this);
    ItemPopup& popup =
        newItemPopup({.frame = services_.frame,
                      .requests = services_.items,
                      .upload = services_.upload,
                      .checkItemAchievement = services_.checkItemAchievement},
                     {.g = *this,
                      .item = *cell.item,
                      .adventureID = params_.adventureID,
                      .onClose =
                          [self] {
                              if (!self) return;
                              // Choosing part of a stack finishes the selection, so the bag closes
                              // along with the item popup; otherwise it is only refreshed.
                              if (self->lastSelection_) {
                                  self->dismiss();
                              } else {
                                  self->update();
                              }
                          },
                      .update =
                          [self] {
                              if (self) self->update();
                          },
                      .slot = slotKey(cell.slot),
                      .slotbox = &shownBox(),
                      .selectbutton = allowMultiselection(),
                      .isSelected = cell.isSelected,
                      .onSelect =
                          [self, slot = cell.slot, uid = cell.item->uid](bool selected, std::optional<int> partial) {
                              if (self) self->selectFromItemPopup(slot, uid, selected, partial);
                          },
                      .linkfield = params_.linkfield});
    popup.show();
}

void BagPopup::changeItemSelection(BagCell& cell) {
    if (cell.item) cell.isSelected = !cell.isSelected;
}

// The item popup answers after the bag may have changed beneath it, so its answer counts only for the item it showed.
void BagPopup::selectFromItemPopup(int slot, const std::optional<std::string>& uid, bool selected,
                                   std::optional<int> partial) {
    // The grid may have shrunk since the popup opened, so the slot is checked before it becomes an
    // index.
    if (slot < 1 || static_cast<size_t>(slot) > cells_.size()) return;
    BagCell& cell = *cells_[static_cast<size_t>(slot) - 1];
    if (!cell.item || cell.item->uid != uid) return;
    cell.isSelected = selected;
    if (selected && partial) setLastSelectionCount(slot, *partial);
}

void BagPopup::setLastSelectionCount(int slot, int count) {
    lastSelection_ = PartialSelection{.slot = slot, .count = count};
}

void BagPopup::transferSelection() {
    std::vector<int> selected;
    for (const Ref<BagCell>& cell : cells_) {
        if (cell && cell->item && cell->isSelected) selected.push_back(cell->slot);
    }
    // The qualified name reaches the free function; the bare one would find this method. Only
    // cells of the slots it returns are emptied. Their itemString stays, so updateCells redraws
    // them once the box's text differs.
    for (const int slot : drunvald::transferSelection(shownBox(), selected, params_.inputItemSlots, lastSelection_)) {
        BagCell& cell = *cells_[static_cast<size_t>(slot) - 1];
        cell.item.reset();
        cell.isSelected = false;
    }
}

}  // namespace drunvald
