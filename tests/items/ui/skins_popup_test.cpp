/*
 * Checks which looks are offered for an item and what the skins popup does with a choice. The
 * first two tests call the look and grid functions directly, with a small table of their own. The
 * others create the button or the popup, click through it and read the result from the adventure's
 * box and from the uploads sent. What the player owns comes from the lookup table's "cosmetics"
 * entry and the gender from the adventure, so both must be set before a popup is created.
 */
#include "items/ui/skins_popup.h"

#include "combat/sprites/sprite_catalogue.h"
#include "frame/ui/button.h"
#include "items/item_keys.h"
#include "items/item_string.h"
#include "tests/items/ui/item_widget_fixture.h"

namespace drunvald {
namespace {

constexpr std::string_view kHelmet = "YD817;YT1;YS1;YR3;YA2;YU2;YL1;";
constexpr std::string_view kAxe = "YD818;YT11;YS3;YR3;YA2;YU2;YL1;";
// Unlike the helmet and the axe, this item must give no skins button at all.
constexpr std::string_view kRing = "YD819;YT9;YR3;YA2;YU2;YL1;";

// A code whose first look is for women and whose second is for men, and one for both.
constexpr std::array kPairLooks{SkinLook{.file = "her.png", .gender = Gender::Female},
                                SkinLook{.file = "his.png", .gender = Gender::Male}};
constexpr std::array kPlainLooks{SkinLook{.file = "any.png"}};
constexpr std::array kCodes{SkinCode{"PA", kPairLooks}, SkinCode{"PL", kPlainLooks}};
// The table lists PA before PL. The first test owns them the other way round, which shows that
// offers follow the order of the owned codes and not that of the table.
constexpr SkinKey kKey{"Hat", kCodes};

std::vector<std::string> valuesOf(const std::vector<OfferedLook>& looks) {
    std::vector<std::string> values;
    values.reserve(looks.size());
    for (const OfferedLook& look : looks) values.push_back(look.value());
    return values;
}

TEST(SkinLooksTest, OnlyOwnedLooksThatSuitTheGenderAreOfferedUnderTheirOwnNumbers) {
    using Values = std::vector<std::string>;
    // The number is the look's place, from 1, in its code's full list, not among the looks
    // offered. A man is offered a single PA look and it is still number 2, so a stored choice
    // means the same look whatever was filtered out.
    EXPECT_EQ(valuesOf(offeredLooks(kKey, "PA", Gender::Female)), Values{"PA;1"});
    EXPECT_EQ(valuesOf(offeredLooks(kKey, "PA", Gender::Male)), Values{"PA;2"});
    // The empty entry between the two semicolons and the unknown code XX are skipped without
    // ending the list.
    EXPECT_EQ(valuesOf(offeredLooks(kKey, "PL;;XX;PA", Gender::Male)), (Values{"PL;1", "PA;2"}));
    EXPECT_TRUE(offeredLooks(kKey, "XX;", Gender::Male).empty());
    EXPECT_FALSE(ownsLookFor(kKey, "", Gender::Female));
}

// A margin of 15 on both sides leaves 640 - 30 = 610. Seven cells of 85 take 595 of it, and the
// remaining 15 is shared out as 15 / 7 = 2 1/7 per column. Looks are counted from 1: number 7 is
// the last of the first row and number 8 lies in the second, hence the 1.5 steps down.
TEST(SkinLooksTest, TheGridFillsThePopupsWidthExactly) {
    const LookGrid grid = lookGridFor(640);
    EXPECT_EQ(grid.columns, 7);
    EXPECT_DOUBLE_EQ(grid.cell, 85);
    EXPECT_DOUBLE_EQ(grid.gap, 2 + 1.0 / 7);
    EXPECT_DOUBLE_EQ(grid.centreOf(8).y, 15 + 1.5 * (85 + grid.gap));
    EXPECT_DOUBLE_EQ(grid.centreOf(7).x, 640 - 15 - 0.5 * (85 + grid.gap));
}

class SkinsPopupTest : public ItemWidgetTest {
protected:
    SkinsPopupTest() { adventure.set("gender", "female"); }

    // Returns null for an item without skins, so callers that expect a button have to check.
    // `update` counts in `closings` how often a popup made by this button was closed.
    Button* skinsButton(std::string_view item) {
        const Item worn = *stringToItem(item);
        Button* button = newCosmeticsButton(
            services(), {.g = scene(), .item = worn, .position = {640, 600}, .update = [this] { ++closings; }});
        tick();
        return button;
    }
    // Null when no popup is open and also when another kind, such as an alert, is on top.
    CosmeticsPopup* shownPopup() const { return dynamic_cast<CosmeticsPopup*>(frame.popups.top()); }
    CosmeticsPopup& openFor(std::string_view item) {
        Button* button = skinsButton(item);
        // EXPECT is used because GoogleTest's ASSERT macros work only in functions that return
        // void.
        EXPECT_TRUE(button);
        click(*button);
        CosmeticsPopup* popup = shownPopup();
        EXPECT_TRUE(popup);
        return *popup;
    }

    StorageBox& adventure = state.advbox.active();
    int closings = 0;
};

TEST_F(SkinsPopupTest, ChoosingALookStoresItSendsTheArrangementAndClosesAndChoosingItAgainClears) {
    state.lookupTable.set("cosmetics", "RR;UA");
    CosmeticsPopup& popup = openFor(kHelmet);
    ASSERT_EQ(popup.lookButtons().size(), 13U);  // the red helmet, then the twelve standard looks
    // Index 0 is the RR look, so index 2 is the second of the UA looks, stored as "UA;2".
    click(*popup.lookButtons()[2]);
    EXPECT_EQ(chosenLook(adventure, "Helmet"), "UA;2");
    EXPECT_EQ(uploads().size(), 1U);
    EXPECT_FALSE(shownPopup());
    EXPECT_EQ(closings, 1);
    // The first upload has to be answered before the next choice; otherwise the second would not
    // go out at once and the count below would stay at 1.
    answerHttp();

    CosmeticsPopup& again = openFor(kHelmet);
    EXPECT_TRUE(again.lookButtons()[2]->isToggled());
    EXPECT_FALSE(again.lookButtons()[1]->isToggled());
    // Clicking the look that is already marked takes the choice back.
    click(*again.lookButtons()[2]);
    EXPECT_TRUE(adventure["cosmetics_Helmet"].isNull()) << "the choice is removed, not emptied";
    EXPECT_EQ(uploads().size(), 2U) << "a cleared choice is sent as well";
}

TEST_F(SkinsPopupTest, AWeaponListsItsSubtypesLooksButKeepsTheChoiceUnderWeapon) {
    // Both codes are owned, but only FA has a look for axes. The list is filtered by the weapon's
    // subtype, while the choice is stored under the wider "Weapon" key.
    state.lookupTable.set("cosmetics", "FA;DM");
    CosmeticsPopup& popup = openFor(kAxe);
    ASSERT_EQ(popup.lookButtons().size(), 1U) << "the desert mace is no axe";
    click(*popup.lookButtons()[0]);
    EXPECT_EQ(chosenLook(adventure, "Weapon"), "FA;1");
    EXPECT_TRUE(openFor(kAxe).lookButtons()[0]->isToggled());
}

// The item popup hands no catalogue: the popup then plays the animated look from one of its own.
TEST_F(SkinsPopupTest, AnAnimatedLookPlaysItsSpriteFromTheGivenCatalogueOrItsOwn) {
    state.lookupTable.set("cosmetics", "GH");
    SpriteCatalogue sprites;
    // The cast gives both elements the same pointer type, without which the braced list could not
    // be deduced.
    for (SpriteCatalogue* catalogue : {&sprites, static_cast<SpriteCatalogue*>(nullptr)}) {
        CosmeticsPopup* popup = newCosmeticsPopup(
            services(),
            {.g = scene(), .cosmeticsSlot = "Hammer", .itemType = "Weapon", .show = true, .sprites = catalogue});
        ASSERT_TRUE(popup);
        ASSERT_EQ(popup->lookButtons().size(), 2U);
        int animated = 0;
        // Each successful cast adds 1, so the test fails both when the sprite is missing and when
        // it is added twice.
        for (DisplayObject& child : *popup->lookButtons()[1])
            animated += dynamic_cast<CatalogueSprite*>(&child) != nullptr;
        EXPECT_EQ(animated, 1) << (catalogue ? "with the given catalogue" : "with its own");
        // Closed before the next round, so that the second popup doesn't open on top of the first.
        popup->hide();
    }
}

TEST_F(SkinsPopupTest, TheShadeAndTheCloseButtonCloseWithoutChoosing) {
    state.lookupTable.set("cosmetics", "UA");
    // A choice made beforehand has to survive both ways of closing. `closings` still reaches 2,
    // since the callback runs on closing, whether or not something was chosen.
    setChosenLook(adventure, "Helmet", "UA;4");
    openFor(kHelmet);
    click(Vec2{20, 20});  // the shade, beside the popup
    EXPECT_FALSE(shownPopup());
    click(*openFor(kHelmet).closeButton());
    EXPECT_FALSE(shownPopup());
    EXPECT_EQ(closings, 2);
    EXPECT_EQ(chosenLook(adventure, "Helmet"), "UA;4");
    EXPECT_TRUE(uploads().empty());
}

TEST_F(SkinsPopupTest, WithoutOwnedLooksTheButtonAlertsAndWithoutSkinsThereIsNoButton) {
    EXPECT_FALSE(skinsButton(kRing)) << "rings have no skins";
    EXPECT_FALSE(newCosmeticsPopup(services(), {.g = scene(), .cosmeticsSlot = "Helmet", .itemType = "Helmet"}))
        << "nothing owned yet";
    // Two ways to have nothing to offer: no code owned at all, and codes whose looks don't suit
    // the gender. The button exists in both cases and answers a click with the alert.
    for (const char* owned : {"", "RR;RG"}) {
        state.lookupTable.set("cosmetics", owned);
        adventure.set("gender", "male");  // the royal helmets are for women only
        click(*skinsButton(kHelmet));
        ASSERT_TRUE(alert()) << owned;
        EXPECT_EQ(alert()->text().text(), "Sorry, you don't own cosmetics of this type yet.");
        // Dismisses the alert, so that the next round has to bring up its own.
        click("OK");
    }
}

TEST_F(SkinsPopupTest, TheChoiceGoesIntoTheNamedAdventure) {
    state.lookupTable.set("cosmetics", "UA");
    // Slot 2 is not the active adventure. The popup must use the box named by `adventureID`, and
    // the last check shows that the active one still has no choice, which reads as "".
    StorageBox& other = state.advbox.slot(2);
    other.set("gender", "male");
    CosmeticsPopup* popup = newCosmeticsPopup(
        services(), {.g = scene(), .cosmeticsSlot = "Helmet", .itemType = "Helmet", .adventureID = 2, .show = true});
    ASSERT_TRUE(popup);
    tick();
    click(*popup->lookButtons()[0]);
    EXPECT_EQ(chosenLook(other, "Helmet"), "UA;1");
    EXPECT_EQ(chosenLook(adventure, "Helmet"), "");
}

}  // namespace
}  // namespace drunvald
