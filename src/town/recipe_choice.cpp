/*
 * Walks a building's recipe slots upwards from 1, collecting the known recipes until a free slot
 * gives the target key.
 */
#include "town/recipe_choice.h"

#include "items/item_string.h"
#include "town/rules/town_box.h"

namespace drunvald {

RecipeChoice RecipeChoice::forBuilding(const TownBuilding& building, const StorageBox& town) {
    RecipeChoice choice{.creator = building.row ? building.row->name : std::string(),
                        .maxrank = building.rank + 1,
                        .tierLimit = building.lvl + 1};
    const std::string name = building.name();
    for (int slot = 1; slot <= kMostRecipeSlots; ++slot) {
        const std::string key = TownBox::key(name, building_keys::kRecipe, slot);
        const Value& text = town[key];
        // With slots 1 and 2 taken, slot 3 becomes the target and later ones are not read. If none
        // is free, `targetKey` stays empty.
        if (isFreeSlotText(text.toText())) {
            choice.targetKey = key;
            break;
        }
        choice.known.push_back(text.toText());
    }
    return choice;
}

}  // namespace drunvald
