/*
 * Draws one row of the selection list and fixes where rows lie and how bag slots are keyed.
 * addSelectionRowLook stacks the pictures, adds two lines of text and the badge, and returns
 * pointers to the parts so that the caller can attach touches; it attaches none itself.
 */
#include "items/ui/item_selection_rows.h"

#include "engine/core/numbers.h"
#include "frame/ui/frame.h"
#include "items/item_names.h"
#include "items/ui/item_slot.h"

namespace drunvald {
namespace {

constexpr double kPictureSize = 80;
constexpr double kFontSize = 20;
constexpr double kNameAbove = 40;

}  // namespace

// Rows count from 1: row 1 is centred at 20 + 0.5 * 100 = 70 and row 3 at 270. Row 0 would lie
// above the list's top.
Vec2 selectionRowCentre(int row) {
    constexpr double kListTop = 20;
    return {kSelectionRowLeft, kListTop + (row - 0.5) * kSelectionRowHeight};
}

std::string bagSlotKey(int slot) {
    return "bS" + std::to_string(slot);
}

SelectionRowParts addSelectionRowLook(Group& row, const Frame& frame, const SelectionEntry& entry, double listWidth) {
    const Item& item = entry.item;
    const Size box = square(kSelectionRowHeight);
    SelectionRowParts parts;
    parts.bg = &row.add<Image>(item.rarity().itemBG, box);
    parts.image = &addItemPicture(row, item, kPictureSize, Vec2{});
    parts.frame = &row.add<Image>("images/items/itemBox.png", box);

    // The texts are centred across the whole list, not on the row's picture.
    const double middle = listWidth / 2 - kSelectionRowLeft;
    // Positions count from the row's centre, which lies 70 from the list's left edge: in a list
    // 500 wide, `middle` is 250 - 70 = 180.
    parts.itemNameText = &row.add<Text>({.text = getItemName(frame.state, item),
                                         .position = {middle, -kNameAbove},
                                         .font = kButtonFont,
                                         .fontSize = kFontSize,
                                         .color = item.rarity().color,
                                         .align = TextAlign::Center});
    parts.itemNameText->setAnchor(0.5, 0);
    const std::string info = entry.duplicateCount
                                 ? frame.translate("Count:") + " " + numberText(*entry.duplicateCount)
                                 : frame.translate("Value:") + " " + numberText(getItemBaseValue(item));
    parts.itemInfoText = &row.add<Text>({.text = info,
                                         .position = {middle, 0},
                                         .font = kButtonFont,
                                         .fontSize = kFontSize,
                                         .color = kFontColor,
                                         .align = TextAlign::Center});
    parts.itemInfoText->setAnchor(0.5, 0);

    parts.badge = createStackBG(row, item, kSelectionRowHeight);
    if (entry.duplicateCount) {
        // The badge was made from the item's own stack, so its number is replaced by the merged
        // one: stacks of 3 and 4 show 7. Without a number text on the badge, only the info line
        // tells the total.
        if (Text* count = parts.badge.stackSizeText.get()) count->setText(numberText(*entry.duplicateCount));
    }
    return parts;
}

}  // namespace drunvald
