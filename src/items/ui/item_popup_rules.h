#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "items/equipment_totals.h"

namespace drunvald {

class StorageBox;
struct ItemPopupParams;

/// Where the popup's item lies: a key of a box. Writes go there only while that very item still lies there, since the
/// caller's refresh may have moved it (a bag tab closes its gaps) while the popup stayed open.
struct SlotHolding {
    StorageBox* box = nullptr;
    std::string key;
    Item item;

    static SlotHolding of(const ItemPopupParams& params);
    /// The same UID and kind as the popup's item; nothing without a slot.
    bool holdsItem() const;
    /// Saves the box.
    void write(const std::string& itemString) const;
    void clear() const;
};

/// The buttons of the item popup's bottom bar.
enum class ItemPopupAction { Sell, Upgrade, AddToBag, Change, Equip, Select, Link, MoveTo };

/// What the item popup offers in its place: the bar's buttons from the left, and the controls beside them.
struct ItemPopupOffer {
    static constexpr size_t kBarSlots = 4;

    std::vector<ItemPopupAction> bar;
    /// The Upgrade button keeps its place in the bar, but is not shown.
    bool upgradeHidden = false;
    bool lockToggle = false;
    /// A stack offers a count to sell or select.
    bool countSpinner = false;
    bool skinsButton = false;

    bool offers(ItemPopupAction action) const;
};

/// Which buttons the popup shows for its parameters, with the number of bag tabs and the box of the guardian.
ItemPopupOffer chooseItemPopupButtons(const ItemPopupParams& params, int bagTabCount, const StorageBox& advbox);

/// The item's worth beside the worn gear in the three categories tower, offense and defense: the sums of its
/// weighted stats now and at its highest upgrade, and the same sum over what the guardian wears.
struct WorthComparison {
    static constexpr size_t kTower = 0, kOffense = 1, kDefense = 2;

    std::array<double, 3> current{}, maximum{}, guardian{};
};

WorthComparison compareWithWornGear(const Item& item, const EquipmentTotals& worn);

/// "+12.5%" of the guardian's sum, with one decimal kept also when it is 0; "-" when the guardian has nothing that
/// counts in the category, since no share of nothing can be given.
std::string comparisonFigure(double sum, double guardianSum);

/// One stat that the item shows, in the order of `allItemStats`.
struct StatRow {
    size_t stat;
    /// The text before the value; two lines when it was too long for one.
    std::string label;
    bool twoLines = false;
};

/// A label longer than this many bytes is broken onto two lines.
inline constexpr size_t kLongestStatLabel = 30;

/// The rows for every stat the item holds, a 0 included. `translatedName` is the stat's label text.
StatRow makeStatRow(size_t stat, const std::string& translatedName);
std::vector<size_t> shownStats(const Item& item);

/// The values column: one entry for each row, lowered by a line where the label took two. `uid` ends the column when
/// it is given.
std::string statValuesColumn(const Item& item, const std::vector<StatRow>& rows, const std::optional<std::string>& uid);
/// What the item's upgrade level adds to each row; an empty line for a stat that gains nothing.
std::string statBonusColumn(const Item& item, const std::vector<StatRow>& rows);

/// The sale's label: an item without a UID cannot be sold, only destroyed.
bool isDestroyOnly(const Item& item);

/// The count that a sale or a selection takes: the spinner's when there is one, else the whole stack.
int chosenCount(const Item& item, std::optional<int> spinnerCount);

/// What the bag and purse allow of the next upgrade.
struct UpgradeState {
    bool atMaximum = false;
    bool affordable = false;
};

/// `diamonds` and `orbsInBag` are what the first tab's purse and the whole bag hold.
UpgradeState upgradeState(const Item& item, double diamonds, int orbsInBag);

/// The text that a set item's section, a void item's section and a kind's extra lines need, with the placeholders of
/// a void text filled in.
std::string fillVoidText(std::string text, const Item& item, int minvalue, int maxvalue);

}  // namespace drunvald
