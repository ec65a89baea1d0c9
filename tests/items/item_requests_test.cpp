/*
 * Plays item requests through ItemRequests without a network: the fixture is itself the server, so
 * send keeps a request's text and handler, and reply hands a chosen answer to that handler.
 * Requests leave their traces in the GameState, which lets a test change the owner or build a
 * second ItemRequests between two steps. Something has to be sent before reply is called, and sent
 * holds just the latest request.
 */
#include "items/item_requests.h"

#include <utility>

#include <gtest/gtest.h>

#include "frame/state/game_state.h"
#include "tests/fakes/fake_system.h"

namespace drunvald {
namespace {

// Members are built in the order they stand: state needs outside.system and requests needs state,
// so these three keep their places.
struct ItemJournals : testing::Test, ItemServer {
    FakeSystem outside;
    GameState state{outside.system};
    ItemRequests requests{state, *this};
    std::string sent, alerted;
    std::function<void(std::string_view)> onReply;
    int reloads = 0, levelResults = 0, menuVisits = 0;
    bool underWay = false;

    ItemJournals() { state.globalData.sconString = "ada|1"; }

    void send(std::string_view, std::string body, std::function<void(std::string_view)> onReply) override {
        sent = std::move(body);
        this->onReply = std::move(onReply);
    }
    /// Answers the last request. Like the network, it lets go of the request's handler only once it has run, also when
    /// the handler sends the next request.
    void reply(std::string_view text) {
        // onReply is emptied before the handler runs, because a handler may call send, which
        // stores the next handler there; clearing it afterwards would lose that one.
        const std::function<void(std::string_view)> handler = std::exchange(onReply, nullptr);
        handler(text);
    }
    void resendLevelResult() override { ++levelResults; }
    void reloadPlacement() override { ++reloads; }
    void goToMainMenu() override { ++menuVisits; }
    void alert(std::string_view text) override { alerted = text; }
    long long runningMilliseconds() const override { return 7; }
    bool isUnderWay(std::string_view) const override { return underWay; }
};

TEST_F(ItemJournals, ALostSaleBlocksOthersAndItsReplayReloadsThePlacement) {
    state.lookupTable.set("updateID", 0);
    ASSERT_TRUE(requests.create(ItemVerb::Sell, "8#1;|0", [](auto) {}));
    // The replay carries the new ada|2 but keeps id7 and the sale's text. Asking for the upgrade
    // sets it off, and create returns false because the upgrade itself was not sent.
    state.globalData.sconString = "ada|2";
    EXPECT_FALSE(requests.create(ItemVerb::Upgrade, "9|0"));
    EXPECT_EQ(sent, "B ada|2 id7 SELL 8#1;|0 E");
    reply("SOLD42");
    EXPECT_EQ(state.localStorage.bagTab(1)["diamonds"].intOr(0), 42);
    EXPECT_EQ(state.lookupTable["updateID"].intOr(0), 1);
    EXPECT_EQ(reloads, 1);
    EXPECT_TRUE(requests.itemRequestAllowed());
}

TEST_F(ItemJournals, AnUpgradeComesBackLocked) {
    std::optional<std::string> upgraded;
    // The handler gets what follows the second #, with YL0 turned into YL1 and the unknown XX1
    // left as it was.
    requests.create(ItemVerb::Upgrade, "9|0", [&](auto text) { upgraded = text; });
    reply("UPGRADED#5#YD9;YL0;XX1;");
    EXPECT_EQ(upgraded, "YD9;YL1;XX1;");
    EXPECT_EQ(reloads, 0);
}

TEST_F(ItemJournals, RefusalsSettleTheJournalAndAWaitingLevelResultComesFirst) {
    // Each create after the first succeeds only if the refusal before it has cleared the journal.
    // UPGRADED#5 counts as a refusal too, as it brings no item text.
    for (const char* refusal : {"UPGRADE NOK", "NOT_UPGRADEABLE", "LT_NOK_UPGRADE", "UPGRADED#5"}) {
        ASSERT_TRUE(requests.create(ItemVerb::Upgrade, "9|0", [](auto) { FAIL(); })) << refusal;
        reply(refusal);
    }
    EXPECT_EQ(menuVisits, 1);
    state.databox.set("msg_lvlSuccess", "SUCCESS");
    EXPECT_FALSE(requests.itemRequestAllowed());
    EXPECT_EQ(levelResults, 1);
}

TEST_F(ItemJournals, UsedConsumablesWaitTheirTurnAndForTheirOwner) {
    requests.noteConsumableUsed("_C070");
    requests.noteConsumableUsed("_C071");
    ASSERT_TRUE(requests.sendUsedConsumables());
    reply("WHAT");
    EXPECT_TRUE(alerted.ends_with("WHAT"));
    requests.noteConsumableUsed("_C072");
    underWay = true;
    EXPECT_FALSE(requests.sendUsedConsumables()) << "the report is still on its way";
    underWay = false;

    // Another owner is neither held up by ada's report nor able to send it. Back under ada it goes
    // out with its first id and without _C072, which was noted after it was made.
    state.globalData.sconString = "bo|3";
    EXPECT_TRUE(requests.itemRequestAllowed());
    EXPECT_FALSE(requests.sendUsedConsumables());

    state.globalData.sconString = "ada|4";
    int answered = 0;
    EXPECT_FALSE(requests.itemRequestAllowed(true, [&] { ++answered; }));
    EXPECT_EQ(sent, "B ada|4 id7 USE 1|_C070#1;_C071#1 E");
    EXPECT_EQ(answered, 0);
    reply("USED");
    EXPECT_EQ(answered, 1) << "the sync button hears of the reply";
    EXPECT_TRUE(requests.sendUsedConsumables());
    EXPECT_EQ(sent, "B ada|4 id8 USE 1|_C072#1 E") << "a new report at the same clock reading";
}

// The server knows a journal sent again by its id and text. The running clock starts again with the game, so the same
// upgrade asked for after a restart, at the same reading, must not pass for the earlier one.
TEST_F(ItemJournals, AJournalWrittenAfterARestartAtTheSameClockReadingHasAnIdOfItsOwn) {
    ASSERT_TRUE(requests.create(ItemVerb::Upgrade, "9|0"));
    EXPECT_EQ(sent, "B ada|1 id7 UPGRADE 9|0 E");
    reply("UPGRADED#5#YD9;YL0;");
    // A second ItemRequests on the same state plays the restart, with the clock still reading 7.
    ItemRequests restarted{state, *this};
    ASSERT_TRUE(restarted.create(ItemVerb::Upgrade, "9|0"));
    EXPECT_EQ(sent, "B ada|1 id8 UPGRADE 9|0 E");
}

TEST_F(ItemJournals, AnUnconfirmedReportGoesAgainAsItStandsAndTheUsesNotedSinceFollowItsConfirmation) {
    state.lookupTable.set("updateID", 3);
    requests.noteConsumableUsed("_C070");
    ASSERT_TRUE(requests.sendUsedConsumables());
    const std::string first = sent;
    reply("NOK");
    EXPECT_TRUE(state.databox["use_items_string"].isSet()) << "a refused report is kept";

    requests.noteConsumableUsed("_C071");
    int confirmed = 0;
    ASSERT_TRUE(requests.sendUsedConsumables([&](auto) { ++confirmed; }));
    EXPECT_EQ(sent, first) << "the same request id, which the server books once";
    reply("USED");
    EXPECT_EQ(confirmed, 1);
    // This report went out from within reply, without another call of sendUsedConsumables. The
    // refused try adds nothing to updateID, so two bookings take it from 3 to 5.
    EXPECT_EQ(sent, "B ada|1 id8 USE 1|_C071#1 E") << "a new id for the new report";
    reply("USED");
    EXPECT_EQ(state.lookupTable["updateID"].intOr(0), 5) << "one step for each report booked";
    EXPECT_FALSE(state.databox["use_items_string"].isSet());
    EXPECT_FALSE(requests.sendUsedConsumables()) << "nothing is left to send";
}

}  // namespace
}  // namespace drunvald
