/*
 * Clicks equip buttons and checks what moves between a bag tab, the worn gear and the town's
 * storage. A plain item is swapped at once, while a set item made for another path first goes to
 * the fake item server and moves when the answer comes. The same button teaches recipes, taking
 * one piece off a stack. The fixture counts the update callbacks and keeps the uid they bring, so
 * the tests also see who was told. The last test covers the count badge drawn on stackable items.
 */
#include "items/ui/equip_button.h"

#include "frame/ui/button.h"
#include "items/item_string.h"
#include "items/pictures/stack_badge.h"
#include "tests/items/ui/item_widget_fixture.h"

namespace drunvald {
namespace {

constexpr std::string_view kFirelordFighterHelmet = "YD900;YT1;YS1;YR5;YA2;YU0;YI101;YJ1;";
constexpr std::string_view kThornsHelmet = "YD901;YT1;YS1;YR5;YA2;YU0;YI1001;YJ1;";
// The same uid as the first helmet with YJ3 in place of YJ1: what the server sends back for the
// Magician.
constexpr std::string_view kChangedHelmet = "YD900;YT1;YS1;YR5;YA2;YU0;YI101;YJ3;";

class EquipButtonTest : public ItemWidgetTest {
protected:
    EquipButtonTest() {
        bag.set("bagSpace", 10);
        state.advbox.slot(1).set("guardianPath", "Fighter");
    }

    Button& button(EquipButtonParams params) {
        // Replaces the caller's update callback with the counting one, so a test cannot pass its
        // own.
        params.update = [this](std::optional<std::string> uid) {
            ++updates;
            learned = std::move(uid);
        };
        Button& made = newEquipButton(services(), std::move(params));
        tick();
        return made;
    }
    Button& equipButton(std::string_view target = "guardianSlot1") {
        return button({.g = scene(), .bagSlot = "bS3", .equipSlot = std::string(target), .position = {640, 360}});
    }
    // Each call refills bS3 and makes a new button. The slot guardianSlot1 is left as it is, so a
    // test that wants it empty clears it first.
    void equipAs(std::string_view path, std::string_view itemString) {
        adventure.set("guardianPath", std::string(path));
        bag.set("bS3", std::string(itemString));
        click(equipButton());
    }
    // "-" stands for a null slot, which keeps it apart from a slot that holds an empty string.
    std::string worn() const { return adventure["guardianSlot1"].stringOr("-"); }
    std::string inBag(std::string_view slot = "bS3") const { return bag[slot].stringOr("-"); }

    // bag and adventure refer into the base fixture's state. They are bound before the
    // constructor's body runs, which already uses bag.
    StorageBox& bag = state.localStorage.bagTab(1);
    StorageBox& adventure = state.advbox.active();
    int updates = 0;
    std::optional<std::string> learned;
};

TEST_F(EquipButtonTest, EquippingLocksTheItemAndSwapsItWithTheWornOne) {
    struct Case {
        std::string_view item;
        std::optional<std::string_view> wornBefore;
        std::string wornAfter, bagAfter;
    };
    // The lock is added when YL is missing, changed in place when it is YL0 and left alone when it
    // is YL1. The item taken off goes to the bag with its own lock unchanged.
    const Case cases[] = {
        {"YD1;YT1;YS1;YR3;YA2;YU0;", {}, "YD1;YT1;YS1;YR3;YA2;YU0;YL1;", "-"},
        {"YD1;YT1;YS1;YR3;YA2;YL0;YU0;", "YD2;YT1;YS1;YR1;YA1;YL0;", "YD1;YT1;YS1;YR3;YA2;YL1;YU0;",
         "YD2;YT1;YS1;YR1;YA1;YL0;"},
        {"YD1;YT1;YS1;YR3;YA2;YL1;", "YD2;YT1;YS1;YR1;YA1;YL1;", "YD1;YT1;YS1;YR3;YA2;YL1;",
         "YD2;YT1;YS1;YR1;YA1;YL1;"},
    };
    for (const Case& c : cases) {
        // An empty Value clears what the case before has equipped.
        adventure.set("guardianSlot1", c.wornBefore ? Value(std::string(*c.wornBefore)) : Value());
        equipAs("Fighter", c.item);
        SCOPED_TRACE(c.item);
        EXPECT_EQ(worn(), c.wornAfter);
        EXPECT_EQ(inBag(), c.bagAfter);
        // Finishes this case's upload before the next case equips, so that the three uploads can
        // be counted.
        answerHttp();
    }
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(learned, std::nullopt);
    EXPECT_TRUE(itemServer.sent.empty()) << "no set item, no change of set";
    EXPECT_EQ(uploads().size(), 3U) << "every equip sends the new arrangement";
}

TEST_F(EquipButtonTest, ASetItemOfAnotherPathIsChangedByTheServerFirst) {
    equipAs("Fighter", kFirelordFighterHelmet);
    EXPECT_TRUE(itemServer.sent.empty()) << "the Fighter's own variant goes in at once";
    EXPECT_EQ(worn(), std::string(kFirelordFighterHelmet) + "YL1;");

    adventure.set("guardianSlot1", {});
    equipAs("Magician", kFirelordFighterHelmet);
    ASSERT_EQ(itemServer.sent.size(), 1U);
    // The request names the uid, 900, and the path of the adventure, Magician, which the helmet
    // does not suit.
    EXPECT_EQ(itemServer.sent[0], "B ann|4f id5 CHANGESET 900|6|Magician E");
    EXPECT_EQ(worn(), "-") << "nothing moves before the answer";
    itemServer.answer("CHANGEDSET" + std::string(kChangedHelmet));
    EXPECT_EQ(worn(), std::string(kChangedHelmet) + "YL1;");
    EXPECT_EQ(inBag(), "-");
    // The lookup table keeps the server's text as it came, while the worn copy has gained YL1.
    EXPECT_EQ(state.lookupTable["900"].stringOr(""), kChangedHelmet);
    EXPECT_EQ(updates, 2);

    // The answer comes after the button's screen has closed: the changed item is worn, and nobody is told.
    adventure.set("guardianSlot1", {});
    equipAs("Magician", kFirelordFighterHelmet);
    // Removes the button while its request is still open. The answer must be booked all the same
    // but must not reach the callback of a screen that has gone, so updates stays at 2.
    scene().removeChildren();
    itemServer.answer("CHANGEDSET" + std::string(kChangedHelmet));
    EXPECT_EQ(worn(), std::string(kChangedHelmet) + "YL1;");
    EXPECT_EQ(updates, 2);
}

TEST_F(EquipButtonTest, ARefusedChangeEquipsTheItemAsItIsAndAFailedOneMovesNothing) {
    equipAs("Builder", kThornsHelmet);  // the thorns are made for the Fighter only
    ASSERT_EQ(itemServer.sent.size(), 1U);
    EXPECT_NE(itemServer.sent[0].find("CHANGESET 901|6|Builder"), std::string::npos);
    // This answer is a refusal the game knows, so the item is worn unchanged. "WHAT" below is no
    // known answer: the helmet stays in the bag, and updates keeps the 1 from this first equip.
    itemServer.answer("CHANGESET_NOK");
    EXPECT_EQ(worn(), std::string(kThornsHelmet) + "YL1;");
    EXPECT_EQ(inBag(), "-");

    adventure.set("guardianSlot1", {});
    equipAs("Builder", kThornsHelmet);
    itemServer.answer("WHAT");
    EXPECT_EQ(worn(), "-");
    EXPECT_EQ(inBag(), kThornsHelmet);
    EXPECT_EQ(updates, 1);
}

TEST_F(EquipButtonTest, LearnMovesExactlyOneRecipeOfAStackAndReportsItsUid) {
    bag.set("bS2", "YD_R1;YT15;YS1;YR1;YA1;YU0;YC3;");
    Button& learn = button({.g = scene(),
                            .bagSlot = "bS2",
                            .advbox = &state.townbox,
                            .equipSlot = "forge_recipe1",
                            .recipeCreatorRestriction = "name_1502",
                            .position = {640, 360}});
    EXPECT_EQ(learn.label()->text(), "Learn");
    click(learn);
    // The stack of 3 splits into 1 in the forge and 2 in the bag. The callback gets the uid of the
    // moved piece, where a plain equip passes none.
    const std::optional<Item> moved = stringToItem(state.townbox["forge_recipe1"].stringOr(""));
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->count, 1);
    EXPECT_EQ(stringToItem(inBag("bS2"))->count, 2);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(learned, moved->uid);
}

TEST_F(EquipButtonTest, ADisabledButtonExplainsAndAButtonWithoutASlotDoesNothing) {
    bag.set("bS3", "YD1;YT1;YS1;YR3;YA2;YU0;");
    Button& blocked = equipButton();
    EXPECT_EQ(blocked.label()->text(), "Equip");
    // A disabled button still takes the tap, to say why it is blocked. blockedRelText below
    // replaces the standard sentence.
    blocked.setEnabled(false);
    click(blocked);
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->text().text(), "Sorry, your level is not high enough to equip this item yet.");
    EXPECT_EQ(worn(), "-");

    Button& told = button({.g = scene(),
                           .bagSlot = "bS3",
                           .equipSlot = "guardianSlot1",
                           .blockedRelText = "Level 9 first",
                           .position = {640, 200}});
    told.setEnabled(false);
    click(told);
    EXPECT_EQ(alert()->text().text(), "Level 9 first");

    // Without a bagSlot there is nothing to take an item from.
    click(button({.g = scene(), .equipSlot = "guardianSlot1", .position = {640, 500}}));
    EXPECT_EQ(worn(), "-");
    // The slot is emptied after the button was made, so the button has to read it at the tap.
    bag.set("bS3", "");
    told.setEnabled(true);
    click(told);
    EXPECT_EQ(worn(), "-") << "an emptied bag slot equips nothing";
    EXPECT_EQ(updates, 0);
}

TEST_F(EquipButtonTest, TheStackBadgeCountsOnlyStackableItems) {
    struct Case {
        std::string_view item;
        std::string count;  // empty: no badge
    };
    // The type decides, not the count: type 12 gets a badge of "1" even without a YC field, and
    // the type 1 helmet gets none in spite of YC5.
    for (const Case& c : {Case{"YD_C570;YT12;YS1;YR7;YA1;", "1"}, Case{"YD_C570;YT12;YS1;YR7;YA1;YC40;", "40"},
                          Case{"YD817;YT1;YS1;YR3;YA2;YC5;", ""}}) {
        Group& slot = scene().add<Group>(Vec2{300, 300});
        const StackBadge badge = createStackBG(slot, *stringToItem(c.item), 100);
        EXPECT_EQ(badge.stackSizeText ? badge.stackSizeText->text() : "", c.count) << c.item;
        EXPECT_EQ(badge.stackBG.get() != nullptr, !c.count.empty());
        if (badge.stackBG) {
            EXPECT_EQ(badge.stackBG->size(), (Size{30, 20}));
            EXPECT_EQ(badge.stackBG->position(), (Vec2{30, 35}));
        }
    }
}

}  // namespace
}  // namespace drunvald
