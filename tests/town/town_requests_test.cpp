/*
 * Drives the town's requests to the server with a faked network and clock. A call on town_ must
 * put an exact body on the wire, and answer() then feeds back the server's text, whose effect
 * shows in the town box, the diamonds, the upload counter and the calls noted by host. The
 * balance, the stored result and the building records move when the reply arrives, so the tests
 * send first, answer second and look last. A balance in a reply is an absolute figure that
 * replaces the local one. Box keys carry the building's cell, as in block_4_7.
 */
#include <cmath>

#include "items/item_string.h"
#include "tests/town/town_fixture.h"

namespace drunvald {
namespace {

constexpr std::string_view kRecord = R"({"id":1501,"i":4,"j":7,"r":1,"lvl":1,"recipes":[],"PI":[]})";

// The reply holds the new balance and the building's record, parted by a bar. The record must
// reach the host unaltered, and the building is placed before the diamonds are shown. tutorialStep
// stays 0, since a build outside the tutorial does not advance it.
TEST_F(TownTest, BuildSendsItsBodyAndPlacesTheConfirmedBuilding) {
    town_.buildBuilding(*findItemByID(1501), host);
    EXPECT_EQ(last().url, "/game/town/");
    EXPECT_EQ(last().body, "B ann|4f id1700000000 BUILD 1501|4|7 E");
    answer("BUILT400|" + std::string(kRecord));
    EXPECT_EQ(host.calls, (Lines{"place 1501 " + std::string(kRecord), "diamonds 400"}));
    EXPECT_EQ(diamonds(), 400);
    EXPECT_EQ(host.tutorialStep, 0);
}

// With 99 diamonds the price of 100 is one short, so the first build stops before a request is
// made. The same 99 are enough for the market at tutorial step 1, and its confirmation moves the
// tutorial on to step 2.
TEST_F(TownTest, BuildNeedsTheDiamondsUnlessTheTutorialGivesTheMarket) {
    state.localStorage.bagTab(1).set("diamonds", 99);
    town_.buildBuilding(*findItemByID(1501), host);
    EXPECT_TRUE(fake.http.requests.empty());
    EXPECT_EQ(screen->shown, (Lines{"You need 100 diamonds to buy this building!"}));

    host.tutorialStep = 1;
    town_.buildBuilding(*findItemByID(kMarketId), host);
    EXPECT_EQ(last().body, "B ann|4f id1700000000 BUILD 1503|4|7 E");
    answer(R"(BUILT99|{"id":1503,"i":4,"j":7,"r":1,"lvl":1})");
    EXPECT_EQ(host.tutorialStep, 2);
}

// A reply counts only when its number of fields and its figures are right. The build replies lack
// the record, carry a third field, or have a balance that is no number.
TEST_F(TownTest, MalformedBuildAndUpgradeRepliesChangeNothing) {
    for (const std::string reply : {"BUILT400", "BUILT400|{}|x", "BUILTmany|{}"}) {
        town_.buildBuilding(*findItemByID(1501), host);
        answer(reply);
        EXPECT_TRUE(host.calls.empty()) << reply;
    }
    // 21474836482 is 5 * 2^32 + 2, which cut to 32 bits would read as the valid level 2, so the
    // level must not be narrowed before its range is checked. Levels 8 and 0 and ranks 6 and 0 lie
    // just outside 1 to 7 and 1 to 5.
    const TownBuilding smith = building(1501);
    // Beside the malformed ones, a level or rank that no building reaches.
    for (const std::string reply : {"UPGRADED5|2", "UPGRADED5|2|1|0", "UPGRADED5|two|1", "UPGRADED120|21474836482|1",
                                    "UPGRADED5|8|1", "UPGRADED5|0|1", "UPGRADED5|2|6", "UPGRADED5|2|0"}) {
        // The true result in each round also shows that a malformed reply does not block the next
        // upgrade.
        EXPECT_TRUE(town_.upgradeBuilding(&smith, &host));
        answer(reply);
        EXPECT_FALSE(host.raise) << reply;
    }
    EXPECT_EQ(diamonds(), 500);
    EXPECT_TRUE(town("block_4_7_recipe1").isNull()) << "no recipe learnt at a level out of reach";
}

// Rank 5 of level 1 goes over into rank 1 of level 2. Slot 1 already holds a recipe, so the base
// recipe lands in slot 2, and its tier is the new level, 2. The empty slot 3 shows that just one
// recipe was learnt.
TEST_F(TownTest, UpgradeToANewLevelLearnsTheBaseRecipesAtItsTier) {
    state.townbox.set("block_4_7_recipe1", itemToString(craftNewItem(15, 7, 7, 2)));
    state.townbox.set("block_4_7_itemTobeProduced1", itemToString(craftNewItem(5, 1, 2, 1)));
    const TownBuilding smith = building(1501, 5, 1);
    ASSERT_TRUE(town_.upgradeBuilding(&smith, &host));
    EXPECT_EQ(last().body, "B ann|4f id1700000000 UPGRADE 4|7| E");
    answer("UPGRADED5|2|1");

    EXPECT_EQ(diamonds(), 5);
    EXPECT_EQ(town("block_4_7_recipe2"), itemToString(craftNewItem(15, 4, 2, 2)));
    EXPECT_TRUE(town("block_4_7_recipe3").isNull());
    ASSERT_TRUE(host.raise);
    EXPECT_EQ(host.raise->lvl, 2);
    EXPECT_EQ(host.raise->rank, 1);
    // The expected time is 600 * 1.1 * 0.94^6, about 455.3. The -1 stands for an absent time, so
    // an upgrade that reports none fails here.
    EXPECT_NEAR(host.raise->processingTime.value_or(-1), 600 * 1.1 * std::pow(0.94, 6), 1e-9);
    EXPECT_EQ(mirror.uploads, 0);
}

// upgradeBuilding answers false when it sends nothing: at rank 5 of level 7, for a null building,
// and with no screen. A destroy without a screen must not store msg_destroy_building either, since
// no request is under way whose reply would clear it.
TEST_F(TownTest, NothingIsSentBeyondTheTopRankAndLevelOrWithoutAScene) {
    const TownBuilding top = building(1501, 5, 7);
    EXPECT_FALSE(town_.upgradeBuilding(&top, &host));
    EXPECT_FALSE(town_.upgradeBuilding(nullptr, &host));
    // With no scene to book it on.
    screen.reset();
    const TownBuilding smith = building(1501);
    EXPECT_FALSE(town_.upgradeBuilding(&smith, &host));
    town_.destroyBuilding(smith, &host);
    EXPECT_TRUE(town("msg_destroy_building").isNull());
    EXPECT_TRUE(fake.http.requests.empty());
}

// On LEARNED the version goes from 7 to 8, one upload is made and the callback runs once. The
// callback holds updates by reference, so updates has to live until the answer has been handled.
TEST_F(TownTest, RecipeIsLearnedOnItsReplyAndRaisesTheVersion) {
    state.lookupTable.set("updateID", 7);
    int updates = 0;
    town_.learnRecipe(building(1501), {.uid = "100234", .slot = "block_4_7_recipe1"}, [&] { ++updates; });
    EXPECT_EQ(last().body, "B ann|4f id1700000000 RECIPE 4|7|100234 E");
    answer("LEARNED");
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(state.lookupTable["updateID"], 8);
    EXPECT_EQ(mirror.uploads, 1);
}

// msg_destroy_building holds the whole request body from sending until the server confirms.
// DESTROYED clears it together with the building's record and its slots, and gives the spot back
// to the host.
TEST_F(TownTest, DestroyCompletesOnlyOnTheServersWord) {
    state.townbox.set("building1", "{board_id1508;board_pos_i4;board_pos_j7;rank1;level1;}");
    state.townbox.set("block_4_7_inputInv1", "x");
    const std::string body = "B ann|4f id1700000000 DESTROY 4|7 E";

    // A refusal, a network error and a time-out all leave the building standing.
    town_.destroyBuilding(building(1508), &host);
    EXPECT_EQ(last().body, body);
    EXPECT_EQ(town("msg_destroy_building"), body);
    answer("NOK");
    town_.destroyBuilding(building(1508), &host);
    fake.http.answer(HttpReply{.status = 0, .text = "refused", .isError = true});
    fake.system.poll();
    EXPECT_EQ(screen->shown.back(), "Network error! Please try again.refused");
    town_.destroyBuilding(building(1508), &host);
    // Takes the clock past the request's time limit with no answer given.
    wait(10'100);
    EXPECT_EQ(screen->shown.back(), "Connection timeout!");
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(town("block_4_7_inputInv1"), "x");
    EXPECT_EQ(town("msg_destroy_building"), body);

    fake.wallClock.now += 30;
    town_.destroyBuilding(building(1508), &host);
    answer("DESTROYED");
    EXPECT_EQ(host.calls, (Lines{"spot 4 7"}));
    EXPECT_TRUE(town("block_4_7_inputInv1").isNull());
    EXPECT_TRUE(town("building1").isNull());
    EXPECT_TRUE(town("msg_destroy_building").isNull());
}

TEST_F(TownTest, DestroyConfirmedAfterTheSceneWentStillClearsTheBox) {
    state.townbox.set("building1", "{board_id1508;board_pos_i4;board_pos_j7;rank1;level1;}");
    {
        // This host dies at the end of the block while the request is still open, and the screen
        // follows it. The reply may then use neither and has to clear the town box without them.
        NotingHost gone;
        town_.destroyBuilding(building(1508), &gone);
    }
    screen.reset();
    answer("DESTROYED");
    EXPECT_TRUE(town("building1").isNull());
}

// The stored result keeps its own id 1699999990 when it is sent; the version and the block's name
// go in before the closing E. SOLD_ITEMS then raises the version from 12 to 13, clears the result,
// uploads once, and tells the host the balance before the change of the building.
TEST_F(TownTest, MarketResultCarriesVersionAndName) {
    state.lookupTable.set("updateID", 12);
    state.townbox.set("block_4_7_sCon_string", "id1699999990 SELL 100234#2;100240#1;");
    town_.sendProductionResult(building(kMarketId), &host);
    EXPECT_EQ(last().body, "B ann|4f id1699999990 SELL 100234#2;100240#1;|12|block_4_7 E");
    answer("SOLD_ITEMS120|30");
    EXPECT_EQ(diamonds(), 120);
    EXPECT_TRUE(town("block_4_7_sCon_string").isNull());
    EXPECT_EQ(state.lookupTable["updateID"], 13);
    EXPECT_EQ(mirror.uploads, 1);
    EXPECT_EQ(host.calls, (Lines{"diamonds 120", "changed 4 7"}));

    // A sale's word with no sale waiting still sets the balance.
    town_.buildBuilding(*findItemByID(1501), host);
    // The open request is a build, which 120 diamonds can pay for. The reply is handled by its own
    // text and not by what was asked.
    answer("SOLD_ITEMS90|30");
    EXPECT_EQ(diamonds(), 90);
}

// Output slots 1 to 3 are taken, so the two items go into 4 and 5 in the order of the reply, and
// outputInvOverfilled becomes 1. A version of 0 is sent as 0 and not left out.
TEST_F(TownTest, CraftedItemsFillTheOutputAndOverflow) {
    state.lookupTable.set("updateID", 0);
    state.townbox.set("block_4_7_sCon_string", "id1699999990 DIS 100234#1;");
    for (int k = 1; k <= 3; ++k) state.townbox.set(fmt::format("block_4_7_outputInv{}", k), "taken");
    town_.sendProductionResult(building(1508), &host);
    EXPECT_EQ(last().body, "B ann|4f id1699999990 DIS 100234#1;|0|block_4_7 E");
    Item a = craftNewItem(5, 1, 3, 1);
    a.uid = "100300";
    Item b = craftNewItem(4, 2, 4, 2);
    b.uid = "100301";
    // The item texts stand between quotes with no escaping, which works as long as they contain
    // neither quotes nor backslashes.
    answer(fmt::format(R"(CRAFTED["{}","{}"])", itemToString(a), itemToString(b)));
    EXPECT_EQ(town("block_4_7_outputInv4"), itemToString(a));
    EXPECT_EQ(town("block_4_7_outputInv5"), itemToString(b));
    EXPECT_EQ(town("block_4_7_outputInvOverfilled"), 1);
    EXPECT_TRUE(town("block_4_7_sCon_string").isNull());
    EXPECT_EQ(state.lookupTable["updateID"], 1);

    // An empty list is a valid reply too: it settles the stored result but makes no call on the
    // host.
    state.townbox.set("block_4_7_sCon_string", "id1699999995 CRAFT x#1");
    host.calls.clear();
    town_.sendProductionResult(building(1501), &host);
    answer("CRAFTED[]");
    EXPECT_TRUE(town("block_4_7_sCon_string").isNull());
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(TownTest, RefusalsAlertOrLeaveForTheMenu) {
    struct Case {
        std::string reply;
        std::optional<std::string> alert;
        int menuVisits;
        /// A result that the server has refused for good is not kept for sending again.
        bool keepsResult;
    };
    // An alert, a visit to the menu and dropping the stored result are separate outcomes. Refused
    // upgrades alert yet keep the result, LT_NOK_SELL leads to the menu with no alert, and
    // LT_NOK_DIS has both. With a "!" added LT_NOK_SELL is no known reply, so nothing happens and
    // the result stays.
    const std::vector<Case> cases = {
        {"CRAFT_NO_MATS", "Crafting failed due to insufficient materials! Server and client are async.", 0, false},
        {"CRAFT_NOK", "Crafting failed serverside!", 0, false},
        {"UPGRADE NOK: poor", "Building upgrade failed!", 0, true},
        {"NOT_UPGRADEABLE", "Item not upgradeable!", 0, true},
        {"LT_NOK_SELL", std::nullopt, 1, false},
        {"LT_NOK_UPGRADE", std::nullopt, 1, false},
        {"LT_NOK_SELL!", std::nullopt, 0, true},
        {"LT_NOK_DIS", "Out of sync error!\n\nGo to Menu to resolve the issue.", 1, false},
        {"DIA_NOK_DIS", "Out of sync error!\n\nGo to Menu to resolve the issue.", 1, false},
    };
    for (const Case& c : cases) {
        screen->shown.clear();
        screen->lastOk = {};
        menuVisits = 0;
        fake.wallClock.now += 1;
        state.townbox.set("block_4_7_sCon_string", "id1 SELL 1#1;");
        town_.sendProductionResult(building(kMarketId), &host);
        answer(c.reply);
        EXPECT_EQ(screen->shown, c.alert ? Lines{*c.alert} : Lines{}) << c.reply;
        // OK is pressed before the visits are counted, so a visit counts whether the reply or the
        // alert's button led to it. lastOk is emptied for each case, or the button of an earlier
        // alert would be pressed again.
        if (screen->lastOk) screen->lastOk();
        EXPECT_EQ(menuVisits, c.menuVisits) << c.reply;
        EXPECT_EQ(town("block_4_7_sCon_string").isNull(), !c.keepsResult) << c.reply;
    }
}

// The product in the box is the one named in the refused result each time, so it cannot tell the
// two works apart, but the start times can. 1699999985 lies before the result's 1699999990 and
// belongs to work that goes on from it. 1700000002 lies after it and belongs to a new craft, which
// must survive the refusal.
TEST_F(TownTest, ARefusedCraftEndsOnlyTheWorkThatGoesOnFromIt) {
    const std::string result = "id1699999990 CRAFT YT11;YS1;YR2;YA1;#1";
    const auto startWork = [this](double at) {
        state.townbox.set("block_4_7_processingInv1", "YD100500;YT14;YS2;YR7;YA1;YC10;");
        state.townbox.set("block_4_7_itemTobeProduced1", "YT11;YS1;YR2;YA1;");
        state.townbox.set("block_4_7_processingStartTime", at);
    };
    struct Case {
        std::string_view what;
        /// The work in hand when the result is sent, and the one started before its refusal comes.
        std::optional<double> goesOnFrom, startedSince;
        bool endsTheWork;
    };
    for (const Case& c : {
             Case{"the next item of its mass production", 1699999985, std::nullopt, true},
             Case{"a craft started after the last item was settled", std::nullopt, 1700000002, false},
             Case{"a craft started after the mass production was given up", 1699999985, 1700000002, false},
         }) {
        // Empties the whole box, so that work left standing by an earlier case does not reach this
        // one.
        state.townbox.returnData() = Value::object();
        if (c.goesOnFrom) startWork(*c.goesOnFrom);
        state.townbox.set("block_4_7_sCon_string", result);
        mirror = {};
        town_.sendProductionResult(building(1501), &host);
        if (c.startedSince) startWork(*c.startedSince);
        answer("CRAFT_NO_MATS");
        EXPECT_TRUE(town("block_4_7_sCon_string").isNull()) << c.what;
        EXPECT_EQ(town("block_4_7_processingInv1").isNull(), c.endsTheWork) << c.what;
        EXPECT_EQ(town("block_4_7_itemTobeProduced1").isNull(), c.endsTheWork) << c.what;
        EXPECT_EQ(town("block_4_7_processingStartTime").isNull(), c.endsTheWork) << c.what;
        EXPECT_EQ(mirror.fetches, 1) << "the refused materials come back into the bag: " << c.what;
        EXPECT_EQ(mirror.uploads, c.endsTheWork ? 0 : 1) << "the server hears of the new craft first: " << c.what;
    }
}

// A claim is answered with CRAFTED, as a craft is, and the item arrives under the UID 100234 that
// the claim named.
TEST_F(TownTest, TradingPostClaimHandsTheClaimedItemsIntoItsOutputs) {
    state.lookupTable.set("updateID", 4);
    state.townbox.set("block_4_7_sCon_string", "id1699999990 CLAIM INST#30;100234#1;");
    town_.sendProductionResult(building(1504), &host);
    EXPECT_EQ(last().body, "B ann|4f id1699999990 CLAIM INST#30;100234#1;|4|block_4_7 E");
    Item claimed = craftNewItem(5, 1, 2, 1);
    claimed.uid = "100234";
    answer(fmt::format(R"(CRAFTED["{}"])", itemToString(claimed)));
    EXPECT_EQ(town("block_4_7_outputInv1"), itemToString(claimed));
    EXPECT_TRUE(town("block_4_7_sCon_string").isNull());
}

}  // namespace
}  // namespace drunvald
