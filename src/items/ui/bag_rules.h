#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "items/bag_filters.h"

namespace drunvald {

struct GameState;
class StorageBox;

/// What the bag screens decide, apart from their drawing: which cells show, how tabs share the account's slots, and
/// how many items move, are sold or are arranged at once.

/// A slot of a caller's own into which the bag may move items: a town building's input or the trade window.
struct BagInputSlot {
    StorageBox* advbox = nullptr;
    std::string slotString;
};

/// The six filter slots, one for each filter group from rarity to path, each holding the row it was set by; a null
/// slot is off. So each group holds one value at a time, and the groups combine.
struct BagFilterState {
    std::array<const BagFilterRow*, kBagFilterSlots> rows{};

    bool anyOn() const;
    /// Whether the row's value is the one its group holds; "All" holds while nothing is on.
    bool holds(const BagFilterRow& row) const;
    /// "All" clears every slot; a spacer does nothing.
    void set(const BagFilterRow& row);
    void clear(BagFilterGroup group);
    void clearAll() { rows.fill(nullptr); }
    bool matches(const Item& item) const;
};

/// The caller's limits on which items the bag offers.
struct BagLimits {
    std::optional<int> minRarity, maxRarity, maxTier;
    std::optional<std::vector<int>> allowedTypes;

    bool any() const { return minRarity || maxRarity || maxTier || allowedTypes; }
};

/// The cap of rarity binds only items of the highest allowed tier; an empty slot fails while anything narrows the grid.
bool itemFitsRequirements(const std::optional<Item>& item, const BagLimits& limits, bool filterActive);
/// Present, within the limits, and matched by every filter that is on.
bool itemMatchesFilters(const std::optional<Item>& item, const BagLimits& limits, const BagFilterState& filters);

/// A place in the grid, counted from 0 at the top-left.
struct BagGridPlace {
    int column = 0;
    int row = 0;
    bool operator==(const BagGridPlace&) const = default;
};
BagGridPlace bagHomePlace(int slot, int columns);
/// Where the cell goes that has `shownBefore` shown cells before it, while the grid is narrowed.
BagGridPlace bagPackedPlace(int shownBefore, int columns);

/// A tab's regular slots, 20 where the server has not said.
int bagSpaceOf(const StorageBox& box);
/// Regular and overflow slots together.
int shownSlotsOf(const StorageBox& box);
/// The item string of a bag slot, or nothing for an empty one.
std::optional<std::string> bagSlotText(const StorageBox& box, int slot);

// The settings ---------------------------------------------------------------------------------------------------

/// What a typed slot count does: the tab's new count, and the text the field must show instead of what was typed.
struct BagSpaceEntry {
    int bagSpace = 1;
    std::optional<std::string> fieldText;
};
/// A whole number is a count: one of 0 or below leaves the tab one slot and the field as typed, one above `maximum`
/// becomes it. Any other text ("2.5", "abc", nothing) is no slot count, whole or not: it clears the field and leaves
/// the tab one slot.
BagSpaceEntry readBagSpaceEntry(std::string_view typed, int maximum);

/// Takes what the tabs hold above `total` from the tabs other than `edited` (an index into `spaces`), one slot from
/// each in turn, none below one slot. Gives the slots that stay unassigned.
int rebalanceBagSlots(std::span<int> spaces, int total, std::optional<size_t> edited);

/// Moves the items that stand beyond a later tab's slots into the first free slots of the first tab, which keeps
/// what it cannot fit in its overflow area. Nothing is saved.
void moveSurplusToFirstTab(GameState& state, int tabCount);

// The mass actions -----------------------------------------------------------------------------------------------

/// Packs the tab's items from slot 1, tops up stacks from later ones of their kind, then orders the items by the
/// value of one piece, highest first. Nothing is saved.
void arrangeBagTab(StorageBox& box);

/// Sets or clears the lock mark of a slot's item by editing its text, so that fields unknown here are kept.
std::string withLockMark(std::string itemString, bool locked);

/// An item offered for sale, as it stood when the offer was sent.
struct BagSale {
    int tab = 1;
    int slot = 0;
    std::string itemString;
    std::string uid;
    int count = 1;
};
/// "uid#count;" for each, then "|" and the lookup table's version.
std::string sellRequestBody(std::span<const BagSale> sales, double updateID);
/// Takes the sold items out of the bag once the server has confirmed the sale. An item that has moved or joined a
/// stack since the offer is found by its UID, and only the sold count is taken. Saves the tabs and the lookup table.
void removeSoldItems(GameState& state, int tabCount, std::span<const BagSale> sales);

/// Moves the items of `slots` of tab `from` into free slots or stacks of tab `to`, never into its overflow area. Stops
/// at the first item that finds no room, which stays where it was. Saves both tabs when anything moved.
struct TabMove {
    int moved = 0;
    bool isFull = false;
};
TabMove moveItemsToTab(GameState& state, int from, std::span<const int> slots, int to);

/// A count the player chose in the item popup for one stack.
struct PartialSelection {
    int slot = 0;
    int count = 0;
};
/// Moves the selected slots' items, in slot order, into the input slots that hold nothing, until these run out. Only
/// the stack that a partial count was chosen for is split; the others move whole. Saves every box it writes.
/// Gives the slots that were moved from.
std::vector<int> transferSelection(StorageBox& bag, std::span<const int> selectedSlots,
                                   std::span<const BagInputSlot> inputs, std::optional<PartialSelection> partial);

}  // namespace drunvald
