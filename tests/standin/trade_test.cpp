// The stand-in's trade: requests, offers with their locks, pushed events and the one exchange on both locks.

#include "items/item_string.h"
#include "tests/standin/server_fixture.h"

namespace drunvald::standin {
namespace {

constexpr std::string_view kSword = "YD817;YT1;YS1;YR3;YA2;YV10;YU2;ST4;HP12;";
constexpr std::string_view kPotions = "YD500;YT12;YS1;YR7;YA1;YC10;";

struct TradeServerTest : ServerTest {
    TradeServerTest() {
        ann = account("ann");
        bob = account("bob");
        db.execute("UPDATE accounts SET diamonds = 100");
        db.execute("INSERT INTO items (uid, account_id, text) VALUES ('817', 1, ?), ('500', 2, ?)",
                   {std::string(kSword), std::string(kPotions)});
    }

    std::string trade(const std::string& credential, const std::string& command) {
        return text("/game/trade/", "B " + credential + " " + command + " E");
    }
    /// The reply without the news in front of it.
    std::string answer(const std::string& credential, const std::string& command) {
        const std::string reply = trade(credential, command);
        return reply.substr(reply.rfind('$') == std::string::npos ? 0 : reply.rfind('$') + 1);
    }
    std::string ping(const std::string& credential) { return text("/game/ping/", "B " + credential + " PING E"); }
    std::int64_t diamonds(const std::string& name) {
        return db.queryOne("SELECT diamonds FROM accounts WHERE name = ?", {name})->integer(0);
    }
    std::vector<std::string> items(const std::string& name) {
        std::vector<std::string> texts;
        for (const SqlRow& row : db.query("SELECT items.text FROM items JOIN accounts ON accounts.id = account_id "
                                          "WHERE accounts.name = ? ORDER BY items.text",
                                          {name})) {
            texts.push_back(row.text(0));
        }
        return texts;
    }
    /// Both ask, ann requests and bob accepts.
    void openTrade() {
        ASSERT_EQ(trade(ann, "REQ bob"), "PENDING");
        ASSERT_EQ(ping(bob), "$$INC$$ann$$OK");
        ASSERT_EQ(trade(bob, "ACC_REQ ann"), "ACC_REQ_OKann");
        ASSERT_EQ(ping(ann), "$$OUT$$bob$$OK");
    }

    std::string ann, bob;
};

TEST_F(TradeServerTest, RequestsAreAnsweredAndTheirNewsReachesTheOtherSide) {
    EXPECT_EQ(trade(ann, "REQ nobody"), "NOK");
    EXPECT_EQ(trade(ann, "REQ ann"), "NOK");
    db.execute("DELETE FROM sessions WHERE account_id = 2");
    EXPECT_EQ(trade(ann, "REQ bob"), "OFFL");
    bob = logIn("bob", "secret1");

    EXPECT_EQ(trade(ann, "REQ bob"), "PENDING");
    const std::string cara = account("cara");
    EXPECT_EQ(trade(cara, "REQ bob"), "BUSY");
    EXPECT_EQ(trade(cara, "REQ ann"), "BUSY");
    // The news comes in front of any reply, once.
    EXPECT_EQ(ping(bob), "$$INC$$ann$$OK");
    EXPECT_EQ(ping(bob), "OK");
    EXPECT_EQ(trade(ann, "CANCEL_REQ 0"), "OK");
    EXPECT_EQ(trade(ann, "CANCEL_REQ 0"), "NOK");
    EXPECT_EQ(ping(bob), "$$XREQ$$OK");
    EXPECT_EQ(trade(bob, "ACC_REQ ann"), "NOK");

    EXPECT_EQ(trade(ann, "REQ bob"), "PENDING");
    EXPECT_EQ(trade(bob, "DEC_REQ ann"), "$$INC$$ann$$OK");
    EXPECT_EQ(ping(ann), "$$REQ_DENIED$$OK");
    EXPECT_EQ(trade(bob, "DEC_REQ ann"), "NOK");
}

TEST_F(TradeServerTest, BothLocksMoveBothOffersOnceAndTheTotalsStay) {
    openTrade();
    EXPECT_EQ(trade(ann, R"(SEND_TLT {"trade":["","817"],"d":30})"), "OK");
    EXPECT_EQ(ping(bob), R"($$UPD$${"d":30,"trade":["",")" + std::string(kSword) + R"("]}$$False$$False$$OK)");
    EXPECT_EQ(trade(bob, R"(SEND_TLT {"trade":["500#4"],"d":5})"), "OK");
    EXPECT_EQ(trade(ann, "A_TRD bob"),
              R"($$UPD$${"d":5,"trade":["YD500;YT12;YS1;YR7;YA1;YV1;YU0;YC4;"]}$$False$$False$$OK)");
    EXPECT_EQ(ping(bob), "$$UPD$${\"d\":30,\"trade\":[\"\",\"" + std::string(kSword) + "\"]}$$False$$True$$OK");
    EXPECT_EQ(items("ann"), std::vector<std::string>{std::string(kSword)});

    // Bob's lock completes it; both hear of it.
    EXPECT_EQ(trade(bob, "A_TRD ann"), "$$SUC$$OK");
    EXPECT_EQ(ping(ann), "$$SUC$$OK");
    EXPECT_EQ(diamonds("ann"), 75);
    EXPECT_EQ(diamonds("bob"), 125);
    // Each item has one owner, under a new UID when it changed hands; the stack was split.
    const std::vector<std::string> annHas = items("ann"), bobHas = items("bob");
    ASSERT_EQ(annHas.size(), 1u);
    ASSERT_EQ(bobHas.size(), 2u);
    EXPECT_EQ(stringToItem(annHas[0])->count, 4);
    EXPECT_NE(stringToItem(annHas[0])->uid, "500");
    EXPECT_EQ(stringToItem(bobHas[0])->typeID, stringToItem(kSword)->typeID);
    EXPECT_EQ(stringToItem(bobHas[1])->count, 6);
    // Nothing left to lock or to move again.
    EXPECT_EQ(trade(ann, "A_TRD bob"), "NOK");
    EXPECT_EQ(trade(ann, "REQ bob"), "PENDING");
}

TEST_F(TradeServerTest, ACancelledChangedOrBrokenTradeMovesNothing) {
    openTrade();
    // Offers the account cannot make are refused whole.
    for (const std::string offer :
         {R"({"trade":["500"],"d":0})", R"({"trade":["817#2"],"d":0})", R"({"trade":[],"d":101})",
          R"({"trade":[],"d":-1})", R"({"trade":[],"d":2.5})", R"({"trade":["0"],"d":0})",
          R"({"trade":["../x"],"d":0})", "not json", R"({"trade":["","","","","","","","","","","","",""],"d":0})"}) {
        EXPECT_EQ(answer(ann, "SEND_TLT " + offer), "NOK") << offer;
    }
    EXPECT_EQ(answer(ann, R"(SEND_TLT {"trade":["817"],"d":10})"), "OK");
    EXPECT_EQ(answer(bob, "A_TRD ann"), "OK");
    // A change after the partner's lock undoes it, and the partner hears so; ann's lock alone moves nothing.
    EXPECT_EQ(answer(ann, R"(SEND_TLT {"trade":["817"],"d":20})"), "OK");
    EXPECT_EQ(ping(bob), R"($$UPD$${"d":20,"trade":[")" + std::string(kSword) + R"("]}$$False$$False$$OK)");
    EXPECT_EQ(answer(ann, "A_TRD bob"), "OK");
    EXPECT_EQ(diamonds("ann"), 100);

    // The sword leaves ann's account before bob's lock: the exchange is refused and nothing moves.
    db.execute("DELETE FROM items WHERE uid = '817'");
    EXPECT_EQ(answer(bob, "A_TRD ann"), "NOK");
    EXPECT_EQ(diamonds("bob"), 100);
    EXPECT_EQ(items("bob"), std::vector<std::string>{std::string(kPotions)});

    EXPECT_EQ(answer(bob, "X_TRD nobody"), "NOK");
    EXPECT_EQ(answer(bob, "X_TRD ann"), "OK");
    EXPECT_TRUE(db.queryOne("SELECT 1 FROM trade_events WHERE account_id = 1 AND event = '$$X'"));
    EXPECT_EQ(answer(ann, "A_TRD bob"), "NOK");
    EXPECT_EQ(diamonds("ann"), 100);
    EXPECT_EQ(diamonds("bob"), 100);
}

TEST_F(TradeServerTest, ALoginEndsTheTradesOfTheGameThatWasCutOff) {
    openTrade();
    EXPECT_EQ(answer(ann, R"(SEND_TLT {"trade":["817"],"d":10})"), "OK");
    EXPECT_EQ(answer(bob, "A_TRD ann"), "OK");
    ann = logIn("ann", "secret1");
    EXPECT_TRUE(db.queryOne("SELECT 1 FROM trade_events WHERE account_id = 2 AND event = '$$X'"));
    EXPECT_EQ(answer(bob, "X_TRD ann"), "NOK");
    EXPECT_EQ(items("ann"), std::vector<std::string>{std::string(kSword)});

    // A request that waits is withdrawn for the one asked, and refused for the one who asked.
    const std::string cara = account("cara");
    EXPECT_EQ(trade(cara, "REQ bob"), "PENDING");
    EXPECT_EQ(answer(ann, "REQ cara"), "BUSY");
    bob = logIn("bob", "secret1");
    EXPECT_TRUE(db.queryOne("SELECT 1 FROM trade_events WHERE account_id = 3 AND event = '$$REQ_DENIED'"));
    EXPECT_EQ(answer(ann, "REQ cara"), "PENDING");
}

}  // namespace
}  // namespace drunvald::standin
