#pragma once

#include <functional>
#include <string>
#include <vector>

#include "frame/state/storage_box.h"
#include "town/rules/building_rules.h"

namespace drunvald {

/// Which of the bag's recipes a building may be taught, and into which of its recipe slots. The item selection popup
/// applies the limits: it lists the recipes whose kind names the building as its creator, of a tier up to
/// `tierLimit`, that the building does not know yet, and lets one be learnt when its rarity is at most `maxrank` or
/// its tier lies below `tierLimit`.
struct RecipeChoice {
    /// The town-box key of the first free recipe slot.
    std::string targetKey;
    /// The row's `name`, which the recipe's kind must name as its creator.
    std::string creator;
    /// The item strings of the recipes in the slots before the target: their kinds are not offered again.
    std::vector<std::string> known;
    /// The building's rank + 1.
    int maxrank = 2;
    /// The building's level + 1.
    int tierLimit = 2;

    static RecipeChoice forBuilding(const TownBuilding& building, const StorageBox& town);
};

/// The item selection popup of the bag, which lies above the town. It lists the bag's recipes that the choice allows,
/// moves the learnt one from the bag into the target slot and reports its UID with the number of the tab it came from.
class RecipeChooser {
public:
    virtual ~RecipeChooser() = default;
    /// False, with nothing opened, when the bag holds no recipe to list.
    virtual bool open(const RecipeChoice& choice, std::function<void(const std::string& uid, int tab)> onLearn) = 0;
};

}  // namespace drunvald
