#pragma once

#include <functional>
#include <string>
#include <vector>

#include "frame/state/storage_box.h"
#include "items/item.h"
#include "town/rules/building_rules.h"

namespace drunvald {

/// Which of the bag's recipes a building may be taught, and into which of its recipe slots.
struct RecipeChoice {
    /// The town-box key of the first free recipe slot.
    std::string targetKey;
    /// The row's `name`, which the recipe's kind must name as its creator.
    std::string creator;
    std::vector<Item> known;
    /// Any recipe up to this rarity may be learnt; past it, only one of a tier up to `learnableTier`.
    int freeRarity = 2;
    int learnableTier = 1;
    /// Recipes of a higher tier are not listed at all.
    int highestTier = 2;

    static RecipeChoice forBuilding(const TownBuilding& building, const StorageBox& town);

    /// A recipe this building creates, of a tier it may see, and not known yet.
    bool lists(const Item& recipe) const;
    bool canLearn(const Item& recipe) const;
};

/// The item selection popup of the bag, which lies above the town. It lists the bag's recipes that the choice lists,
/// enables "Learn" for those it can learn, moves the learnt one from the bag into the target slot and reports its UID.
class RecipeChooser {
public:
    virtual ~RecipeChooser() = default;
    /// False, with nothing opened, when the bag holds no recipe to list.
    virtual bool open(const RecipeChoice& choice, std::function<void(const std::string& uid)> onLearn) = 0;
};

}  // namespace drunvald
