#include "town/recipe_choice.h"

#include <algorithm>

#include "items/item_string.h"
#include "town/rules/town_box.h"

namespace drunvald {
namespace {

constexpr int kRecipeType = 15;

}  // namespace

RecipeChoice RecipeChoice::forBuilding(const TownBuilding& building, const StorageBox& town) {
    RecipeChoice choice{.creator = building.row ? building.row->name : std::string(),
                        .freeRarity = building.rank + 1,
                        .learnableTier = building.lvl,
                        .highestTier = building.lvl + 1};
    const std::string name = building.name();
    for (int slot = 1; slot <= kMostRecipeSlots; ++slot) {
        const std::string key = TownBox::key(name, building_keys::kRecipe, slot);
        const Value& text = town[key];
        if (text.isNull() || text.toText().empty()) {
            choice.targetKey = key;
            break;
        }
        if (auto item = stringToItem(text.toText())) choice.known.push_back(std::move(*item));
    }
    return choice;
}

bool RecipeChoice::lists(const Item& recipe) const {
    if (recipe.typeID != kRecipeType || recipe.alloyID > highestTier || targetKey.empty()) return false;
    const ItemSubTypeRow* kind = recipe.subType();
    if (!kind || !kind->recipe || kind->recipe->creator != creator) return false;
    return std::ranges::none_of(known, [&](const Item& item) { return isSameKind(item, recipe); });
}

bool RecipeChoice::canLearn(const Item& recipe) const {
    return lists(recipe) && (recipe.rarityID <= freeRarity || recipe.alloyID <= learnableTier);
}

}  // namespace drunvald
