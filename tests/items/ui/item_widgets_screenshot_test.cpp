/*
 * Lays out a full bag grid, a list of recipe rows and the item buttons in one scene, saves a
 * picture of it, then opens the skins popup from its button and saves a second one. The fixture's
 * constructor fills the boxes first, because the widgets that `layOut` makes take their items from
 * there. The test runs once for each language. Along with the pictures it checks the number of
 * slots and rows, that each recipe name stays inside its row, and which look is marked as chosen.
 */
#include "engine/stage/scroll_view.h"
#include "frame/ui/button.h"
#include "items/item_keys.h"
#include "items/item_string.h"
#include "items/ui/item_slot.h"
#include "items/ui/skins_popup.h"
#include "tests/items/ui/item_widget_fixture.h"
#include "tests/support/screenshots.h"

namespace drunvald {
namespace {

// Equals the number of entries in `kBagTab`, so the grid has no empty slot. Change both together.
constexpr int kTabSlots = 24;

// The first four fields go to craftNewItem in this order. `subType` and `count` have no value for
// kinds that are made without one.
struct Kind {
    int type;
    std::optional<int> subType;
    int rarity, alloy;
    std::optional<int> count;
};

// A bag tab as a player has it after a while: gear of every grade, runes, stacks of potions and materials, recipes.
constexpr Kind kBagTab[] = {
    {1, 1, 3, 2, {}},   {3, 2, 4, 3, {}},  {11, 3, 5, 4, {}}, {12, 1, 7, 1, 12}, {12, 2, 7, 2, 3},  {9, {}, 6, 3, {}},
    {2, {}, 2, 1, {}},  {4, 1, 8, 5, {}},  {14, 1, 2, 1, 40}, {14, 3, 3, 2, 7},  {13, 1, 4, 1, {}}, {13, 2, 5, 2, {}},
    {15, 1, 1, 1, 2},   {15, 4, 1, 2, 1},  {5, 3, 1, 1, {}},  {6, 1, 2, 2, {}},  {7, 2, 3, 3, {}},  {8, 1, 4, 4, {}},
    {10, {}, 5, 5, {}}, {11, 1, 6, 6, {}}, {12, 3, 7, 3, 99}, {14, 2, 1, 1, 5},  {11, 4, 2, 2, {}}, {1, 3, 3, 3, {}},
};

// The order matters: the count is set on the finished item, the UID is updated after that change,
// and the text is written last, so that it carries both.
std::string stringOf(const Kind& kind) {
    Item item = craftNewItem(kind.type, kind.subType, kind.rarity, kind.alloy);
    item.count = kind.count;
    updateItemUID(item);
    return itemToString(item);
}

/// A full bag tab, with the slot of a trade offer marked, a building's recipe list and the buttons, then the skins
/// popup.
class ItemWidgetsScreenshotTest : public ItemWidgetTest, public testing::WithParamInterface<std::string_view> {
protected:
    ItemWidgetsScreenshotTest() {
        state.databox.set("language", GetParam());
        // The gender decides which looks are offered. The RR helmet is for women only, so with a
        // male adventure it would be left out, and the look count and the index checked in the
        // test would no longer fit.
        state.advbox->set("gender", "female");
        state.advbox->set("guardianPath", "Fighter");
        state.lookupTable.set("cosmetics", "RR;UA;RB");
        setChosenLook(state.advbox.active(), "Helmet", "UA;3");
        StorageBox& tab = state.localStorage.bagTab(1);
        int slot = 0;
        // Entries are numbered from 1, so their place in the table matters: bS1, the first, is the
        // helmet behind the skins button, slot 6 is the marked one, and bS13 is the recipe given
        // to the second equip button. The box is saved once after the loop, not for each item.
        for (const Kind& kind : kBagTab) tab.addToBoxNoSaving("bS" + std::to_string(++slot), stringOf(kind));
        tab.saveBox();
        // Six keys without a gap give the six rows that the test expects. Key 7 stays free, and
        // the second equip button names it as its target.
        for (int recipe = 1; recipe <= 6; ++recipe) {
            state.townbox.addToBoxNoSaving("forge_recipe" + std::to_string(recipe),
                                           stringOf({15, recipe, 1, recipe, {}}));
        }
    }

    void layOut() {
        const Size screen = frame.screen.size();
        // Turns fractions of the screen into a point, so the layout follows the screen's size.
        // Positions are centres: the grid covers 0.05 to 0.39 of the width, the recipes 0.42 to
        // 0.78 and the equip buttons 0.82 to 0.96, so the columns don't overlap.
        const auto at = [screen](double x, double y) { return Vec2{x * screen.width, y * screen.height}; };
        scene().add<Image>("images/background/bagBackground.png", screen, at(0.5, 0.5));
        auto& grid = scene().add<ScrollView>(ScrollView::Params{.position = at(0.22, 0.5),
                                                                .size = {0.34 * screen.width, 0.92 * screen.height},
                                                                .horizontalScrollDisabled = true});
        createScrollviewItems(state, grid, bagSlots,
                              {.box = state.localStorage.bagTab(1),
                               .keyPrefix = "bS",
                               .baseSlots = kTabSlots,
                               .trading = true,
                               .selectedTradingItem = 6});
        auto& recipes = scene().add<ScrollView>(ScrollView::Params{.position = at(0.6, 0.5),
                                                                   .size = {0.36 * screen.width, 0.92 * screen.height},
                                                                   .horizontalScrollDisabled = true});
        // Only the building's name is given. The number of rows comes from the stored recipe keys,
        // not from a size.
        createScrollviewItems(state, recipes, recipeRows,
                              slotListParams(state, SlotListUse::BuildingRecipes, {.buildingName = "forge"}));
        const double buttonSize = 0.14 * screen.width;
        newEquipButton(services(), {.g = scene(),
                                    .bagSlot = "bS1",
                                    .equipSlot = "guardianSlot1",
                                    .itemSize = buttonSize,
                                    .position = at(0.89, 0.25)});
        newEquipButton(services(), {.g = scene(),
                                    .bagSlot = "bS13",
                                    .advbox = &state.townbox,
                                    .equipSlot = "forge_recipe7",
                                    .recipeCreatorRestriction = "name_1502",
                                    .itemSize = buttonSize,
                                    .position = at(0.89, 0.4)});
        // The optional is dereferenced unchecked, which relies on the constructor having stored a
        // string that parses under bS1.
        helmet = *stringToItem(state.localStorage.bagTab(1)["bS1"].toText());
        skins = newCosmeticsButton(
            services(), {.g = scene(), .item = helmet, .position = at(0.89, 0.55), .size = 0.4 * buttonSize});
        tick();
    }

    ScrollviewItems bagSlots, recipeRows;
    Item helmet;
    Button* skins = nullptr;
};

TEST_P(ItemWidgetsScreenshotTest, TheBagGridRecipeRowsButtonsAndSkinsPopupAreDrawn) {
    layOut();
    ASSERT_EQ(bagSlots.size(), 24U);
    ASSERT_EQ(recipeRows.size(), 6U);
    for (const Ref<ItemSlot>& row : recipeRows) {
        ASSERT_TRUE(row->itemNameText);
        const Bounds name = row->itemNameText->contentBounds();
        const Bounds box = row->contentBounds();
        // Two opposite corners are enough, since both bounds are upright rectangles. The check
        // matters per language, because a translated name may be longer.
        EXPECT_TRUE(box.contains({name.xMin, name.yMin}) && box.contains({name.xMax, name.yMax}))
            << row->itemNameText->text() << " leaves its row";
    }
    saveScreenshot(*this, "item_widgets_" + std::string(GetParam()));

    ASSERT_TRUE(skins);
    click(*skins);
    auto* popup = dynamic_cast<CosmeticsPopup*>(frame.popups.top());
    ASSERT_TRUE(popup);
    // RR gives 1 look, UA the 12 standard ones and RB 1 more, 14 in all. The chosen "UA;3"
    // therefore sits at index 3, after RR at 0 and the first two UA looks at 1 and 2.
    ASSERT_EQ(popup->lookButtons().size(), 14U);
    EXPECT_TRUE(popup->lookButtons()[3]->isToggled()) << "the red helmet comes first, then the standard looks";
    wait(300);
    saveScreenshot(*this, "skins_popup_" + std::string(GetParam()));
}

// GoogleTest allows only letters, digits and underscores in the generated names, so a language
// with a hyphen would need converting here.
INSTANTIATE_TEST_SUITE_P(Languages, ItemWidgetsScreenshotTest, testing::Values("english", "russian"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace drunvald
