#pragma once

#include <string>
#include <vector>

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

/// A plain item of ids that are in the catalogue. A subtype's fixed rarity wins over the one asked for.
Item craftNewItem(int typeID, std::optional<int> subTypeID, int rarityID, int alloyID);

/// A bare item of the named type, for asking the bag about a kind; its alloy is the first until the caller sets one.
/// Nothing when no type has that name or the subtype is not one of the type's.
std::optional<Item> getItemByTypeAndSubType(std::string_view typeName, std::optional<int> subTypeID, int rarityID = 1);

/// The materials an item breaks down into, each a stack of the item's rarity and alloy; empty for items that do not
/// break down.
std::vector<Item> disenchantItem(const Item& item);

/// What a recipe can produce, as plain items of the given alloy.
std::vector<Item> getProducableItemsOfClass(ItemClass itemClass, std::optional<int> subTypeID, int alloyID);

/// Equal in type, subtype, rarity and alloy.
bool isSameKind(const Item& a, const Item& b);

/// The item's frame in its alloy's sheet, from 1.
int itemSheetFrame(const Item& item);

/// The sound of the item dropping as loot; empty for none.
std::string_view itemDropSound(const Item& item);

}  // namespace drunvald
