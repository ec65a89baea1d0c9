/*
 * Expands a recipe into its products and materials and checks a bill of materials against it. The
 * recipe's subtype row supplies both lists, and the bill check builds on `recipeMaterials`.
 */
#include "town/rules/recipe_rules.h"

#include <algorithm>

namespace drunvald {

std::vector<Item> recipeProducts(const Item& recipe) {
    const ItemSubTypeRow* subType = recipe.subType();
    if (!subType || !subType->recipe) return {};
    std::vector<Item> items =
        getProducableItemsOfClass(subType->recipe->itemClass, subType->recipe->subTypeID, recipe.alloyID);
    for (Item& item : items) {
        item.rarityID = recipe.rarityID;
        item.alloyID = recipe.alloyID;
    }
    return items;
}

std::vector<CraftMaterial> recipeMaterials(const Item& recipe) {
    const ItemSubTypeRow* subType = recipe.subType();
    std::vector<CraftMaterial> list;
    if (!subType || !subType->recipe) return list;
    for (const RecipeMaterial& material : subType->recipe->materials) {
        // A material with its own rarity keeps it; otherwise it takes the recipe's. One whose kind
        // is not found is left out of the list.
        std::optional<Item> kind =
            getItemByTypeAndSubType("Material", material.materialClass, material.rarityID.value_or(recipe.rarityID));
        if (!kind) continue;
        kind->alloyID = recipe.alloyID;
        list.push_back({.kind = *kind, .count = std::max(1, material.amount)});
    }
    return list;
}

bool isRecipeBill(const Item& recipe, const std::vector<CraftMaterial>& bill, int products) {
    std::vector<CraftMaterial> left = recipeMaterials(recipe);
    // Without this an empty bill would pass for a recipe without materials, since `all_of` is true
    // for an empty list.
    if (left.empty() || products < 1) return false;
    for (CraftMaterial& material : left) material.count *= products;
    for (const CraftMaterial& given : bill) {
        const auto needed = std::ranges::find_if(
            left, [&](const CraftMaterial& material) { return isSameKind(material.kind, given.kind); });
        if (needed == left.end() || given.count < 1 || given.count > needed->count) return false;
        // Deducting makes repeated kinds add up. If 2 are needed for each of 3 products, entries
        // of 4 and 2 use up the 6, while 4 and 3 fail at the second entry, where only 2 are left.
        needed->count -= given.count;
    }
    return std::ranges::all_of(left, [](const CraftMaterial& material) { return material.count == 0; });
}

}  // namespace drunvald
