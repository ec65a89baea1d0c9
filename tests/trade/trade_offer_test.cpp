/*
 * Checks the parts of a trade that deal with outside input, namely typed amounts, a partner's
 * offer and the server's replies, and then the return of a cancelled offer to the bag. The first
 * three are plain functions from text to a value, while the last works on a TradeBox over a fake
 * system and reads the result from the same storage box.
 */
#include "trade/trade_offer.h"

#include <gtest/gtest.h>

#include "items/item_string.h"
#include "tests/fakes/fake_system.h"

namespace drunvald {
namespace {

TEST(TradeOfferTest, TypedDiamondsAreAWholeAmountWithinTheBalance) {
    struct Case {
        std::string_view typed;
        long long balance, offered;
    };
    // Fractions are cut off, so 12.75 gives 12 and 0.5 gives 0, and amounts above the balance are
    // lowered to it. The long row of nines is still a finite double and ends at 120, whereas 1e400
    // is beyond a double's range and counts as 0. Spaces around a number are accepted, but a
    // trailing letter spoils the whole text.
    for (const Case& c : std::initializer_list<Case>{{"500", 120, 120},
                                                     {"40", 120, 40},
                                                     {"abc", 120, 0},
                                                     {"", 120, 0},
                                                     {"-5", 120, 0},
                                                     {"12.75", 120, 12},
                                                     {"0.5", 120, 0},
                                                     {"1e400", 120, 0},
                                                     {"99999999999999999999999", 120, 120},
                                                     {"nan", 120, 0},
                                                     {" 7 ", 120, 7},
                                                     {"7x", 120, 0},
                                                     {"30", 0, 0}}) {
        EXPECT_EQ(offeredDiamonds(c.typed, c.balance), c.offered) << c.typed;
    }
}

TEST(TradeOfferTest, APartnerOfferIsReadWithoutTrustingIt) {
    const PartnerOffer plain = decodePartnerOffer(R"({"trade":["","YD1;YT1;"],"d":30})");
    EXPECT_EQ(plain.trade, (std::vector<std::string>{"", "YD1;YT1;"}));
    EXPECT_EQ(plain.diamonds, 30);

    const PartnerOffer hostile =
        decodePartnerOffer(R"({"trade":[1,null,{"a":2},"x","x","x","x","x","x","x","x","x","x","x"],"d":-3})");
    ASSERT_TRUE(hostile.trade);
    // The list sent is longer than twelve and is cut to that length. Its first element is a
    // number, which becomes an empty string instead of being removed, so later elements keep their
    // slots.
    EXPECT_EQ(hostile.trade->size(), 12u);
    EXPECT_EQ(hostile.trade->front(), "");
    EXPECT_FALSE(hostile.diamonds);
    // Neither a negative nor a fractional amount is rounded or clamped; the offer then has no
    // diamonds value.
    EXPECT_FALSE(decodePartnerOffer(R"({"d":2.5})").diamonds);
    for (const std::string_view junk : {"", "[]", "not json", R"({"trade":"x"})", "{\"trade\":[\"\\u0000\"]"}) {
        const PartnerOffer offer = decodePartnerOffer(junk);
        // Having no list at all is fine here; what must hold is that a list, if there is one,
        // stays within twelve.
        EXPECT_FALSE(offer.trade && offer.trade->size() > 12) << junk;
    }
}

TEST(TradeOfferTest, RepliesAreToldApartByTheirStart) {
    EXPECT_EQ(readTradeReply("ACC_REQ_OKann").kind, TradeReplyKind::AcceptedRequest);
    EXPECT_EQ(readTradeReply("ACC_REQ_OKann").partner, "ann");
    EXPECT_EQ(readTradeReply("PENDING").kind, TradeReplyKind::Pending);
    EXPECT_EQ(readTradeReply("BUSY").kind, TradeReplyKind::Busy);
    EXPECT_EQ(readTradeReply("OFFL").kind, TradeReplyKind::Offline);
    EXPECT_EQ(readTradeReply("OK").kind, TradeReplyKind::Ok);
    // NOK contains OK but does not start with it, so it must not be read as Ok.
    EXPECT_EQ(readTradeReply("NOK").kind, TradeReplyKind::Other);
}

TEST(TradeOfferTest, ACancelledOfferGoesBackOntoItsStackInTheBag) {
    // The order matters: the state is built on the system and the trade box on the state, and they
    // are destroyed in reverse.
    FakeSystem system;
    GameState state{system.system};
    TradeBox trade(state);
    StorageBox& bag = trade.box();
    bag.set("bagSpace", 4);
    bag.set("bS1", "YD500;YT12;YS1;YR7;YA1;YC3;");
    // This offer differs from the stack in bS1 in its last part alone, YC2 against YC3, so the two
    // merge into a count of 3 + 2 = 5. The offer in slot 5 matches no stack and needs a free
    // place, which is bS2.
    bag.set(TradeBox::offerKey(1), "YD500;YT12;YS1;YR7;YA1;YC2;");
    bag.set(TradeBox::offerKey(5), "YD817;YT1;YS1;YR3;YA2;YV10;YU2;ST4;HP12;");
    bag.set(TradeBox::partnerKey(2), "YD9;YT1;YS1;YR1;YA1;YV1;");
    trade.setOfferedDiamonds(40);

    trade.returnOfferToBag();
    EXPECT_EQ(stringToItem(bag["bS1"].toText())->count, 5);
    EXPECT_EQ(stringToItem(bag["bS2"].toText())->typeID, 1);
    // Slots are numbered from 1, so the loop includes kTradeOfferSlots itself.
    for (int slot = 1; slot <= kTradeOfferSlots; ++slot) {
        EXPECT_TRUE(bag[TradeBox::offerKey(slot)].isNull()) << slot;
        EXPECT_TRUE(bag[TradeBox::partnerKey(slot)].isNull()) << slot;
    }
    EXPECT_EQ(trade.offeredDiamonds(), 0);
}

}  // namespace
}  // namespace drunvald
