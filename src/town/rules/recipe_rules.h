#pragma once

#include <vector>

#include "items/item.h"

namespace drunvald {

/// One material of a craft, with the count that one product needs.
struct CraftMaterial {
    Item kind;
    int count = 1;
};

/// The items that a recipe makes, each of the recipe's rarity and tier; none for a recipe whose kind names no class.
std::vector<Item> recipeProducts(const Item& recipe);
/// What one product of the recipe needs, in the recipe's order, each of the recipe's tier.
std::vector<CraftMaterial> recipeMaterials(const Item& recipe);

/// Whether `bill` holds the materials of `products` of the recipe's items, as many of each kind as they need, and
/// nothing else. A kind may stand in the bill more than once: its counts are added up.
bool isRecipeBill(const Item& recipe, const std::vector<CraftMaterial>& bill, int products);

}  // namespace drunvald
