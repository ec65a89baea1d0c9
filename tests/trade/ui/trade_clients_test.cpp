// Two players' games against one stand-in: a request, both offers, both locks, and the exchange of items and
// diamonds, whose totals are the same afterwards.

#include "chat/ui/chat_scene.h"
#include "items/item_string.h"
#include "tests/standin/server_fixture.h"
#include "tests/support/screenshots.h"
#include "tests/trade/ui/trade_client.h"

namespace drunvald {
namespace {

// The item string has no YC field, so TradeClient::items counts this sword as one through
// value_or(1).
constexpr std::string_view kSword = "YD817;YT1;YS1;YR3;YA2;YV10;YU2;ST4;HP12;";
// YT12 and YC10 come back in the tests as kind 12 with a count of 10.
constexpr std::string_view kPotions = "YD500;YT12;YS1;YR7;YA1;YC10;";
/// Long enough for a ping at the trading pace.
constexpr double kPingWait = 2500;

// Ann and bob each run a whole game, and both post into the one server fixture, so whatever one
// sees of the other has travelled through the server. The lambda from server() records the traffic
// on the way, which lets the tests count commands as well as look at windows.
class TradeClientsBase : public standin::ServerTest {
protected:
    // Read in SetUp, when the derived fixture is fully built, so an override takes effect. A call
    // from this class's constructor would get the base answer.
    virtual std::string language() const { return "english"; }
    ChatClient::Server server() {
        return [this](const HttpRequest& request) {
            // The command word of every trade body, in the order they went out, and who sent it.
            if (request.url.ends_with("/game/trade/")) {
                // The sender is the text between the first space and the bar, and the command is
                // the word after the next space. A body "a ann|4f X_TRD" has its name at 2 and its
                // command at 9, and is kept as "ann X_TRD". When the command is the last word, the
                // second find gives npos and substr simply runs to the end.
                const std::string& body = request.body;
                const size_t name = body.find(' ') + 1;
                const size_t command = body.find(' ', name) + 1;
                sent.push_back(body.substr(name, body.find('|', name) - name) + " " +
                               body.substr(command, body.find(' ', command) - command));
            }
            // Counted apart from the trade commands, because a finished trade must cause a new
            // lookup even when no window is left to show it.
            if (request.url.ends_with("/game/items/") && request.body.find("GET_LT") != std::string::npos) {
                ++placementFetches;
            }
            const standin::ServerReply reply = post(request.url, request.body);
            return HttpReply{.status = reply.status, .text = reply.text};
        };
    }
    // The games take turns in slices of 100 ms, so that a command from one can be answered by the
    // other within the same wait. One long wait for each would run ann's whole time before bob's
    // began. The time is rounded up to full slices: 250 gives three.
    void waitBoth(double milliseconds) {
        constexpr double kSlice = 100;
        for (int slice = 0; slice * kSlice < milliseconds; ++slice) {
            ann.game.wait(kSlice);
            bob.game.wait(kSlice);
        }
    }
    void SetUp() override {
        db.execute("UPDATE accounts SET diamonds = 100");
        // The ids repeat the YD numbers of the two strings, and accounts 1 and 2 are ann and bob
        // in the order in which the members below create them.
        db.execute("INSERT INTO items (uid, account_id, text) VALUES ('817', 1, ?), ('500', 2, ?)",
                   {std::string(kSword), std::string(kPotions)});
        // The stock is written before the games start, since the tests expect filled bags as soon
        // as SetUp is over.
        ann.start(language());
        bob.start(language());
    }
    /// Ann asks, bob accepts, both windows open.
    void openTrade() {
        // Asks through the service and skips the chat menu, which the exchange test covers. The
        // helper returns void because the ASSERT macros need that.
        ann.trade.sendTradeReq("bob");
        waitBoth(kPingWait);
        ASSERT_NE(bob.trade.requestPopup(), nullptr);
        bob.game.click(bob.game.frame.translate("Accept"));
        waitBoth(kPingWait);
        ASSERT_NE(bob.trade.window(), nullptr);
        ASSERT_NE(ann.trade.window(), nullptr);
    }
    // Compares the whole "name command" entry, so the partner's commands of the same kind are not
    // counted.
    long long count(const std::string& who, const std::string& command) const {
        return std::ranges::count(sent, who + " " + command);
    }

    // Sets the fixture's clock inside a member initializer, so the time is already fixed when the
    // accounts and the games below are created.
    double start = clock.now = 1714567800;
    // Ann must come before bob, because SetUp hands out the items by account number.
    std::string annCredential = account("ann");
    std::string bobCredential = account("bob");
    // The server lambda writes to this list and to the counter below. Both stand before the
    // clients, so they exist before a game can post and are destroyed after the games.
    std::vector<std::string> sent;
    int placementFetches = 0;
    TradeClient ann{annCredential, server()};
    TradeClient bob{bobCredential, server()};
};

class TradeClientsTest : public TradeClientsBase, public testing::WithParamInterface<std::string> {
protected:
    std::string language() const override { return GetParam(); }
    // Adds the first two letters of the language, as in trade_request_en and trade_request_ru, so
    // the runs do not overwrite each other's pictures.
    std::string shot(std::string_view name) const { return std::string(name) + "_" + GetParam().substr(0, 2); }
};

using TradeFaultsTest = TradeClientsBase;

TEST_P(TradeClientsTest, ItemsAndDiamondsChangeHandsAndTheTotalsStay) {
    ASSERT_EQ(ann.diamonds(), 100);
    ASSERT_EQ(ann.items(), (std::map<int, int>{{1, 1}}));
    ASSERT_EQ(bob.items(), (std::map<int, int>{{12, 10}}));

    // Ann asks from the chat's sender menu on bob's line.
    waitBoth(500);
    // Ann can open the sender menu only on a line that bob has written, so he speaks first and two
    // poll intervals let the line reach her.
    bob.game.say("Hej");
    waitBoth(2 * ChatPanel::kPollMs);
    ASSERT_EQ(ann.game.shownLines().size(), 1u);
    const Text* name = nullptr;
    // The sender's name is a text of its own within the line's group, and a click on it opens the
    // menu.
    for (const DisplayObject& child : *ann.game.panel().messageGroups().front()) {
        if (const auto* text = dynamic_cast<const Text*>(&child); text && text->text() == "bob: ") name = text;
    }
    ASSERT_NE(name, nullptr);
    ann.game.click(*name);
    ann.game.tick(2);
    ann.game.click(ann.game.frame.translate("Trade"));
    waitBoth(kPingWait);
    ASSERT_NE(ann.trade.waitPopup(), nullptr);
    TradeRequestPopup* request = bob.trade.requestPopup();
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->user(), "ann");
    saveScreenshot(bob.game, shot("trade_request"));
    bob.game.click(bob.game.frame.translate("Accept"));
    waitBoth(kPingWait);
    ASSERT_NE(bob.trade.window(), nullptr);
    ASSERT_NE(ann.trade.window(), nullptr);
    EXPECT_EQ(ann.trade.waitPopup(), nullptr);
    EXPECT_EQ(ann.window().partner(), "bob");

    ann.offer(1);
    // Ann holds 100 diamonds, so 500 is cut to 100 in the field. The 30 typed next replaces that
    // offer and does not add to it, as the final balances show.
    ann.offerDiamonds("500");
    EXPECT_EQ(ann.window().diamondsField().text(), "100");
    ann.offerDiamonds("30");
    bob.offer(12);
    bob.offerDiamonds("5");
    waitBoth(2 * kPingWait);
    EXPECT_EQ(ann.window().partnerDiamonds().text(), "5");
    EXPECT_EQ(bob.window().partnerDiamonds().text(), "30");
    ASSERT_TRUE(bob.window().partnerSlots()[0]->item);
    EXPECT_EQ(bob.window().partnerSlots()[0]->item->typeID, 1);
    // An offered item leaves the bag while the trade is still open, not when it completes.
    EXPECT_TRUE(ann.items().empty());
    saveScreenshot(ann.game, shot("trade_offers"));

    ann.game.click(ann.game.frame.translate("Accept"));
    waitBoth(kPingWait);
    // One lock shows as user_lock on ann's side and as trade_partner_lock on bob's, and it does
    // not end the trade by itself.
    EXPECT_TRUE(ann.window().user_lock);
    EXPECT_TRUE(bob.window().trade_partner_lock);
    saveScreenshot(bob.game, shot("trade_partner_locked"));
    saveScreenshot(ann.game, shot("trade_locked"));

    bob.game.click(bob.game.frame.translate("Accept"));
    waitBoth(2 * kPingWait);
    EXPECT_EQ(ann.trade.window(), nullptr);
    EXPECT_EQ(bob.trade.window(), nullptr);
    EXPECT_NE(bob.game.findText("Trade successful!"), nullptr);
    saveScreenshot(bob.game, shot("trade_done"));

    // Ann ends with 100 - 30 + 5 = 75 and bob with 100 + 30 - 5 = 125, which together are still
    // the 200 they began with.
    EXPECT_EQ(ann.diamonds(), 75);
    EXPECT_EQ(bob.diamonds(), 125);
    EXPECT_EQ(ann.items(), (std::map<int, int>{{12, 10}}));
    EXPECT_EQ(bob.items(), (std::map<int, int>{{1, 1}}));
    // The offers are kept in the bag's storage under their own keys, which must be gone too, or a
    // later trade would start with old entries.
    for (int slot = 1; slot <= kTradeOfferSlots; ++slot) {
        EXPECT_TRUE(ann.bag()[TradeBox::offerKey(slot)].isNull());
        EXPECT_TRUE(bob.bag()[TradeBox::partnerKey(slot)].isNull());
    }
}

TEST_F(TradeFaultsTest, TheDeselectKeyCancelsTheTradeAndThePartnerGetsNothing) {
    openTrade();
    // The wait closed by itself when bob accepted, without withdrawing a request that was answered.
    EXPECT_EQ(ann.trade.waitPopup(), nullptr);
    EXPECT_EQ(count("ann", "CANCEL_REQ"), 0);
    ann.offer(1);
    ann.offerDiamonds("10");
    ASSERT_TRUE(ann.items().empty());

    while (ann.game.frame.popups.top()) ann.game.frame.popups.closeLastPopup();
    ann.game.tick(3);
    EXPECT_EQ(ann.trade.window(), nullptr);
    EXPECT_EQ(count("ann", "X_TRD"), 1);
    // The sword goes back to the bag, and the typed diamonds and the offer slots are wiped from
    // the storage.
    EXPECT_EQ(ann.items(), (std::map<int, int>{{1, 1}}));
    EXPECT_TRUE(ann.bag()["trade_inputDiamonds"].isNull());
    for (int slot = 1; slot <= kTradeOfferSlots; ++slot) EXPECT_TRUE(ann.bag()[TradeBox::offerKey(slot)].isNull());

    // Bob's side is told, returns his offer and sends no cancel of its own.
    bob.offerDiamonds("7");
    waitBoth(2 * kPingWait);
    EXPECT_EQ(bob.trade.window(), nullptr);
    EXPECT_NE(bob.game.findText("Trade cancelled!"), nullptr);
    EXPECT_EQ(count("bob", "X_TRD"), 0);
    // The server's own balances count here: neither ann's 10 nor bob's 7 may be missing.
    EXPECT_EQ(db.queryOne("SELECT diamonds FROM accounts WHERE name = 'ann'")->integer(0), 100);
    EXPECT_EQ(db.queryOne("SELECT diamonds FROM accounts WHERE name = 'bob'")->integer(0), 100);
}

TEST_F(TradeFaultsTest, ADeclineWithABlockSendsOneDeclineAndRefusesTheNextRequestAtOnce) {
    ann.trade.sendTradeReq("bob");
    waitBoth(kPingWait);
    ASSERT_NE(bob.trade.requestPopup(), nullptr);
    bob.game.click(bob.game.frame.translate("Decline"));
    bob.game.tick(3);
    EXPECT_EQ(count("bob", "DEC_REQ"), 1);
    // Decline has already sent its command. OK answers the popup that follows and must not send a
    // second one.
    bob.game.click(bob.game.frame.translate("OK"));
    waitBoth(kPingWait);
    EXPECT_EQ(bob.trade.requestPopup(), nullptr);
    EXPECT_EQ(count("bob", "DEC_REQ"), 1);
    EXPECT_EQ(ann.trade.waitPopup(), nullptr);
    EXPECT_NE(ann.game.findText("Trade request denied!"), nullptr);
    EXPECT_EQ(count("ann", "CANCEL_REQ"), 0);

    ann.game.click(ann.game.frame.translate("OK"));
    ann.trade.sendTradeReq("bob");
    waitBoth(2 * kPingWait);
    EXPECT_EQ(bob.trade.requestPopup(), nullptr);
    // The second request raises the count without a popup or a click, so bob's game declined it by
    // itself.
    EXPECT_EQ(count("bob", "DEC_REQ"), 2);
}

TEST_F(TradeFaultsTest, AChangeAfterTheLockUnlocksAndLateNewsChangeNothing) {
    openTrade();
    ann.offerDiamonds("20");
    ann.game.click(ann.game.frame.translate("Accept"));
    waitBoth(kPingWait);
    ASSERT_TRUE(ann.window().user_lock);
    // A negative amount becomes 0, and since the offer has changed, ann's lock must fall.
    ann.offerDiamonds("-4.5");
    EXPECT_EQ(ann.window().diamondsField().text(), "0");
    waitBoth(kPingWait);
    EXPECT_FALSE(ann.window().user_lock);
    // Bob's lock now moves nothing, since ann's side is open again.
    bob.game.click(bob.game.frame.translate("Accept"));
    waitBoth(2 * kPingWait);
    EXPECT_NE(ann.trade.window(), nullptr);
    EXPECT_TRUE(ann.window().trade_partner_lock);

    bob.game.click(bob.game.frame.translate("Cancel"));
    waitBoth(2 * kPingWait);
    ASSERT_EQ(ann.trade.window(), nullptr);
    Group& view = *dynamic_cast<Group*>(ann.game.engine.scenes.current());
    // An update that arrives after the window has closed must not write the partner's item into
    // the bag's storage.
    ann.trade.onPushedEvent(view, {"UPD", {R"({"trade":["YD1;YT1;YS1;YR1;YA1;"],"d":9})", "True", "True"}});
    EXPECT_TRUE(ann.bag()[TradeBox::partnerKey(1)].isNull());
    // A finished trade's placement is fetched even with the window gone.
    const int fetches = placementFetches;
    ann.trade.onPushedEvent(view, {"SUC", {}});
    ann.game.tick(3);
    EXPECT_EQ(placementFetches, fetches + 1);
    EXPECT_EQ(ann.game.findText("Trade successful!"), nullptr);
}

TEST_F(TradeFaultsTest, AWindowThatGoesWithItsSceneLeavesNoOfferBehind) {
    openTrade();
    ann.offer(1);
    ASSERT_TRUE(ann.items().empty());
    // Changing the scene takes the window away without a click on Cancel, and the sword must still
    // return to the bag.
    ann.game.engine.scenes.gotoScene("level_select");
    ann.game.tick(3);
    EXPECT_EQ(ann.trade.window(), nullptr);
    EXPECT_EQ(ann.items(), (std::map<int, int>{{1, 1}}));
}

INSTANTIATE_TEST_SUITE_P(Languages, TradeClientsTest, testing::Values("english", "russian"));

}  // namespace
}  // namespace drunvald
