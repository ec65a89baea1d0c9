/*
 * Drives the item selection popup through a live scene: bags are filled with item strings, the
 * list is opened, and taps, drags and close requests are checked against the stored boxes and the
 * callbacks. The fixture's update callback collects each reported choice and its close callback
 * counts closings, so a test can tell a finished choice from a mere change. Boxes must be filled
 * before the list is opened, because its rows reflect the storage at that moment. Later cases
 * cover recipe lists, bilingual screenshots and the print-out popup.
 */
#include "items/ui/item_selection_popup.h"

#include "frame/ui/button.h"
#include "items/ui/item_popup.h"
#include "items/ui/print_out_popup.h"
#include "tests/items/ui/item_widget_fixture.h"
#include "tests/support/screenshots.h"

namespace drunvald {
namespace {

constexpr std::string_view kBronzeHelmet = "YD41;YT1;YS1;YR3;YA2;";
// With level 12 set in the fixture, this helmet is listed but cannot be worn, while the bronze one
// can.
constexpr std::string_view kIronHelmet = "YD42;YT1;YS1;YR4;YA3;";  // level 16
// The trailing YL1; is what an item string carries while worn; the equip tests expect it to be
// appended to the bronze helmet.
constexpr std::string_view kWornHelmet = "YD43;YT1;YS1;YR2;YA1;YL1;";

// Sets up a level 12 Fighter with two bag tabs; tests that need other conditions override these
// values before opening the list.
class SelectionPopupTest : public ItemWidgetTest {
protected:
    SelectionPopupTest() {
        state.globalData.bagTabCount = 2;
        adventure.set("guardianPath", "Fighter");
        adventure.set("guardianLevel", 12);
    }

    Group& view() { return scene(); }
    StorageBox& tab(int number) { return state.localStorage.bagTab(number); }
    void put(int number, int slot, std::string_view text) { tab(number).set("bS" + std::to_string(slot), text); }

    // Takes the parameters by value and moves them into the popup, so each opening needs a fresh
    // set. The tick lets the scene process the new popup before a test looks at its rows.
    ItemSelectionPopup& open(ItemSelectionParams params) {
        ItemSelectionPopup& popup = newItemSelectionPopup(services, std::move(params));
        popup.show();
        tick();
        return popup;
    }
    // Both callbacks capture the fixture, so they write to the members below and must not outlive
    // the test.
    ItemSelectionParams helmets() {
        return {.g = view(),
                .advbox = &adventure,
                .changeType = "Helmet",
                .slot = "guardianSlot1",
                .update = [this](const std::optional<ItemChoice>& choice) { updates.push_back(choice); },
                .close = [this] { ++closes; }};
    }
    // Searches only the row's direct children and returns the first button. at() throws for a
    // missing row, but a row without a button gives null, which callers dereference unchecked.
    Button* equipButton(const ItemSelectionPopup& popup, size_t row) {
        for (DisplayObject& child : *popup.rows().at(row)) {
            if (auto* button = dynamic_cast<Button*>(&child)) return button;
        }
        return nullptr;
    }
    // Also looks at direct children only: a row's item popup hangs under the selection popup
    // itself, so tests pass that popup as the parent.
    ItemPopup* itemPopup(Group& parent) {
        for (DisplayObject& child : parent) {
            if (auto* popup = dynamic_cast<ItemPopup*>(&child)) return popup;
        }
        return nullptr;
    }
    /// How many boxes hold the item, by its UID.
    int copies(std::string_view uid) {
        // The closing semicolon makes the match exact: "YD41;" does not match an item whose UID is
        // 410. The UID must be the first field of the string.
        const std::string field = "YD" + std::string(uid) + ";";
        int count = 0;
        const auto look = [&](const StorageBox& box, const std::string& key) {
            count += box[key].stringOr("").starts_with(field) ? 1 : 0;
        };
        for (int number = 1; number <= 2; ++number) {
            // Only slots 1 to 4 of the two tabs and the worn slot are searched, so an item put in
            // a higher slot would not be counted.
            for (int slot = 1; slot <= 4; ++slot) look(tab(number), "bS" + std::to_string(slot));
        }
        look(adventure, "guardianSlot1");
        return count;
    }

    StorageBox& adventure = state.advbox.slot(1);
    ItemSelectionServices services{.frame = frame, .requests = itemRequests, .upload = upload};
    std::vector<std::optional<ItemChoice>> updates;
    int closes = 0;
};

TEST_F(SelectionPopupTest, AnEmptyListClosesAtOnceAndGoesAfterASecond) {
    put(1, 1, kBronzeHelmet);
    ItemSelectionParams params = helmets();
    // Without a type nothing is selectable, so the list is empty although a helmet lies in the
    // bag.
    params.changeType.reset();
    Ref<ItemSelectionPopup> popup(newItemSelectionPopup(services, std::move(params)));
    EXPECT_FALSE(popup->show());
    EXPECT_FALSE(popup->isVisible);
    EXPECT_EQ(closes, 1);
    popup->exitItemPopup();
    EXPECT_EQ(closes, 1) << "a closed popup closes once";
    // The popup outlives its closing by about a second; the Ref turns false once the object is
    // destroyed.
    wait(1100);
    EXPECT_FALSE(popup);
}

TEST_F(SelectionPopupTest, AProbeCountsWithoutRows) {
    put(1, 1, kBronzeHelmet);
    put(2, 3, kIronHelmet);
    ItemSelectionParams params = helmets();
    // A probe answers whether anything fits without building rows, so availability is read from
    // itemsAvailable() and not from rows().
    params.noShow = true;
    ItemSelectionPopup& probe = newItemSelectionPopup(services, std::move(params));
    EXPECT_TRUE(probe.rows().empty());
    EXPECT_TRUE(probe.itemsAvailable(true));
    EXPECT_FALSE(probe.isVisible);
}

TEST_F(SelectionPopupTest, EquipSwapsWithTheWornItemAndReportsTheRowsTab) {
    adventure.set("guardianSlot1", kWornHelmet);
    put(2, 3, kBronzeHelmet);
    // Rows follow tab order and not the order of these calls: the iron helmet in tab 1 becomes row
    // 0, the bronze one in tab 2 row 1.
    put(1, 1, kIronHelmet);
    ItemSelectionPopup& popup = open(helmets());
    ASSERT_EQ(popup.rows().size(), 2U);
    EXPECT_NE(findText("Value: 8"), nullptr);
    EXPECT_FALSE(equipButton(popup, 0)->isEnabled()) << "level 12 may not wear iron";
    click(*equipButton(popup, 0));
    EXPECT_EQ(adventure["guardianSlot1"].stringOr(""), kWornHelmet);
    click("OK");  // the disabled button's explanation
    wait(300);

    click(*equipButton(popup, 1));
    EXPECT_EQ(adventure["guardianSlot1"].stringOr(""), std::string(kBronzeHelmet) + "YL1;");
    // The worn helmet lands in the very slot the bronze one left, so the swap needs no free space.
    EXPECT_EQ(tab(2)["bS3"].stringOr(""), kWornHelmet);
    ASSERT_EQ(updates.size(), 1U);
    ASSERT_TRUE(updates[0]);
    // Compares addresses: the choice must point at the real box of tab 2, not at a copy or at the
    // first tab.
    EXPECT_EQ(updates[0]->tabBox, &tab(2));
    EXPECT_EQ(updates[0]->bagSlot, "bS3");
    EXPECT_EQ(closes, 1);
}

// "Move to" in a row's item popup takes the item to another tab. The list must follow, or the row's Equip would act
// on the emptied slot.
TEST_F(SelectionPopupTest, ARowsItemPopupChangeRebuildsTheList) {
    put(1, 1, kBronzeHelmet);
    ItemSelectionPopup& popup = open(helmets());
    // Watches the old row's button, so its destruction proves that the list was rebuilt and not
    // just relabelled.
    Ref<Button> stale(*equipButton(popup, 0));
    click(*popup.rows().at(0)->bottomChild()->siblingAbove()->siblingAbove());  // the row's frame
    ItemPopup* opened = itemPopup(popup);
    ASSERT_NE(opened, nullptr);

    // Imitates the move by hand: the string is copied first and the source cleared afterwards,
    // then the item popup's own update callback is fired to tell the list.
    tab(2).set("bS1", tab(1)["bS1"]);
    tab(1).set("bS1", nullptr);
    opened->params().update();
    tick();
    EXPECT_FALSE(stale) << "the row of the emptied slot is gone";
    ASSERT_EQ(popup.list().entries.size(), 1U);
    EXPECT_EQ(popup.list().entries[0].tab, 2);
    ASSERT_EQ(updates.size(), 1U);
    EXPECT_FALSE(updates[0]) << "the opener hears of the change without a choice";

    opened->exitItemPopup();
    wait(300);
    click(*equipButton(popup, 0));
    // One copy means the move and the equip neither doubled nor lost the helmet.
    EXPECT_EQ(copies("41"), 1);
    EXPECT_EQ(adventure["guardianSlot1"].stringOr(""), std::string(kBronzeHelmet) + "YL1;");
}

TEST_F(SelectionPopupTest, TheDeselectKeyClosesTheTopmostOfTheRowsPopupTheListAndWhatLiesBelow) {
    put(1, 1, kBronzeHelmet);
    // Shown before the list, so it lies beneath it in the shared popup stack that closeLastPopup()
    // works through.
    Ref<Popup> below(view().add<Popup>(frame.screen, frame.popups));
    below->show();
    ItemSelectionPopup& popup = open(helmets());
    click(*popup.rows().at(0)->bottomChild()->siblingAbove()->siblingAbove());  // the row's frame
    Ref<ItemPopup> opened(itemPopup(popup));
    ASSERT_TRUE(opened);

    EXPECT_TRUE(frame.popups.closeLastPopup());
    wait(300);
    // The Ref is tested first because the popup may already be destroyed by now, not just hidden.
    EXPECT_FALSE(opened && opened->isVisible) << "the row's item popup goes first";
    EXPECT_TRUE(popup.isVisible);
    EXPECT_TRUE(below->isVisible);

    EXPECT_TRUE(frame.popups.closeLastPopup());
    EXPECT_FALSE(popup.isVisible);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(below->isVisible) << "the list, not the popup below it";

    EXPECT_TRUE(frame.popups.closeLastPopup());
    EXPECT_FALSE(below);
    // With nothing left to close the call returns false, which tells the caller that the key was
    // not used up.
    EXPECT_FALSE(frame.popups.closeLastPopup());
    EXPECT_EQ(closes, 1);
}

TEST_F(SelectionPopupTest, EquipOfAnEmptiedSlotLeavesTheGearAlone) {
    adventure.set("guardianSlot1", kWornHelmet);
    put(1, 1, kBronzeHelmet);
    ItemSelectionPopup& popup = open(helmets());
    // Writing straight to the box fires no callback, so the row stays and its Equip button points
    // at an empty slot.
    tab(1).set("bS1", nullptr);  // gone behind the list's back
    click(*equipButton(popup, 0));
    EXPECT_EQ(adventure["guardianSlot1"].stringOr(""), kWornHelmet);
    EXPECT_EQ(copies("43"), 1);
}

TEST_F(SelectionPopupTest, ADragOnARowScrollsInsteadOfOpening) {
    for (int slot = 1; slot <= 4; ++slot) put(1, slot, kBronzeHelmet);
    ItemSelectionPopup& popup = open(helmets());
    const Vec2 start = popup.rows().at(0)->contentBounds().centre() - Vec2{60, 0};
    // One touch travels 60 units in two steps. It begins on a row and would open the item popup if
    // it counted as a tap.
    engine.input.sendTouch(TouchPhase::Began, start);
    engine.input.sendTouch(TouchPhase::Moved, start + Vec2{0, -30});
    engine.input.sendTouch(TouchPhase::Ended, start + Vec2{0, -60});
    tick();
    EXPECT_EQ(itemPopup(popup), nullptr);
}

TEST_F(SelectionPopupTest, ARecipeListMergesKindsAndExplainsTheRankOnce) {
    const auto recipe = [](int uid, int tier, int count) {
        return "YD" + std::to_string(uid) + ";YT15;YS4;YR4;YA" + std::to_string(tier) + ";YC" + std::to_string(count) +
               ";";
    };
    // UIDs 51 and 52 differ only in UID and count, so they merge into one row with 3 + 2 = 5. UID
    // 53 has tier 3 and keeps its own row, which makes two rows.
    put(1, 1, recipe(51, 2, 3));
    put(2, 2, recipe(52, 2, 2));
    put(1, 3, recipe(53, 3, 1));
    // A lambda, because open() consumes its parameters and the list is opened twice.
    const auto params = [&] {
        return ItemSelectionParams{.g = view(),
                                   .advbox = &state.townbox,
                                   .changeType = "Recipe",
                                   .slot = "recipe1",
                                   .recipeCreatorRestriction = "name_1501",
                                   .recipeCreatorLvlRestriction = 3,
                                   .maxrank = 2,
                                   .avoidDuplicates = std::vector<std::string>{},
                                   .update = [](const std::optional<ItemChoice>&) {}};
    };
    ItemSelectionPopup& popup = open(params());
    EXPECT_EQ(popup.rows().size(), 2U);
    EXPECT_NE(findText("Count: 5"), nullptr);
    EXPECT_NE(findText("Learn"), nullptr);
    // Rarity 4 exceeds maxrank 2, and tier 3 is not below the creator's level 3, so UID 53 counts
    // as a high-level recipe and triggers the hint.
    EXPECT_TRUE(popup.hasHighLevelRecipes());
    EXPECT_NE(findText(frame.translate("Tutorial_Recipe_Rank")), nullptr);
    saveScreenshot(*this, "item_selection_recipe_hint_en");
    click("OK");
    wait(300);
    saveScreenshot(*this, "item_selection_recipes_en");

    popup.exitItemPopup();
    // Waits out the delayed removal, so the texts of the first list cannot be found in the second.
    wait(1100);
    state.databox.set("language", "russian");
    ItemSelectionPopup& again = open(params());
    EXPECT_TRUE(again.isVisible);
    EXPECT_EQ(findText(frame.translate("Tutorial_Recipe_Rank")), nullptr) << "the hint comes once";
    saveScreenshot(*this, "item_selection_recipes_ru");
}

TEST_F(SelectionPopupTest, ScreenshotsOfAFullBag) {
    adventure.set("guardianLevel", 30);
    const std::array<std::string_view, 6> kinds{"YS1;YR2;YA1;", "YS1;YR3;YA2;", "YS1;YR4;YA3;",
                                                "YS1;YR5;YA4;", "YS1;YR6;YA5;", "YS1;YR4;YA6;"};
    for (int slot = 1; slot <= 60; ++slot) {
        // Slots cycle through the six kinds, and the parity picks the tab: slot 7 takes kinds[1]
        // and goes to tab 2 with UID 107. UIDs run from 101 to 160 without repeats.
        const std::string kind(kinds.at(static_cast<size_t>(slot) % kinds.size()));
        put(1 + slot % 2, slot, "YD" + std::to_string(100 + slot) + ";YT1;" + kind);
    }
    open(helmets());
    saveScreenshot(*this, "item_selection_full_en");
    EXPECT_NE(findText("Equip"), nullptr);
    state.databox.set("language", "russian");
    open(helmets());
    saveScreenshot(*this, "item_selection_full_ru");
    EXPECT_NE(findText(frame.translate("Equip")), nullptr);
}

TEST_F(SelectionPopupTest, ThePrintOutShowsItsTextUntilItsCrossIsTapped) {
    // Held by Ref because the tap on the cross destroys the popup at once, with no wait before the
    // check.
    Ref<PrintOutPopup> printOut(newPrintOutPopup(frame, view(), "bS1: YD41;YT1;"));
    tick();
    EXPECT_NE(findText("bS1: YD41;YT1;"), nullptr);
    click("X");
    EXPECT_FALSE(printOut);
}

}  // namespace
}  // namespace drunvald
