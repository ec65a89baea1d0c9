#pragma once

#include <map>
#include <vector>

#include "items/item_sets.h"

namespace drunvald {

class StorageBox;

inline constexpr int kGearSlotCount = 13;

/// The parts of one set and variant that a guardian wears.
struct WornSet {
    const ItemSetRow* set;
    const ItemSetVariant* variant;
    std::vector<std::string_view> equippedParts{};  ///< Type names, in slot order.

    int count() const { return static_cast<int>(equippedParts.size()); }
};

/// All that a guardian's gear adds up to. Stats, talents and effects share one table; multiplicative stats are
/// fractions there, so an item's 5 is 0.05.
struct EquipmentTotals {
    std::map<std::string_view, double> itemStats;
    std::vector<WornSet> itemSets;
    std::string_view equippedWeapon = "None";

    /// 0 for whatever nothing added to.
    double operator[](std::string_view name) const;
};

/// The items in an adventure's gear slots, in slot order; empty and unreadable slots are left out.
std::vector<Item> wornItems(const StorageBox& adventure);

/// Slots count from 1. Empty for a number that is no slot.
std::string_view getItemTypeBySlot(int slot);

EquipmentTotals calculateTotalItemStats(std::span<const Item> worn, int weaponMastery);

/// The achievements that the worn gear earns: a set part, a full set, and void items in every one of the first
/// `itemCount` slots (`worn` holds all slots in order, an empty or unreadable one as nothing). Granting them, and only
/// once, is the achievements' part.
std::vector<std::string_view> wornItemAchievements(const EquipmentTotals& totals,
                                                   std::span<const std::optional<Item>> worn, int itemCount);

/// What the item's upgrade level, or its highest, adds to a stat (an index of `allItemStats`), in the item's units.
double getItemUpgradeValue(const Item& item, size_t stat, bool atMaximum = false);

}  // namespace drunvald
