/*
 * Checks item slots, and the lists made of them, against strings put into a storage box: which
 * pictures a slot shows, what it adds to its container and takes away again, how many slots a list
 * gets, and how they are tinted or darkened. Single slots are made through `slot` and whole lists
 * through `fill`; both draw into the one scroll view that the constructor opens. Touches are sent
 * through the engine's input, and a list's selections land in `picks`, where the tests count them
 * to tell a tap from a drag. The last test needs no widgets: it compares the parameters chosen for
 * each of the game's lists.
 */
#include "items/ui/item_slot.h"

#include "engine/graphics/images.h"
#include "engine/stage/scroll_view.h"
#include "frame/ui/game_scene.h"
#include "tests/support/frame_test.h"

namespace drunvald {
namespace {

// The two potion strings differ only in the YC field, 3 against 1. The badge test expects "3" for
// the first and no badge for the second, so the other fields should stay equal.
constexpr std::string_view kPotions = "YD_C570;YT12;YS1;YR7;YA1;YU0;YC3;";
constexpr std::string_view kOnePotion = "YD_C570;YT12;YS1;YR7;YA1;YU0;YC1;";
constexpr std::string_view kHelmets = "YD817;YT1;YS1;YR3;YA2;YU2;YC5;";  // helmets never stack
constexpr std::string_view kRecipe = "YD_R1;YT15;YS1;YR1;YA1;YU0;YC2;";

// A null pointer, an object that is no Image and an Image without a file all give the empty
// string, because dynamic_cast passes null through. A missing picture then fails as a plain
// comparison of paths.
std::string pathOf(const DisplayObject* object) {
    const auto* image = dynamic_cast<const Image*>(object);
    return image && image->file() ? image->file()->path : "";
}

class ItemSlotTest : public FrameTest {
protected:
    // The scene has to be opened first, because the view is added to whichever scene is current.
    ItemSlotTest() {
        openGameScene("bag");
        view = &engine.scenes.current()->add<ScrollView>(
            ScrollView::Params{.position = {640, 360}, .size = {405, 400}, .horizontalScrollDisabled = true});
    }

    // Reads the key made of `prefix` and `number`, so an item must be stored before the call to be
    // shown. The position is fixed, and several slots made in one test lie on top of each other;
    // these tests inspect the objects and don't touch them.
    ItemSlot& slot(int number, std::string_view prefix = "guardianSlot") {
        return createItemSlot({.slot = number,
                               .size = 80,
                               .position = {100, 100},
                               .box = box,
                               .container = view->content(),
                               .keyPrefix = std::string(prefix),
                               .onSelect = [this](int n) { tapped.push_back(n); }});
    }

    // `items` is handed over again on each call, which lets a second fill remove the widgets of
    // the first. The tick comes before the test looks at or touches the new list.
    void fill(ScrollviewItemsParams params) {
        // `params` is taken by value, so the caller's own onSelect, if it set one, is replaced
        // here without changing the caller's object.
        params.onSelect = [this](const SlotPick& pick) { picks.push_back(pick); };
        createScrollviewItems(state, *view, items, params);
        tick();
    }

    /// Moves by `by` and as far again, so that a list that took the touch at `by` scrolls.
    void drag(Vec2 from, Vec2 by) {
        engine.input.sendTouch(TouchPhase::Began, from);
        engine.input.sendTouch(TouchPhase::Moved, from + by);
        engine.input.sendTouch(TouchPhase::Moved, from + by * 2);
        // The finger lifts where the second move ended. With `by` = {0, -21} it stands 21, then 42
        // units away from its start, and the lift adds no further travel.
        engine.input.sendTouch(TouchPhase::Ended, from + by * 2);
        tick();
    }

    StorageBox& box = state.townbox;
    ScrollView* view = nullptr;
    // Holds the list between fills. A test that keeps a reference to one of its slots must not use
    // it after the next fill.
    ScrollviewItems items;
    std::vector<int> tapped;
    std::vector<SlotPick> picks;
};

TEST_F(ItemSlotTest, ASlotShowsItsItemOrTheEmptyPictureAndABadgeOnlyForStacks) {
    struct Case {
        // Without a value the key is never set, while "" stores an empty string. Both show the
        // empty picture, but `itemString` keeps them apart: it has no value in the first case and
        // is "" in the second.
        std::optional<std::string_view> stored;
        std::string background;
        bool picture;
        std::string badge;  // empty: none
    };
    const Case cases[] = {
        {std::nullopt, "images/items/itemDefaultImage.png", false, ""},
        {"", "images/items/itemDefaultImage.png", false, ""},
        {kPotions, "images/items/itemBG_consumable.png", true, "3"},
        {kOnePotion, "images/items/itemBG_consumable.png", true, ""},
        {kHelmets, "images/items/itemBG_rare.png", true, ""},
    };
    int number = 0;
    for (const Case& c : cases) {
        // Each case gets its own key, from guardianSlot1 to guardianSlot5, so nothing stored for
        // one case shows up in another.
        ++number;
        if (c.stored) box.set("guardianSlot" + std::to_string(number), std::string(*c.stored));
        ItemSlot& made = slot(number);
        SCOPED_TRACE(number);
        EXPECT_EQ(made.slotString, "guardianSlot" + std::to_string(number));
        EXPECT_EQ(made.itemString, c.stored ? std::optional<std::string>(*c.stored) : std::nullopt);
        EXPECT_EQ(made.advbox, &box);
        EXPECT_EQ(pathOf(made.bg.get()), c.background);
        EXPECT_EQ(made.image.get() != nullptr, c.picture);
        EXPECT_EQ(made.item.has_value(), c.picture);
        // A missing badge text and an empty one both compare as "", so the cases need only one way
        // to say that there is no badge.
        EXPECT_EQ(made.badge.stackSizeText ? made.badge.stackSizeText->text() : "", c.badge);
        EXPECT_EQ(pathOf(made.frame.get()), "images/items/itemBox.png");
        // The background and the picture lie beneath the slot group, so that they can be darkened apart from it.
        EXPECT_EQ(made.parent(), &view->content());
        EXPECT_EQ(made.bg->parent(), &view->content());
    }
}

TEST_F(ItemSlotTest, DestroyingTakesAwayAllThatTheSlotPutIntoItsContainer) {
    // Null has to be accepted and do nothing.
    destroyItemSlot(nullptr);
    box.set("guardianSlot1", std::string(kPotions));
    ItemSlot& first = slot(1);
    // No key prefix is given here, so the row depends on the default one leading to a stored item.
    // The assertion on its name text below would stop the test otherwise, as an empty row has no
    // name.
    ItemSlot& row = createRecipeSlot(
        state,
        {.slot = 1, .size = 400, .height = 100, .position = {200, 300}, .box = box, .container = view->content()});
    ASSERT_TRUE(row.itemNameText && row.itemNameTextShadow);
    EXPECT_EQ(view->content().childCount(), 8);  // two backgrounds, two pictures, a name and its shadow, two slots
    first.image->remove();                       // the picture went first, as when its item was destroyed
    destroyItemSlot(&first);
    destroyItemSlot(&row);
    EXPECT_EQ(view->content().childCount(), 0);
    destroyItemSlot(&first);  // already gone
}

// Slots numbered above `base` are the overflow and turn red. With base 4 and overflow 2 there are
// 6 slots, of which 5 and 6 are red. Green needs `trading` to be true and a selected slot within
// the base: 2 turns green, 5 stays red, and 9 matches no slot of a list of 4.
TEST_F(ItemSlotTest, TheGridShowsTheOverflowInRedAndTheTradersChoiceInGreen) {
    struct Case {
        int base;
        std::optional<int> overflow;
        std::optional<bool> trading;
        std::optional<int> selected;
        int shown;
        std::vector<int> red, green;
    };
    const Case cases[] = {
        {0, 3, {}, {}, 3, {1, 2, 3}, {}}, {4, {}, {}, {}, 4, {}, {}},
        {4, 2, true, 2, 6, {5, 6}, {2}},  {4, 2, true, 5, 6, {5, 6}, {}},  // a chosen slot in the overflow stays red
        {4, {}, false, 2, 4, {}, {}},     {4, {}, true, 9, 4, {}, {}},
    };
    for (const Case& c : cases) {
        // A null value is written when a case has no overflow. Without it the 3 of the first case
        // would still be stored in the second, which would then show 4 + 3 = 7 slots instead of 4.
        box.set("forge_outputInvOverfilled", c.overflow ? Value(*c.overflow) : Value());
        fill({.box = box,
              .keyPrefix = "forge_outputInv",
              .baseSlots = c.base,
              .trading = c.trading,
              .selectedTradingItem = c.selected});
        SCOPED_TRACE(testing::Message() << c.base << "+" << c.overflow.value_or(0) << " selected "
                                        << c.selected.value_or(0));
        ASSERT_EQ(std::ssize(items), c.shown);
        std::vector<int> red, green;
        for (const Ref<ItemSlot>& each : items) {
            const Color tint = each->frame->fillColor;
            if (tint == Color{1, 0, 0}) red.push_back(each->slot);
            if (tint == Color{0, 1, 0}) green.push_back(each->slot);
        }
        EXPECT_EQ(red, c.red);
        EXPECT_EQ(green, c.green);
    }
    // The last case shows 4 empty slots, each with a background and a slot group, which makes 8
    // children. If earlier fills were left in place, all 27 slots of the six cases would be there,
    // with 54 children.
    EXPECT_EQ(view->content().childCount(), 8) << "filling again removed the earlier widgets";
}

// Slot 1 holds an ordinary item, slot 2 is empty and slot 3 holds an item drawn in several layers.
// An occupied slot keeps its background at exposure 0 and has its picture darkened; an empty one
// has no picture, so its background is darkened instead.
TEST_F(ItemSlotTest, ADarkenedGridDarkensFramesAndTheItemsOwnPictureOrEmptyBackgrounds) {
    box.set("trade_partnerInv1", std::string(kHelmets));
    box.set("trade_partnerInv3", "YD_M4;YT14;YS4;YR7;YA1;YU0;YC2;");  // an orb: its emblem lies beneath the picture
    fill({.box = box, .keyPrefix = "trade_partnerInv", .baseSlots = 3, .darken = true});
    ASSERT_EQ(items.size(), 3U);
    EXPECT_EQ(items[0]->frame->exposure, -1);
    EXPECT_EQ(items[0]->image->bottomChild()->exposure, -1);
    EXPECT_EQ(items[0]->bg->exposure, 0);
    EXPECT_EQ(items[1]->bg->exposure, -1);
    // The whole sequence is compared, so the test also fixes the number of layers at three and
    // demands that only the last one is darkened.
    std::vector<double> orbLayers;
    for (const DisplayObject& layer : *items[2]->image) orbLayers.push_back(layer.exposure);
    EXPECT_EQ(orbLayers, (std::vector<double>{0, 0, -1}));
}

TEST_F(ItemSlotTest, RecipeRowsRunUntilTheFirstMissingKeyAndStopAtAThousand) {
    // Key 3 is left out on purpose. The rows stop at that gap, so the recipe under key 4 is not
    // reached and 2 rows are shown.
    for (int n : {1, 2, 4}) box.set("forge_recipe" + std::to_string(n), std::string(kRecipe));
    fill({.box = box, .keyPrefix = "forge_recipe", .recipeMode = true});
    EXPECT_EQ(items.size(), 2U);
    EXPECT_EQ(items[0]->itemNameText->text(), items[0]->itemNameTextShadow->text());
    EXPECT_FALSE(items[0]->itemNameText->text().empty());

    // An empty string is a present key, not a missing one. It closes the gap: row 3 appears with
    // the empty picture and no name, and the walk goes on to row 4.
    box.set("forge_recipe3", "");
    fill({.box = box, .keyPrefix = "forge_recipe", .recipeMode = true});
    ASSERT_EQ(items.size(), 4U);
    EXPECT_EQ(pathOf(items[2]->bg.get()), "images/items/itemDefaultImage.png");
    EXPECT_FALSE(items[2]->itemNameText);

    // 1200 keys without a gap leave only the limit to end the list, so exactly 1000 rows must come
    // out.
    for (int n = 1; n <= 1200; ++n) box.addToBoxNoSaving("forge_recipe" + std::to_string(n), "");
    fill({.box = box, .keyPrefix = "forge_recipe", .recipeMode = true});
    EXPECT_EQ(items.size(), 1000U);
}

TEST_F(ItemSlotTest, ATapReportsTheSlotWithTheCallersFlagsAndADragScrollsInstead) {
    // `trading` is false and `extra` is true, so that the pick shows each flag being passed on as
    // given. A flag that was dropped would come back without a value and fail the comparison with
    // false.
    fill({.box = box, .keyPrefix = "forge_inputInv", .baseSlots = 24, .input = true, .trading = false, .extra = true});
    const Vec2 second = items[1]->contentBounds().centre();
    click(second);
    ASSERT_EQ(picks.size(), 1U);
    EXPECT_EQ(picks[0].slot, 2);
    EXPECT_EQ(picks[0].view, view);
    EXPECT_TRUE(picks[0].input);
    EXPECT_FALSE(picks[0].recipe);
    EXPECT_EQ(picks[0].trading, false);
    EXPECT_EQ(picks[0].extra, true);

    // Starts on the same slot that was tapped above. The count in `picks` must stay at 1, which
    // shows that the list took the touch away from the slot before it was lifted.
    drag(second, {0, -21});
    EXPECT_EQ(picks.size(), 1U) << "a drag is no tap";
    EXPECT_LT(view->contentPosition().y, 0) << "the drag scrolled the list";
}

TEST_F(ItemSlotTest, ARecipeRowHandsOverOnlyAVerticalDrag) {
    for (int n = 1; n <= 8; ++n) box.set("forge_recipe" + std::to_string(n), std::string(kRecipe));
    fill({.box = box, .keyPrefix = "forge_recipe", .input = false, .recipeMode = true});
    const Vec2 first = items[0]->contentBounds().centre();
    // The finger travels 120 sideways in all, and the row still reports a tap. Only vertical
    // movement makes it give the touch to the list.
    drag(first, {60, 0});
    ASSERT_EQ(picks.size(), 1U);
    EXPECT_EQ(picks[0].slot, 1);
    EXPECT_TRUE(picks[0].recipe);
    // Upwards by 11 at the first move is already enough for a row to let go.
    drag(first, {0, -11});
    EXPECT_EQ(picks.size(), 1U);
    EXPECT_LT(view->contentPosition().y, 0);
}

TEST_F(ItemSlotTest, TheGamesListsTakeTheirBoxesPrefixesAndFlags) {
    // The three sizes differ from one another, so a list that took the wrong one would fail on
    // `baseSlots`.
    const SlotListOwner forge{.buildingName = "forge",
                              .inputSize = 8,
                              .outputSize = 4,
                              .recipeSize = 6,
                              .tradingInput = true,
                              .disenchant = false};
    struct Case {
        SlotListUse use;
        SlotListOwner owner;
        StorageBox* box;
        std::string prefix;
        int base;
        bool input, recipe;
        // No value means that the list leaves the flag unset, which is not the same as false: the
        // building's input list expects `extra` to be false, its output list expects none.
        std::optional<bool> trading, extra;
        int columns;
        bool darken;
    };
    StorageBox& bag = state.localStorage.bagTab(1);
    // Locking the own offer changes three things together: input goes from true to false, trading
    // from false to true, and the list is darkened. The partner's offer never takes input and is
    // always trading, so its lock changes only the darkening. Both offers have 12 slots even with
    // a default owner.
    const Case cases[] = {
        {SlotListUse::BuildingInput, forge, &state.townbox, "forge_inputInv", 8, true, false, true, false, 4, false},
        {SlotListUse::BuildingOutput, forge, &state.townbox, "forge_outputInv", 4, false, false, {}, {}, 2, false},
        {SlotListUse::BuildingRecipes, forge, &state.townbox, "forge_recipe", 6, false, true, {}, {}, 4, false},
        {SlotListUse::OwnTradeOffer, {}, &bag, "trade_inputInv", 12, true, false, false, {}, 4, false},
        {SlotListUse::OwnTradeOffer,
         {.offerLocked = true},
         &bag,
         "trade_inputInv",
         12,
         false,
         false,
         true,
         {},
         4,
         true},
        {SlotListUse::PartnerOffer, {}, &bag, "trade_partnerInv", 12, false, false, true, {}, 4, false},
        {SlotListUse::PartnerOffer,
         {.partnerLocked = true},
         &bag,
         "trade_partnerInv",
         12,
         false,
         false,
         true,
         {},
         4,
         true},
    };
    for (const Case& c : cases) {
        const ScrollviewItemsParams params = slotListParams(state, c.use, c.owner);
        SCOPED_TRACE(c.prefix);
        // Addresses are compared, because the parameters must refer to the game's own box; an
        // equal copy would not do.
        EXPECT_EQ(&params.box, c.box);
        EXPECT_EQ(params.keyPrefix, c.prefix);
        EXPECT_EQ(params.baseSlots, c.base);
        EXPECT_EQ(params.input, c.input);
        EXPECT_EQ(params.recipeMode, c.recipe);
        EXPECT_EQ(params.trading, c.trading);
        EXPECT_EQ(params.extra, c.extra);
        EXPECT_EQ(params.columns, c.columns);
        EXPECT_EQ(params.darken, c.darken);
    }
}

}  // namespace
}  // namespace drunvald
