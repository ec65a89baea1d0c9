/*
 * Checks the texts that tell the server where the player's items lie, and what its answers change
 * in the local boxes. The tests fill bag, adventure and town boxes, call the account's upload
 * object and compare the request body, then answer it through the fake HTTP client. An arrangement
 * is sent when it differs from the mirrored one, and the update number rises only on an OK. The
 * trade offer and the talent summary go to addresses of their own and have their own rules for
 * when they count as taken.
 */
#include "tests/online/placement_fixture.h"

namespace drunvald {
namespace {

// These items cover the forms an item takes in an upload. With a UID only a reference goes up:
// YD817 becomes 817, and a YC count follows a hash, so YD_C570 with YC2 becomes _C570#2. The ore,
// with YL1, also gets a star in the bag, though not in the trade offer. The item without a UID
// goes up as its whole text.
constexpr const char* kSword = "YD817;YT1;YS1;YR3;YA2;YV10;YU2;ST4;HP12;YL0;";
constexpr const char* kLockedOre = "YD_M071;YT14;YS2;YR7;YA1;YU0;YC3;YL1;";
constexpr const char* kPotions = "YD_C570;YT12;YS1;YR7;YA6;YV60;YU0;YC2;";
constexpr const char* kNoUid = "YT1;YS1;YR3;YA2;";

struct UploadTest : PlacementTest {
    // Two bag tabs with 2 and 4 spaces and one adventure, each with items in known slots. The
    // update number starts at 4, so one accepted upload makes it 5.
    UploadTest() {
        state.globalData.bagTabCount = 2;
        state.globalData.bagTabs = {{"Default", 1}, {"Bag Tab 2", 2}};
        state.databox.set("adventureSlots", 1);
        StorageBox& first = state.localStorage.bagTab(1);
        first.set("bagSpace", 2);
        first.set("bS1", kSword);
        first.set("bS2", "");
        StorageBox& second = state.localStorage.bagTab(2);
        second.set("bagSpace", 4);
        second.set("bS4", kLockedOre);
        StorageBox& adventure = state.advbox.slot(1);
        adventure.set("guardianSlot1", kNoUid);
        adventure.set("itemAbilityOverlaySlot2", kPotions);
        state.lookupTable.set("updateID", 4);
    }
};

TEST_F(UploadTest, TheArrangementGoesUpInItsFixedFormAndOnlyWhenItChanged) {
    // An old save's "nil" holds no item: it goes up as an empty slot, not as the reference of an item without a UID.
    state.localStorage.bagTab(2).set("bS2", "nil");
    // Each bag list is as long as its tab's bagSpace, with empty texts for free slots, so an
    // item's position in the list is its slot: the ore in bS4 is the fourth entry. No rune is set
    // yet, and the adventure has no rSlots.
    account.upload.updateLookUpTable();
    EXPECT_EQ(last().url, "/game/items/");
    EXPECT_EQ(last().body,
              R"(B ann|4f id0 SEND_LTA {"bagbox":["817",""],"bagbox2":["","","","*_M071#3"],"bSlots":["2","4"],)"
              R"("adv1":{"gSlots":["YT1;YS1;YR3;YA2;","","","","","","","","","","","",""],)"
              R"("iSlots":["","_C570#2","",""]}} E)");
    EXPECT_TRUE(state.localStorage.bagTab(1).returnData()["bS2"].isNull()) << "the emptied slot leaves the box";
    EXPECT_EQ(state.localStorage.bagTab(2)["bS2"].toText(), "nil") << "it stays taken";
    answer("OK");
    EXPECT_EQ(state.lookupTable["updateID"].intOr(0), 5);

    account.upload.updateLookUpTable();
    EXPECT_EQ(fake.http.requests.size(), 1U) << "nothing changed";
    // With sendIfChanged off the change is taken into the mirror but not sent. The plain call
    // after it sees no difference, and only forceSend gets it out.
    state.advbox.slot(1).set("Fireball_rune2", kSword);
    account.upload.updateLookUpTable({.sendIfChanged = false});
    EXPECT_EQ(fake.http.requests.size(), 1U);
    account.upload.updateLookUpTable();
    EXPECT_EQ(fake.http.requests.size(), 1U) << "the change is in the mirror already";
    account.upload.updateLookUpTable({.forceSend = true});
    ASSERT_EQ(fake.http.requests.size(), 2U);
    // Thirteen empty entries come before the sword. With six sockets a spell, the third spell's
    // second socket is 2 * 6 + 2 = 14.
    EXPECT_NE(last().body.find(R"("rSlots":["","","","","","","","","","","","","","817",)"), std::string::npos)
        << "the third spell's second socket is entry 14";
}

TEST_F(UploadTest, BuildingsCloseTheArrangementWithTheirInventoriesAndTimes) {
    StorageBox& town = state.townbox;
    // The board position links a building to its other keys: i3 and j4 lead to the block_3_4_
    // entries and to bd3_4 in the upload. The second text has a space before its closing brace and
    // must be read all the same.
    town.set("building1", "{board_id1502;board_pos_i3;board_pos_j4;rank1;level1;}");
    town.set("building2", "{board_id1503;board_pos_i5;board_pos_j6;rank1;level1; }");
    // Numbers go up as texts, the time with its decimals and the zero as "0".
    town.set("block_3_4_processingStartTime", 1700001985.28);
    town.set("block_3_4_processingInfinite", 0);
    // Output slot 3 becomes the third entry, after two empty ones.
    town.set("block_5_6_outputInv3", kSword);
    town.set("block_5_6_itemTobeProduced1", kNoUid);
    account.upload.updateLookUpTable();
    EXPECT_TRUE(last().body.ends_with(R"("iSlots":["","_C570#2","",""]},"bd3_4":{"PST":"1700001985.28","PIN":"0"},)"
                                      R"("bd5_6":{"OI":["","","817"],"ITBP":"YT1;YS1;YR3;YA2;"}} E)"))
        << last().body;
}

TEST_F(UploadTest, TheServersAnswersToAnUpload) {
    // Turns on the message for a successful upload. A MISMATCH stays silent even so.
    state.databox.set("showServerMessageOn", true);
    const std::vector<std::pair<HttpReply, Lines>> cases{
        {{.status = 200, .text = "OK"}, {"Item arrangements sent to server!"}},
        {{.status = 200, .text = "MISMATCH"}, {}},
        {{.status = 200, .text = "NOK"}, {"Something went wrong sending the item arrangements."}},
        {{.status = 200, .text = "WHAT"}, {"Something went wrong.\nWHAT"}},
        {{.status = 0, .text = " (refused)", .isError = true}, {"Network error! Please try again. (refused)"}},
    };
    for (const auto& [reply, alerts] : cases) {
        screen.shown.clear();
        // Sends without asking whether anything changed, so each reply in the table gets a request
        // of its own.
        account.upload.sendItemArrangements();
        fake.http.answer(reply);
        fake.system.poll();
        EXPECT_EQ(screen.shown, alerts) << reply.text;
    }
    // Five replies move the number from 4 to 5 only once.
    EXPECT_EQ(state.lookupTable["updateID"].intOr(0), 5) << "only the OK counts";
}

TEST_F(UploadTest, AnArrangementThatWasNeverAnsweredGoesAgainUnchanged) {
    // The first request stays unanswered on purpose, so that the second call meets one still under
    // way.
    account.upload.updateLookUpTable();
    const std::string sent = last().body;
    account.upload.updateLookUpTable();
    EXPECT_EQ(fake.http.requests.size(), 1U) << "nothing goes twice while the first is under way";
    // Lost on its way out: the server still holds the arrangement before it.
    fake.http.answer(HttpReply{.isError = true});
    fake.system.poll();
    // Nothing has changed since the first call, yet the lost request must go out again with the
    // very same body.
    account.upload.updateLookUpTable();
    ASSERT_EQ(fake.http.requests.size(), 2U);
    EXPECT_EQ(last().body, sent);
    // A refusal is an answer: the same arrangement would only be refused again.
    answer("NOK");
    account.upload.updateLookUpTable();
    EXPECT_EQ(fake.http.requests.size(), 2U);
}

TEST_F(UploadTest, TheTradeOfferCoversItsTwelveSlotsWhateverTheFirstTabHolds) {
    StorageBox& first = state.localStorage.bagTab(1);
    // The tab has a single space, but the offer still lists twelve slots, with the ore second and
    // the sword last. The emptied third slot is removed from the box, as in the bag.
    first.set("bagSpace", 1);
    first.set("trade_inputInv2", kLockedOre);
    first.set("trade_inputInv3", "");
    first.set("trade_inputInv12", kSword);
    first.set("trade_inputDiamonds", 25);
    // Counts how often the callback runs: once, after the OK.
    int accepted = 0;
    account.upload.updateTradeTable(true, [&] { ++accepted; });
    EXPECT_EQ(last().url, "/game/trade/");
    EXPECT_EQ(last().body, R"(B ann|4f SEND_TLT {"trade":["","_M071#3","","","","","","","","","","817"],"d":25} E)");
    EXPECT_TRUE(first["trade_inputInv3"].isNull());
    answer("OK");
    EXPECT_EQ(accepted, 1);
    // The offer is the same as the accepted one, so no second request goes out.
    account.upload.updateTradeTable();
    EXPECT_EQ(fake.http.requests.size(), 1U);
}

TEST_F(UploadTest, ATalentAllocationStaysPendingUntilTheServerTakesIt) {
    StorageBox& adventure = state.advbox.slot(1);
    // The stored text already has its leading space and closing E, so the body is just the user's
    // prefix followed by it.
    const std::string summary = R"( SUMMARY {"s1":{"i2":[1,0]}} E)";
    adventure.set("unprocessedTalentsummary", summary);
    account.upload.sendTalentSummary(adventure);
    EXPECT_EQ(last().url, "/game/talents/");
    EXPECT_EQ(last().body, R"(B ann|4f SUMMARY {"s1":{"i2":[1,0]}} E)");
    // A refusal tells the player and keeps the summary pending, so it can be sent again unchanged.
    answer("NOK");
    EXPECT_EQ(screen.shown, Lines{"The server did not accept the new talent configuration."});
    EXPECT_EQ(adventure["unprocessedTalentsummary"].toText(), summary);

    account.upload.sendTalentSummary(adventure);
    // Here the accepting word is SUCCESS, not OK. It moves the text from the pending key to
    // talentsummary, and with the pending key gone the next call has nothing to send.
    answer("SUCCESS");
    EXPECT_EQ(adventure["talentsummary"].toText(), summary);
    EXPECT_TRUE(adventure["unprocessedTalentsummary"].isNull());
    account.upload.sendTalentSummary(adventure);
    EXPECT_EQ(fake.http.requests.size(), 2U) << "nothing is pending";
}

}  // namespace
}  // namespace drunvald
