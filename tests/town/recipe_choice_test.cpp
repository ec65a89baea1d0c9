/*
 * Follows a recipe choice from the building to the server. RecipeChoice::forBuilding gathers what
 * the popup needs, a RecipeChooser shows it and calls back with a uid, and TownRequests sends that
 * uid and reports the update after the reply. FirstOfTheBag answers inside open(), so no test has
 * to wait for a click.
 */
#include "items/item_string.h"
#include "tests/town/town_fixture.h"

namespace drunvald {
namespace {

/// Stands for the bag's item selection popup: it learns the first recipe of its bag.
struct FirstOfTheBag final : RecipeChooser {
    std::vector<Item> bag;
    std::optional<RecipeChoice> opened;

    bool open(const RecipeChoice& choice, std::function<void(const std::string&, int)> onLearn) override {
        opened = choice;
        // Returning false without calling onLearn means there was nothing to choose from; the
        // caller then shows its message and sends no request.
        if (bag.empty()) return false;
        onLearn(bag.front().uid.value_or(""), 1);
        return true;
    }
};

Item recipe(int subtype, int rarity, int tier, std::string uid = "") {
    Item item = craftNewItem(15, subtype, rarity, tier);
    if (!uid.empty()) item.uid = std::move(uid);
    return item;
}

TEST_F(TownTest, TheRecipeChoiceTakesTheBuildingsRankLevelAndKnownRecipes) {
    const std::string known = itemToString(recipe(4, 2, 1));
    state.townbox.set("block_4_7_recipe1", known);
    const RecipeChoice choice = RecipeChoice::forBuilding(building(1501, 2, 3), state.townbox);
    // Slot 1 is taken, so the new recipe is meant for slot 2.
    EXPECT_EQ(choice.targetKey, "block_4_7_recipe2");
    EXPECT_EQ(choice.creator, findItemByID(1501)->name);
    EXPECT_EQ(choice.known, std::vector<std::string>{known});
    EXPECT_EQ(choice.maxrank, 3);
    EXPECT_EQ(choice.tierLimit, 4);
}

TEST_F(TownTest, AChosenRecipeIsSentAndAnEmptyChoiceSaysSo) {
    FirstOfTheBag chooser;
    int updates = 0;
    town_.buildingOpenRecipeSelection(building(1501), chooser, [&] { ++updates; });
    EXPECT_TRUE(fake.http.requests.empty());
    EXPECT_EQ(screen->shown, (Lines{state.texts.translate("popNoNewRecipes")}));

    chooser.bag = {recipe(4, 2, 2, "100801")};
    town_.buildingOpenRecipeSelection(building(1501), chooser, [&] { ++updates; });
    EXPECT_EQ(last().body, "B ann|4f id1700000000 RECIPE 4|7|100801 E");
    answer("LEARNED");
    // The count is still 1 after both rounds, so the empty choice did not trigger an update.
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(screen->shown.size(), 1u);
}

}  // namespace
}  // namespace drunvald
