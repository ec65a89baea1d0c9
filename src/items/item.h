#pragma once

#include <string>

#include "items/catalogue.h"

namespace drunvald {

/// An item in memory. Its string stays the stored truth: rewriting drops unknown fields and the forced value. An
/// absent field is not a zero, neither when written nor when stacks are matched. The ids of type, rarity and alloy
/// must name catalogue rows, which `stringToItem` ensures.
struct Item {
    std::optional<std::string> uid;
    int typeID = 1;
    int rarityID = 1;
    int alloyID = 1;
    std::optional<int> subTypeID, upgradeLvl, count, itemsetID, subItemsetID, voidItemID, locked;
    std::optional<double> itemLvl, voidItemValue, forcedValue;
    std::array<std::optional<double>, kItemStatCount> stats;  ///< In the order of `allItemStats`.

    const ItemTypeRow& type() const { return *findItemType(typeID); }
    const ItemRarityRow& rarity() const { return *findItemRarity(rarityID); }
    const AlloyRow& alloy() const { return *findAlloy(alloyID); }
    /// Null for accessories.
    const ItemSubTypeRow* subType() const { return getSubTypeByClass(type().itemClass, subTypeID.value_or(0)); }
};

double getItemBaseValue(const Item& item);

/// The lowest guardian level that may use the item.
int levelRestriction(const Item& item);

/// Without a level, the path alone is tested.
bool itemFitsGuardian(const Item& item, GuardianPath path, std::optional<int> level = {});

}  // namespace drunvald
