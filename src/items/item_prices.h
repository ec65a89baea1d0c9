#pragma once

#include "items/item.h"

namespace drunvald {

/// The price of an item's next upgrade. Past +5 it takes orbs as well as diamonds.
struct UpgradeCost {
    double diamonds = 0;
    std::optional<Item> orb{};
    int orbCount = 0;
};

/// +10 for set and void items, +5 for the rest.
int maxUpgradeLevel(const Item& item);

/// The diamonds paid for `pieces` of a stack, or for all of it when none or too many are asked for.
double getTotalItemValue(const Item& item, std::optional<int> pieces = {});

/// Nothing when the item is at its highest level.
std::optional<UpgradeCost> getUpgradeCost(const Item& item);

}  // namespace drunvald
