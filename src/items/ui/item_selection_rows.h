#pragma once

// The look of one row of the item selection list, apart from what its touches and its button do.

#include "items/pictures/stack_badge.h"
#include "items/ui/item_selection_popup.h"

namespace drunvald {

class Image;
class Text;

inline constexpr double kSelectionRowHeight = 100;
/// The row's picture lies this far from the list's left edge; the button as far from its right edge.
inline constexpr double kSelectionRowLeft = 70;

/// Where row n (from 1) lies in the list.
Vec2 selectionRowCentre(int row);
/// "bS" + the slot number.
std::string bagSlotKey(int slot);

struct SelectionRowParts {
    Image* bg = nullptr;
    Group* image = nullptr;
    Image* frame = nullptr;
    Text* itemNameText = nullptr;
    Text* itemInfoText = nullptr;
    StackBadge badge;
};

/// The rarity's background, the picture, the frame that takes the touches, the name in the rarity's colour and the
/// value, or the merged count where the list merges a kind, with the stack badge showing the same.
SelectionRowParts addSelectionRowLook(Group& row, const Frame& frame, const SelectionEntry& entry, double listWidth);

}  // namespace drunvald
