/*
 * Opens real item popups in a game scene and works them by clicks, then checks the bag tabs, the
 * gear, the request bodies and the callbacks. Item requests run through the game's request layer
 * over a fake network, so a test decides when an answer comes and whether the popup or its caller
 * is still there by then. The first test asks just for the choice of buttons, without opening
 * anything. Much of the rest guards one rule: a popup whose item has left its slot must not write
 * to that slot.
 */
#include "items/ui/item_popup.h"

#include "engine/core/numbers.h"
#include "frame/ui/alert_popup.h"
#include "frame/ui/description_popup.h"
#include "frame/ui/game_scene.h"
#include "frame/ui/text_field.h"
#include "items/bag.h"
#include "items/item_prices.h"
#include "items/item_requests.h"
#include "items/item_string.h"
#include "online/arrangement_upload.h"
#include "tests/support/frame_test.h"
#include "tests/support/quiet_request_screen.h"
#include "tests/support/screenshots.h"

namespace drunvald {
namespace {

using enum ItemPopupAction;

Item read(std::string_view text) {
    return stringToItem(text).value();
}

// Visibility is stored per object, so a button inside a hidden group still has isVisible set.
// Walking up the parents finds the hidden group.
bool shows(const DisplayObject& object) {
    for (const DisplayObject* at = &object; at; at = at->parent()) {
        if (!at->isVisible) return false;
    }
    return true;
}

/// Sends the item requests as the game does, over the fake network.
struct NetworkItemServer final : ItemServer {
    // Kept by reference, so the fixture has to declare requests before this server.
    Requests& requests;
    explicit NetworkItemServer(Requests& layer) : requests(layer) {}
    void send(std::string_view key, std::string body, std::function<void(std::string_view)> onReply) override {
        requests.createRequest({.key = std::string(key),
                                .path = "/game/items/",
                                .body = std::move(body),
                                .listener =
                                    [onReply = std::move(onReply)](const HttpReply& reply) {
                                        // A failed request is dropped here. The popup then hears
                                        // nothing, and no sale or upgrade is booked.
                                        if (!reply.isError && reply.status == HttpReply::kOk) onReply(reply.text);
                                    },
                                .noTimeOut = true,
                                .force = true});
    }
    // These calls lead out of the popup into other parts of the game, so they do nothing here.
    void resendLevelResult() override {}
    void reloadPlacement() override {}
    void goToMainMenu() override {}
    void alert(std::string_view) override {}
    // Fixed, so that the request bodies can be compared as whole strings: it appears in them as
    // id1000.
    long long runningMilliseconds() const override { return 1000; }
    bool isUnderWay(std::string_view) const override { return false; }
};

class ItemPopupTest : public FrameTest {
protected:
    ItemPopupTest() {
        openGameScene("bag");
        // The body of an item request begins with this string and ends with the updateID, as in "B
        // ann|4f id1000 SELL _C060#3;|3 E".
        state.globalData.sconString = "ann|4f";
        state.lookupTable.set("updateID", 3);
        tab(1).set("diamonds", 1000);
        // Small tabs are quick to fill. bagTabCount is not set here, so a test that moves items
        // between tabs sets it to 2 itself.
        tab(1).set("bagSpace", 4);
        tab(2).set("bagSpace", 2);
        adventure().set("guardianPath", "Fighter");
        adventure().set("guardianLevel", 20);
    }

    StorageBox& tab(int number) { return state.localStorage.bagTab(number); }
    StorageBox& adventure() { return state.advbox.slot(1); }
    Group& scene() { return *engine.scenes.current(); }

    // The reference is valid just while the popup is open. A test that closes it takes a Ref
    // first.
    ItemPopup& open(ItemPopupParams params) {
        ItemPopup& popup = newItemPopup(services, std::move(params));
        popup.show();
        tick();
        return popup;
    }
    // Stores the item and describes the same slot in the params, which the popup compares before
    // it writes. update counts the calls back to the caller.
    ItemPopupParams inBag(const std::string& itemString, int tabNumber = 1, int slot = 1) {
        tab(tabNumber).set("bS" + std::to_string(slot), itemString);
        return {.g = scene(),
                .item = read(itemString),
                .adventureID = 1,
                .update = [this] { ++updates; },
                .slot = "bS" + std::to_string(slot),
                .slotbox = &tab(tabNumber)};
    }
    // changeType is Weapon whatever the slot, which ties the item to the skin stored under
    // cosmetics_Weapon.
    ItemPopupParams worn(const std::string& itemString, int gearSlot = 13) {
        const std::string key = "guardianSlot" + std::to_string(gearSlot);
        adventure().set(key, itemString);
        return {.g = scene(),
                .item = read(itemString),
                .adventureID = 1,
                .update = [this] { ++updates; },
                .slot = key,
                .slotbox = &adventure(),
                .changeType = "Weapon",
                .removable = true};
    }
    /// Answers every open request, the item request first.
    void answer(const std::string& itemReply) {
        fakes.http.answer(itemReply);
        // poll delivers the answer, and tick lets the popup act on it.
        fakes.system.poll();
        tick();
        // Booking the item's answer can start an upload of the new arrangement, so the loop runs
        // until no request is open.
        while (fakes.http.openCount() > 0) {
            fakes.http.answer("LTA_OK");
            fakes.system.poll();
            tick();
        }
    }
    std::vector<std::string> itemBodies() const {
        std::vector<std::string> bodies;
        for (const HttpRequest& request : fakes.http.requests) {
            // Uploads of the arrangement carry SEND_LTA. Leaving them out lets the tests count the
            // item requests alone.
            if (request.body.find("SEND_LTA") == std::string::npos) bodies.push_back(request.body);
        }
        return bodies;
    }
    template <class T>
    T* topPopup() const {
        // Gives nullptr when the top popup is of another kind, which the tests also use to show
        // that no alert came up.
        return dynamic_cast<T*>(frame.popups.top());
    }

    QuietRequestScreen screen;
    // Declared in the order of use: upload and server take requests, itemRequests takes server,
    // and services refers to the finished objects.
    Requests requests{state, engine.timers, [this] { return &screen; }};
    ArrangementUpload upload{state, requests, engine.clock};
    NetworkItemServer server{requests};
    ItemRequests itemRequests{state, server};
    ItemPopupServices services{.frame = frame, .requests = itemRequests, .upload = upload};
    int updates = 0;
};

constexpr std::string_view kSword = "YD41;YT11;YS1;YR3;YA2;YU0;DM12;ST3;";
constexpr std::string_view kPotions = "YD_C060;YT12;YS1;YR7;YA1;YU0;YC10;";

// The places that open the popup, and what each one then offers in the bar.
TEST_F(ItemPopupTest, EachPlaceOffersItsOwnButtons) {
    const Item sword = read(kSword);
    const Item potion = read(kPotions);
    StorageBox& box = tab(1);
    // tabs is the number of bag tabs, and bar lists the buttons in the order expected on screen.
    struct Case {
        std::string_view place;
        ItemPopupParams params;
        int tabs;
        std::vector<ItemPopupAction> bar;
        bool lock;
    };
    // Gives each braced list its type. Fields that a case does not name keep their defaults, and
    // these defaults are part of what is checked.
    const auto params = [&](ItemPopupParams p) { return p; };
    const std::vector<Case> cases{
        {"bag", params({.g = scene(), .item = sword, .slot = "bS1", .slotbox = &box}), 1, {Sell, Upgrade}, true},
        {"bag with tabs",
         params({.g = scene(), .item = sword, .slot = "bS1", .slotbox = &box}),
         3,
         {Sell, Upgrade, MoveTo},
         true},
        {"bag filling inputs",
         params({.g = scene(), .item = sword, .slot = "bS1", .slotbox = &box, .selectbutton = true}),
         1,
         {Sell, Upgrade, Select},
         true},
        {"selection row",
         params({.g = scene(), .item = sword, .slot = "bS1", .slotbox = &box, .equipSlot = "guardianSlot13"}),
         2,
         {Sell, Upgrade, Equip, MoveTo},
         true},
        {"gear slot",
         params({.g = scene(),
                 .item = sword,
                 .slot = "guardianSlot13",
                 .slotbox = &box,
                 .changeType = "Weapon",
                 .removable = true}),
         1,
         {Sell, Upgrade, AddToBag, Change},
         true},
        {"gear slot with tabs",
         params({.g = scene(),
                 .item = sword,
                 .slot = "guardianSlot13",
                 .slotbox = &box,
                 .changeType = "Weapon",
                 .removable = true}),
         2,
         {Sell, Upgrade, Change, MoveTo},
         true},
        {"another player's gear",
         params({.g = scene(), .item = sword, .slot = "guardianSlot13", .slotbox = &box, .removable = false}),
         2,
         {},
         true},
        {"trading post input",
         params({.g = scene(), .item = sword, .slot = "x", .slotbox = &box, .removable = false}),
         1,
         {},
         true},
        {"trade window",
         params({.g = scene(),
                 .item = sword,
                 .slot = "trade_inputInv1",
                 .slotbox = &box,
                 .removable = true,
                 .noOperation = true,
                 .updateLT = false}),
         2,
         {Upgrade, MoveTo},
         true},
        {"quick slot",
         params({.g = scene(),
                 .item = potion,
                 .slot = "itemAbilityOverlaySlot1",
                 .slotbox = &box,
                 .changeType = "Consumable"}),
         1,
         {Sell, Upgrade, AddToBag, Change},
         true},
        {"chat link", params({.g = scene(), .item = sword, .removable = false}), 2, {}, false},
    };
    for (const Case& c : cases) {
        // The adventure counts too: Equip is offered here because a Fighter of level 20 may wear
        // the sword.
        const ItemPopupOffer offer = chooseItemPopupButtons(c.params, c.tabs, adventure());
        EXPECT_EQ(offer.bar, c.bar) << c.place;
        EXPECT_EQ(offer.lockToggle, c.lock) << c.place;
    }
    // A hidden Upgrade keeps its place; a stack brings the spinner; Equip needs an item the guardian may wear.
    EXPECT_TRUE(chooseItemPopupButtons(cases[8].params, 2, adventure()).upgradeHidden);
    // These numbers are positions in the list above, 8 for the trade window and 9 for the quick
    // slot. A new case belongs at the end, or they point to other places.
    EXPECT_TRUE(chooseItemPopupButtons(cases[9].params, 1, adventure()).upgradeHidden);
    EXPECT_TRUE(chooseItemPopupButtons(cases[9].params, 1, adventure()).countSpinner);
    EXPECT_FALSE(chooseItemPopupButtons(cases[0].params, 1, adventure()).countSpinner);
    // At level 1 the guardian may not wear the sword, so Equip leaves the bar and the other
    // buttons stay.
    adventure().set("guardianLevel", 1);
    EXPECT_EQ(chooseItemPopupButtons(cases[3].params, 2, adventure()).bar, (std::vector{Sell, Upgrade, MoveTo}));
}

TEST_F(ItemPopupTest, APartOfAStackIsSoldAndTheRestStays) {
    ItemPopup& popup = open(inBag(std::string(kPotions)));
    // Does not keep the popup alive. It turns false once the popup is gone, which is how the tests
    // see that it closed.
    const Ref<ItemPopup> popupShown(popup);
    ASSERT_TRUE(popup.countSpinner());
    EXPECT_EQ(popup.selectionvalues.count, 10);
    click(popup.countSpinner()->upButton());
    EXPECT_EQ(popup.selectionvalues.count, 10) << "the spinner stops at the stack's count";
    // Twelve steps from 10 would end below 1, so this also tests the lower stop. Two steps up then
    // give 3.
    for (int step = 0; step < 12; ++step) click(popup.countSpinner()->downButton());
    EXPECT_EQ(popup.selectionvalues.count, 1) << "the spinner stops at 1";
    click(popup.countSpinner()->upButton());
    click(popup.countSpinner()->upButton());
    EXPECT_EQ(popup.selectionvalues.count, 3);
    EXPECT_EQ(popup.saleValue()->text(), numberText(getTotalItemValue(read(kPotions), 3)));
    EXPECT_NE(popup.saleValue()->text(), numberText(getTotalItemValue(read(kPotions))));
    click("Sell");
    ASSERT_EQ(itemBodies().size(), 1U);
    // The 3 after # is the number of pieces sold, and the one after the bar is the updateID.
    EXPECT_EQ(itemBodies()[0], "B ann|4f id1000 SELL _C060#3;|3 E");
    // The number in the answer is the new balance, not the price: 1000 becomes 1003.
    answer("SOLD1003");
    EXPECT_EQ(read(tab(1)["bS1"].toText()).count, 7);
    EXPECT_EQ(tab(1)["diamonds"].intOr(0), 1003);
    EXPECT_FALSE(static_cast<bool>(popupShown));
    EXPECT_EQ(updates, 2) << "the caller's refresh after the sale, and the closing";
}

TEST_F(ItemPopupTest, AWholeStackSoldEmptiesItsSlotEvenWhenTheReplyComesAfterClosing) {
    ItemPopup& popup = open(inBag(std::string(kPotions)));
    click("Sell");
    // Closes the popup while the sale is under way. That is the first update, and the booked sale
    // brings the second.
    popup.exitItemPopup();
    tick();
    EXPECT_EQ(updates, 1);
    answer("SOLD1010");
    EXPECT_FALSE(tab(1)["bS1"].isSet()) << "no sold item may stay behind";
    EXPECT_EQ(updates, 2);
}

TEST_F(ItemPopupTest, ASaleConfirmedAfterItsCallerHasGoneIsBookedWithoutCallingBack) {
    // The popup belongs to this group instead of the scene, so the test can take the caller away
    // alone.
    auto& caller = scene().add<Group>();
    tab(1).set("bS1", kPotions);
    open({.g = caller, .item = read(kPotions), .update = [this] { ++updates; }, .slot = "bS1", .slotbox = &tab(1)});
    click("Sell");
    // Once the group is gone its callback could reach into a dead screen. The sale still has to be
    // booked, or the sold stack would stay in the bag.
    caller.remove();
    tick();
    answer("SOLD1010");
    EXPECT_FALSE(tab(1)["bS1"].isSet());
    EXPECT_EQ(state.lookupTable["_C060"].isSet(), false);
    EXPECT_EQ(updates, 0);
}

TEST_F(ItemPopupTest, ARefusedOrUnansweredSaleKeepsTheItem) {
    open(inBag(std::string(kSword)));
    click("Sell");
    // An unknown answer neither confirms nor refuses the sale, so the sword has to stay.
    answer("WHAT");
    EXPECT_EQ(read(tab(1)["bS1"].toText()).uid, "41");
    // The journal stays open, so the next sale only sends it again.
    click("Sell");
    ASSERT_EQ(itemBodies().size(), 2U);
    // The same body shows that the open sale is repeated and no second one is started.
    EXPECT_EQ(itemBodies()[1], itemBodies()[0]);
    answer("LT_NOK_SELL");
    EXPECT_EQ(read(tab(1)["bS1"].toText()).uid, "41");
}

TEST_F(ItemPopupTest, ALockedItemHidesItsSaleUntilUnlocked) {
    ItemPopup& popup = open(inBag(std::string(kSword) + "YL1;"));
    ASSERT_TRUE(popup.sellGroup() && popup.padlock());
    // Checked through the parents, since the lock hides the whole group and not its button.
    EXPECT_FALSE(shows(*popup.sellGroup()));
    // Unlocking writes YL0 to the bag slot and brings the sale back in the same popup.
    click(*popup.padlock());
    EXPECT_TRUE(shows(*popup.sellGroup()));
    EXPECT_EQ(read(tab(1)["bS1"].toText()).locked, 0);
    EXPECT_TRUE(popup.isVisible);
}

// The orb that the upgrade takes frees a slot, the bag's refresh closes the gap and the item moves: the popup must not
// write to the slot it came from again.
TEST_F(ItemPopupTest, AnUpgradeTakesItsOrbAndClosesWhenTheBagMovedTheItem) {
    const std::string ring = "YD7;YT9;YR4;YA1;YU5;YI101;YJ1;AR20;";
    tab(1).set("diamonds", 100000);
    for (int slot : {1, 3, 4})
        tab(1).set("bS" + std::to_string(slot), "YD" + std::to_string(20 + slot) + ";YT1;YS1;YR1;YA1;");
    tab(1).set("bS2", "YD_M044;YT14;YS5;YR4;YA1;YU0;YC1;");
    // Four slots and one overfilled make slot 5, where the ring lies, a part of the tab.
    tab(1).set("overfilledBagSpace", 1);
    ItemPopupParams params = inBag(ring, 1, 5);
    // Stands for the bag's refresh. It runs while the upgrade is being booked and moves the ring
    // out of bS5 into the gap that the orb left.
    params.update = [this] { Bag(state, 1).tab(1).compact(); };
    ItemPopup& popup = open(std::move(params));
    const Ref<ItemPopup> popupShown(popup);
    ASSERT_TRUE(popup.upgradeButton()->isEnabled());
    click("Upgrade");
    EXPECT_EQ(itemBodies().back(), "B ann|4f id1000 UPGRADE 7|3 E");
    // The answer carries the new balance and the new item text. Its YL0 is not taken over: the
    // ring ends up locked, in the bag and in the lookup table.
    answer("UPGRADED#99000#YD7;YT9;YR4;YA1;YU6;YI101;YJ1;AR20;YL0;");

    // Counting the ring over the five slots shows both mistakes of a late write, a second copy and
    // a lost ring.
    int rings = 0;
    for (int slot = 1; slot <= 5; ++slot) {
        const std::optional<Item> item = stringToItem(tab(1)["bS" + std::to_string(slot)].toText());
        EXPECT_FALSE(item && item->type().itemClass == ItemClass::Material) << "the orb is spent";
        if (item && item->uid == "7") {
            ++rings;
            EXPECT_EQ(item->upgradeLvl, 6);
            EXPECT_EQ(item->locked, 1);
        }
    }
    EXPECT_EQ(rings, 1);
    EXPECT_FALSE(static_cast<bool>(popupShown)) << "its slot now holds another item";
    EXPECT_EQ(state.lookupTable["7"].toText(), "YD7;YT9;YR4;YA1;YU6;YI101;YJ1;AR20;YL1;");
}

TEST_F(ItemPopupTest, AnUpgradeNeedsTheOrbAndTheDiamonds) {
    const std::string ring = "YD7;YT9;YR4;YA1;YU5;YI101;YJ1;AR20;";
    tab(1).set("diamonds", 100000);
    // There are diamonds enough but no orb in the bag. The next popup has the orb but just 10
    // diamonds, so each popup lacks one thing.
    ItemPopup& withoutOrb = open(inBag(ring));
    EXPECT_FALSE(withoutOrb.upgradeButton()->isEnabled());
    withoutOrb.exitItemPopup();
    tab(1).set("bS2", "YD_M044;YT14;YS5;YR4;YA1;YU0;YC1;");
    tab(1).set("diamonds", 10);
    ItemPopup& poor = open(inBag(ring));
    EXPECT_FALSE(poor.upgradeButton()->isEnabled());
    click("Upgrade");
    // A tap on the disabled button must not send a request.
    EXPECT_TRUE(itemBodies().empty());
    poor.exitItemPopup();
    ItemPopup& highest = open(inBag("YD8;YT9;YR4;YA1;YU5;AR20;"));
    EXPECT_FALSE(highest.upgradeButton()->isEnabled()) << "a plain item stops at +5";
}

TEST_F(ItemPopupTest, AMoveIntoAFullTabKeepsTheItemAndItsSkin) {
    state.globalData.bagTabCount = 2;
    // Two items fill the two slots of tab 2, so the sword has nowhere to go.
    tab(2).set("bS1", "YD31;YT1;YS1;YR1;YA1;");
    tab(2).set("bS2", "YD32;YT1;YS1;YR1;YA1;");
    adventure().set("cosmetics_Weapon", "FA;1");
    open(worn(std::string(kSword)));
    click("Move to");
    click("Bag Tab 2");
    ASSERT_TRUE(topPopup<AlertPopup>());
    EXPECT_EQ(topPopup<AlertPopup>()->text().text(), "There is no room left in that bag tab.");
    // The skin may be taken off only when the item really leaves its slot, so a refused move keeps
    // both.
    EXPECT_EQ(adventure()["guardianSlot13"].toText(), kSword);
    EXPECT_EQ(adventure()["cosmetics_Weapon"].toText(), "FA;1");
    EXPECT_FALSE(tab(2)["bS3"].isSet());
    topPopup<AlertPopup>()->hide();
    wait(1000);

    // "Default" is the first tab. The choice of tabs is still open behind the alert, so "Move to"
    // is not clicked again.
    click("Default");
    EXPECT_FALSE(adventure()["guardianSlot13"].isSet());
    EXPECT_FALSE(adventure()["cosmetics_Weapon"].isSet());
    EXPECT_EQ(read(tab(1)["bS1"].toText()).uid, "41");
    EXPECT_EQ(updates, 2) << "the caller's refresh after the move, and the closing";
    // The gear has changed, so the new arrangement has to go to the server.
    EXPECT_NE(fakes.http.requests.back().body.find("SEND_LTA"), std::string::npos);
}

TEST_F(ItemPopupTest, AStackMovedIntoItsOwnTabStaysOneStack) {
    state.globalData.bagTabCount = 2;
    tab(2).set("bagSpace", 3);
    ItemPopupParams params = inBag(std::string(kPotions), 2, 2);
    params.removable = true;
    open(std::move(params));
    click("Move to");
    click("Bag Tab 2");
    // The sum over the tab shows a lost stack as less than 10 and a doubled one as more.
    int potions = 0;
    for (int slot = 1; slot <= 3; ++slot) {
        if (const auto item = stringToItem(tab(2)["bS" + std::to_string(slot)].toText())) potions += *item->count;
    }
    EXPECT_EQ(potions, 10);
}

TEST_F(ItemPopupTest, AddToBagEmptiesTheGearSlotAndItsSkin) {
    adventure().set("cosmetics_Weapon", "FA;1");
    open(worn(std::string(kSword)));
    // Just one tab is in use here, so the popup offers this button instead of the choice of tabs.
    click("To the bag");
    EXPECT_EQ(read(tab(1)["bS1"].toText()).uid, "41");
    EXPECT_FALSE(adventure()["guardianSlot13"].isSet());
    EXPECT_FALSE(adventure()["cosmetics_Weapon"].isSet());
}

// A stale popup, whose item has left the slot since, must neither lock nor sell into the emptied slot.
TEST_F(ItemPopupTest, APopupWhoseItemHasGoneWritesNothing) {
    ItemPopup& locking = open(inBag(std::string(kSword)));
    const Ref<ItemPopup> lockingShown(locking);
    // Moves the sword behind the popup's back, as a refresh of the bag could do while the popup is
    // open.
    tab(1).set("bS1", {});
    tab(1).set("bS2", kSword);
    click(*locking.padlock());
    // Writing the lock here would put a second sword into bS1, since the first is now in bS2.
    EXPECT_FALSE(tab(1)["bS1"].isSet());
    EXPECT_FALSE(static_cast<bool>(lockingShown));

    ItemPopup& selling = open(inBag(std::string(kSword), 1, 2));
    const Ref<ItemPopup> sellingShown(selling);
    tab(1).set("bS2", {});
    click("Sell");
    // The sale is stopped before it is sent, so the server cannot confirm an item that the slot no
    // longer holds.
    EXPECT_TRUE(itemBodies().empty());
    EXPECT_FALSE(static_cast<bool>(sellingShown));
}

// The bag's refresh may move the item to another slot while its popup is open: the popup then closes, and does not
// call the bag full.
TEST_F(ItemPopupTest, AMoveOfAnItemThatHasLeftItsSlotClosesWithoutCallingTheBagFull) {
    // One tab goes through "To the bag" and two tabs through the choice of tabs. These are
    // separate ways to the same move, and both need the check.
    for (const int tabs : {1, 2}) {
        state.globalData.bagTabCount = tabs;
        ItemPopupParams params = inBag(std::string(kSword), 1, 3);
        params.removable = true;
        const Ref<ItemPopup> shown(open(std::move(params)));
        tab(1).set("bS3", {});
        tab(1).set("bS1", kSword);
        if (tabs == 1) {
            click("To the bag");
        } else {
            click("Move to");
            click("Default");
        }
        EXPECT_EQ(topPopup<AlertPopup>(), nullptr) << tabs << " tabs";
        EXPECT_FALSE(static_cast<bool>(shown)) << tabs << " tabs";
        EXPECT_EQ(read(tab(1)["bS1"].toText()).uid, "41");
        // A copy made from the popup's own item would turn up in one of these slots.
        for (const int slot : {2, 3, 4}) EXPECT_FALSE(tab(1)["bS" + std::to_string(slot)].isSet()) << slot;
        // Empties the slot for the second round, and the wait lets the closed popup leave the
        // scene.
        tab(1).set("bS1", {});
        wait(1000);
    }
}

TEST_F(ItemPopupTest, EquipSwapsTheItemIntoTheGearSlotAndTellsTheList) {
    // A worn weapon makes the equip a swap: 41 goes to the gear slot, and 42 takes its place in
    // bS1.
    adventure().set("guardianSlot13", "YD42;YT11;YS1;YR1;YA1;YU0;DM2;");
    int equips = 0;
    ItemPopupParams params = inBag(std::string(kSword));
    params.equipSlot = "guardianSlot13";
    params.equip = [&] { ++equips; };
    ItemPopup& popup = open(std::move(params));
    const Ref<ItemPopup> popupShown(popup);
    click(*findText(frame.translate("Equip")));
    EXPECT_EQ(read(adventure()["guardianSlot13"].toText()).uid, "41");
    EXPECT_EQ(read(tab(1)["bS1"].toText()).uid, "42");
    EXPECT_EQ(equips, 1);
    EXPECT_FALSE(static_cast<bool>(popupShown));
}

TEST_F(ItemPopupTest, ChangeOpensTheListBesideThePopupOrSaysThatNothingFits) {
    ItemPopup& popup = open(worn(std::string(kSword)));
    const Ref<ItemPopup> popupShown(popup);
    // Taken before the first "Change", which moves the popup aside to make room for the list.
    const double centre = popup.x;
    click("Change");
    tick();
    ASSERT_TRUE(topPopup<AlertPopup>());
    EXPECT_EQ(topPopup<AlertPopup>()->text().text(), "No Item of this type available");
    EXPECT_EQ(popup.x, centre) << "the popup is back in the middle";
    topPopup<AlertPopup>()->hide();
    wait(1000);

    // A second weapon gives the list something to show. The popup then stays a quarter of the
    // screen's width further left, beside the list.
    tab(1).set("bS3", "YD45;YT11;YS1;YR2;YA1;YU0;DM5;");
    click("Change");
    tick();
    ASSERT_TRUE(static_cast<bool>(popupShown)) << "the tap that opened the list closed the popup";
    EXPECT_EQ(popup.x, centre - frame.screen.width() / 4);
    click(*findText(frame.translate("Equip")));
    EXPECT_EQ(read(adventure()["guardianSlot13"].toText()).uid, "45");
    EXPECT_FALSE(static_cast<bool>(popupShown)) << "an equip from the list closes the popup";
}

TEST_F(ItemPopupTest, SelectAndLinkHandTheirChoiceOnAndClose) {
    std::vector<std::pair<bool, std::optional<int>>> selections;
    ItemPopupParams params = inBag(std::string(kPotions));
    params.selectbutton = true;
    params.onSelect = [&](bool selected, std::optional<int> count) { selections.emplace_back(selected, count); };
    // Passes a copy, since the params are used again for the popup that deselects.
    ItemPopup& selecting = open(params);
    EXPECT_FALSE(shows(*selecting.sellGroup())) << "choosing inputs sells nothing";
    click(selecting.countSpinner()->downButton());
    click("Select");
    // One step down from the full stack of 10 gives 9, and that count goes to the caller with the
    // selection.
    EXPECT_EQ(selections, (std::vector<std::pair<bool, std::optional<int>>>{{true, 9}}));
    params.isSelected = true;
    open(params);
    click("Deselect");
    // Taking a selection back concerns the whole stack, so no count is passed.
    EXPECT_EQ(selections.back(), (std::pair<bool, std::optional<int>>{false, std::nullopt}));

    auto& chat = scene().add<TextField>(frame, {.size = {400, 40}});
    ItemPopupParams linking = inBag(std::string(kSword));
    linking.linkfield = &chat;
    chat.setText("look: ");
    open(linking);
    click("Link");
    // The link is added behind the text already typed and names the item by its uid.
    EXPECT_EQ(chat.text(), "look: ID<41>");
}

TEST_F(ItemPopupTest, TheMaterialsHintShowsOnceForALockedMaterial) {
    const std::string bars = "YD_M071;YT14;YS2;YR7;YA1;YU0;YC4;";
    // An unlocked material must not use up the hint, so the mark is still unset after this popup.
    open(inBag(bars)).exitItemPopup();
    EXPECT_FALSE(state.databox["tut_mat_shown"].isSet()) << "an unlocked material";
    open(inBag(bars + "YL1;"));
    EXPECT_TRUE(topPopup<DescriptionPopup>());
    EXPECT_TRUE(state.databox["tut_mat_shown"].boolOr(false));
    // The hint lies on top, so it is hidden first, and then the item popup below it.
    topPopup<DescriptionPopup>()->hide();
    frame.popups.topPopup()->hide();
    wait(1000);
    open(inBag(bars + "YL1;"));
    // The mark in the databox keeps the hint away, though this material is locked as well.
    EXPECT_FALSE(topPopup<DescriptionPopup>());
}

TEST_F(ItemPopupTest, ClosingTwiceCallsTheCallerOnce) {
    int closes = 0;
    ItemPopupParams params = inBag(std::string(kSword));
    params.onClose = [&] { ++closes; };
    ItemPopup& popup = open(std::move(params));
    popup.exitItemPopup();
    // The second call reaches a popup that is already closing. Without a guard the caller would be
    // told twice.
    popup.hide();
    tick();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(updates, 0) << "onClose stands in for update";
}

}  // namespace
}  // namespace drunvald
