/*
 * Derives values from an item's catalogue rows, such as its worth, level limit, sheet frame and
 * drop sound, and builds new items from catalogue ids. craftNewItem is the common way to make a
 * plain item, used for both disenchanted materials and recipe products. Loops over item types
 * count ids up from 1 until a lookup finds nothing, so those ids must have no gaps.
 */
#include "items/item.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/numbers.h"

namespace drunvald {

double getItemBaseValue(const Item& item) {
    if (item.forcedValue) return *item.forcedValue;
    // Worked in whole millionths: in doubles, a Mythic Iron item falls just short of its half and rounds down.
    constexpr int64_t kMillion = 1'000'000;
    constexpr int64_t kThousandthsPerAlloyValue = 95;
    // Thousandths squared are millionths, which fits kMillion: an alloy value of 10 gives 950 and
    // 902,500, so a rarity value of 4 yields 7.61, rounded to 8.
    const int64_t tier = item.alloy().value * kThousandthsPerAlloyValue;
    return roundHalfUp(static_cast<double>(item.rarity().value * (kMillion + tier * tier)) / kMillion);
}

int levelRestriction(const Item& item) {
    constexpr double kShareOfAlloyLevel = 0.8;
    return roundToInt(kShareOfAlloyLevel * item.alloy().minLvl);
}

bool itemFitsGuardian(const Item& item, GuardianPath path, std::optional<int> level) {
    if (level && *level < levelRestriction(item)) return false;
    // Items without a subtype, and subtypes that list no classes, fit every path.
    const ItemSubTypeRow* subType = item.subType();
    return !subType || subType->classes.empty() || std::ranges::count(subType->classes, path) > 0;
}

Item craftNewItem(int typeID, std::optional<int> subTypeID, int rarityID, int alloyID) {
    Item item{.typeID = typeID, .rarityID = rarityID, .alloyID = alloyID, .subTypeID = subTypeID, .upgradeLvl = 0};
    // Reads the alloy row unchecked, so the alloy id must exist.
    item.itemLvl = item.alloy().minLvl;
    if (const ItemSubTypeRow* subType = item.subType()) item.rarityID = subType->fixedRarity.value_or(rarityID);
    return item;
}

std::optional<Item> getItemByTypeAndSubType(std::string_view typeName, std::optional<int> subTypeID, int rarityID) {
    for (int typeID = 1; const ItemTypeRow* type = findItemType(typeID); ++typeID) {
        if (type->name != typeName) continue;
        const Item item{.typeID = typeID, .rarityID = rarityID, .subTypeID = subTypeID};
        // Accessories have no subtype to check; for other classes a missing or unknown one means
        // no item.
        const bool fits = findItemRarity(rarityID) && (type->itemClass == ItemClass::Accessory || item.subType());
        return fits ? std::optional(item) : std::nullopt;
    }
    return std::nullopt;
}

std::vector<Item> disenchantItem(const Item& item) {
    const ItemSubTypeRow* subType = item.subType();
    // A subtype's own list replaces that of the type; the two are not merged. Amounts are for a
    // single item, as the item's count is not read.
    const std::span<const MaterialAmount> remains =
        subType && !subType->disenchantedItems.empty() ? subType->disenchantedItems : item.type().disenchantedItems;
    std::vector<Item> materials;
    for (const MaterialAmount& entry : remains) {
        Item material = craftNewItem(kMaterialType, entry.materialClass, item.rarityID, item.alloyID);
        material.count = entry.amount;
        materials.push_back(std::move(material));
    }
    return materials;
}

std::vector<Item> getProducableItemsOfClass(ItemClass itemClass, std::optional<int> subTypeID, int alloyID) {
    std::vector<Item> products;
    for (int typeID = 1; findItemType(typeID); ++typeID) {
        if (findItemType(typeID)->itemClass != itemClass) continue;
        for (int id = 1; id <= countSubTypes(itemClass); ++id) {
            // Asking for a subtype by id skips the productionForbidden test, which only filters
            // the full listing. An id out of range yields an empty list.
            const bool isWanted = subTypeID ? id == *subTypeID : !getSubTypeByClass(itemClass, id)->productionForbidden;
            if (isWanted) products.push_back(craftNewItem(typeID, id, 1, alloyID));
        }
    }
    return products;
}

bool isSameKind(const Item& a, const Item& b) {
    // An absent subtype equals only another absent one, not 0.
    return a.typeID == b.typeID && a.subTypeID == b.subTypeID && a.rarityID == b.rarityID && a.alloyID == b.alloyID;
}

int itemSheetFrame(const Item& item) {
    const ItemSubTypeRow* subType = item.subType();
    return item.type().sheetID + (subType ? subType->sheetID + subType->sheetStartCount : 0);
}

std::string_view itemDropSound(const Item& item) {
    constexpr int kEpic = 4;
    constexpr int kLegendary = 5;
    // Void is tested before set, so a rarity 3 item that is both plays the void sound. At rarity 4
    // a set item already uses its rarity's sound, while a void item does so from 5.
    if (item.voidItemID && item.rarityID < kLegendary) return "item_found_void";
    if (item.itemsetID && item.subItemsetID && item.rarityID < kEpic) return "item_found_set";
    return item.rarity().dropsound;
}

}  // namespace drunvald
