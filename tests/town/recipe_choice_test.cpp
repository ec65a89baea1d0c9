#include "items/item_string.h"
#include "tests/town/town_fixture.h"

namespace drunvald {
namespace {

/// Stands for the bag's item selection popup: it learns the first recipe that it may.
struct FirstLearnable final : RecipeChooser {
    std::vector<Item> bag;
    std::optional<RecipeChoice> opened;

    bool open(const RecipeChoice& choice, std::function<void(const std::string&)> onLearn) override {
        opened = choice;
        for (const Item& item : bag) {
            if (!choice.canLearn(item)) continue;
            onLearn(item.uid.value_or(""));
            return true;
        }
        return std::ranges::any_of(bag, [&](const Item& item) { return choice.lists(item); });
    }
};

Item recipe(int subtype, int rarity, int tier, std::string uid = "") {
    Item item = craftNewItem(15, subtype, rarity, tier);
    if (!uid.empty()) item.uid = std::move(uid);
    return item;
}

TEST_F(TownTest, TheRecipeChoiceFollowsCreatorRankAndLevel) {
    state.townbox.set("block_4_7_recipe1", itemToString(recipe(4, 2, 1)));
    // A weaponsmith at rank 2 of level 2: rarity up to 3 freely, higher ones up to tier 2, nothing above tier 3.
    const RecipeChoice choice = RecipeChoice::forBuilding(building(1501, 2, 2), state.townbox);
    EXPECT_EQ(choice.targetKey, "block_4_7_recipe2");
    struct Case {
        Item item;
        bool listed, learnable;
    };
    for (const auto& [item, listed, learnable] : {
             Case{recipe(4, 2, 1), false, false},  // known
             Case{recipe(4, 2, 2), true, true},
             Case{recipe(4, 3, 3), true, true},
             Case{recipe(4, 4, 2), true, true},
             Case{recipe(4, 4, 3), true, false},
             Case{recipe(4, 2, 4), false, false},  // tier too high
             Case{recipe(1, 2, 1), false, false},  // the armoursmith's
             Case{craftNewItem(5, 1, 2, 1), false, false},
         }) {
        EXPECT_EQ(choice.lists(item), listed) << itemToString(item);
        EXPECT_EQ(choice.canLearn(item), learnable) << itemToString(item);
    }
}

TEST_F(TownTest, AChosenRecipeIsSentAndAnEmptyChoiceSaysSo) {
    FirstLearnable chooser;
    int updates = 0;
    town_.buildingOpenRecipeSelection(building(1501), chooser, [&] { ++updates; });
    EXPECT_TRUE(fake.http.requests.empty());
    EXPECT_EQ(screen->shown, (Lines{state.texts.translate("popNoNewRecipes")}));

    chooser.bag = {recipe(1, 2, 1, "100800"), recipe(4, 2, 2, "100801")};
    town_.buildingOpenRecipeSelection(building(1501), chooser, [&] { ++updates; });
    EXPECT_EQ(last().body, "B ann|4f id1700000000 RECIPE 4|7|100801 E");
    answer("LEARNED");
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(screen->shown.size(), 1u);
}

}  // namespace
}  // namespace drunvald
