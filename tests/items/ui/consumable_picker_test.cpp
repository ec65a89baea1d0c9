/*
 * Drives the picker for both states of a quick slot: an empty one takes a stack chosen from the
 * bag, and a filled one opens the popup of its item.
 */
#include "items/ui/consumable_picker.h"

#include "items/item_string.h"
#include "items/ui/item_popup.h"
#include "tests/items/ui/item_widget_fixture.h"

namespace drunvald {
namespace {

constexpr std::string_view kPotions = "YD71;YT12;YS1;YR7;YA1;YC5;";

class ConsumablePickerTest : public ItemWidgetTest {
protected:
    ConsumablePickerTest() { state.advbox->set("guardianPath", "Builder"); }

    BagConsumablePicker picker{{.frame = frame, .requests = itemRequests, .upload = upload}, scene()};
    int updates = 0;
};

TEST_F(ConsumablePickerTest, AnEmptySlotTakesAStackFromTheBag) {
    EXPECT_FALSE(picker.consumablesAvailable());
    state.localStorage.bagTab(1).set("bS4", kPotions);
    EXPECT_TRUE(picker.consumablesAvailable());

    picker.chooseConsumable("itemAbilityOverlaySlot2", [this] { ++updates; });
    tick();
    click("Equip");
    // The whole stack moves, and its text gains YL1 because equipping locks an item. The bag slot
    // becomes null, not an empty string.
    EXPECT_EQ(state.advbox.active()["itemAbilityOverlaySlot2"].stringOr(""), std::string(kPotions) + "YL1;");
    EXPECT_TRUE(state.localStorage.bagTab(1)["bS4"].isNull());
    EXPECT_EQ(updates, 1);
}

TEST_F(ConsumablePickerTest, AFilledSlotOpensItsItemPopupOverTheSlot) {
    picker.showItemPopup(stringToItem(kPotions).value(), "itemAbilityOverlaySlot3", [this] { ++updates; });
    tick();
    const auto* popup = dynamic_cast<const ItemPopup*>(frame.popups.top());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->params().slot, "itemAbilityOverlaySlot3");
    // Compares addresses: the popup has to work on the adventure's own storage, since its buttons
    // write to the slot there.
    EXPECT_EQ(popup->params().slotbox, &state.advbox.active());
    EXPECT_EQ(popup->params().changeType, "Consumable");
}

}  // namespace
}  // namespace drunvald
