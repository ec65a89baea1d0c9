/*
 * Checks the commands that change an account's items: selling, upgrading and switching the variant
 * of a set part. Items are written straight into the database as text, a command goes through the
 * server's item request, and the stored row and balance are then read back and compared with the
 * answer. Each command carries a request id, and the same command under the same id must give the
 * first answer again without changing anything. Refused commands must leave item and balance as
 * they were.
 */
#include "items/item_prices.h"
#include "items/item_string.h"
#include "tests/standin/server_fixture.h"

namespace drunvald::standin {
namespace {

struct ItemChangesTest : ServerTest {
    ItemChangesTest() {
        credential = account("Sigrun");
        ownerId = db.queryOne("SELECT id FROM accounts WHERE name = 'Sigrun'")->integer(0);
        db.execute("UPDATE accounts SET diamonds = 1000 WHERE id = ?", {ownerId});
    }
    // The text is parsed only to get the uid for the row and is stored as given; value() throws if
    // the text is no item, so a mistyped one fails at once.
    void give(const std::string& text) {
        const Item item = stringToItem(text).value();
        db.execute("INSERT INTO items (uid, account_id, text) VALUES (?, ?, ?)", {*item.uid, ownerId, text});
    }
    std::string send(const std::string& command, const std::string& id = "id1234") {
        return text("/game/items/", "B " + credential + " " + id + " " + command + " E");
    }
    // Empty both when the row is gone and when its text no longer parses.
    std::optional<Item> held(const std::string& uid) {
        const auto row = db.queryOne("SELECT text FROM items WHERE uid = ?", {uid});
        return row ? stringToItem(row->text(0)) : std::nullopt;
    }
    std::int64_t diamonds() { return db.queryOne("SELECT diamonds FROM accounts WHERE id = ?", {ownerId})->integer(0); }

    std::string credential;
    std::int64_t ownerId = 0;
};

// A stack of ten: the YC field is the count, so selling three leaves seven.
constexpr std::string_view kPotions = "YD600001;YT12;YS1;YR7;YA1;YU0;YC10;";

TEST_F(ItemChangesTest, ASalePaysForThePiecesSoldOnceAndKeepsTheRest) {
    give(std::string(kPotions));
    const double price = getTotalItemValue(stringToItem(kPotions).value(), 3);
    // The price of three pieces is cut to a whole number and added to the 1000 diamonds that the
    // fixture sets; SOLD is followed by the new balance, not by the price.
    const std::string sold = "SOLD" + std::to_string(1000 + static_cast<int>(price));
    EXPECT_EQ(send("SELL 600001#3;|0"), sold);
    EXPECT_EQ(held("600001")->count, 7);
    EXPECT_EQ(send("SELL 600001#3;|0"), sold) << "a journal sent again after a lost answer";
    EXPECT_EQ(held("600001")->count, 7);

    // A new id for each request from here on, so that none is taken for a repeat of the sale above
    // and each is judged by its own text.
    EXPECT_EQ(send("SELL 600001#8;|0", "id2"), "LT_NOK_SELL") << "more than the stack holds";
    EXPECT_EQ(send("SELL 600001#x;|0", "id3"), "LT_NOK_SELL") << "a count that is no number";
    EXPECT_EQ(send("SELL 600001#7;", "id4"), "LT_NOK_SELL") << "no version";
    EXPECT_EQ(held("600001")->count, 7);
    EXPECT_EQ(send("SELL 600001#7;|0", "id5").substr(0, 4), "SOLD");
    // Selling the last seven removes the row instead of leaving a stack of zero.
    EXPECT_FALSE(held("600001"));

    const std::string other = account("Bjorn");
    give("YD600002;YT9;YR4;YA1;AR20;");
    EXPECT_EQ(text("/game/items/", "B " + other + " id9 SELL 600002#1;|0 E"), "LT_NOK_SELL");
    EXPECT_TRUE(held("600002")) << "another account sold Sigrun's ring";
}

TEST_F(ItemChangesTest, AnUpgradeChargesTheGamesPriceAndPastFiveTheOrb) {
    give("YD600003;YT9;YR4;YA1;YU4;AR20;");
    const std::string plain = send("UPGRADE 600003|0");
    ASSERT_EQ(plain.substr(0, 9), "UPGRADED#");
    EXPECT_EQ(held("600003")->upgradeLvl, 5);
    // The answer carries the new balance and the whole item text, and both must match what was
    // stored.
    EXPECT_EQ(plain, "UPGRADED#" + std::to_string(diamonds()) + "#" + itemToString(*held("600003")));
    EXPECT_EQ(send("UPGRADE 600003|0"), plain) << "the same journal again is booked once";
    EXPECT_EQ(send("UPGRADE 600003|0", "id2"), "NOT_UPGRADEABLE") << "a plain item stops at +5";

    // A set part, already at +5, where a plain item is refused. The large balance makes the
    // missing orb the only reason for the refusal.
    give("YD600004;YT9;YR4;YA1;YU5;YI101;YJ1;AR20;");
    db.execute("UPDATE accounts SET diamonds = 100000 WHERE id = ?", {ownerId});
    EXPECT_EQ(send("UPGRADE 600004|0", "id3"), "UPGRADE NOK: not enough orbs");
    // Two orbs in one stack; the step to +6 takes one, so the count checked below is 1.
    give("YD600005;YT14;YS5;YR4;YA1;YU0;YC2;");
    EXPECT_EQ(send("UPGRADE 600004|0", "id4").substr(0, 9), "UPGRADED#");
    EXPECT_EQ(held("600004")->upgradeLvl, 6);
    EXPECT_EQ(held("600005")->count, 1);

    // One orb is still held, so only the diamonds fall short here. The orb and the level must both
    // survive the refusal.
    db.execute("UPDATE accounts SET diamonds = 1 WHERE id = ?", {ownerId});
    EXPECT_EQ(send("UPGRADE 600004|0", "id5"), "UPGRADE NOK: not enough diamonds");
    EXPECT_EQ(held("600004")->upgradeLvl, 6);
    EXPECT_EQ(held("600005")->count, 1) << "a refused upgrade takes no orb";
    EXPECT_EQ(send("UPGRADE 999|0", "id6"), "LT_NOK_UPGRADE");
}

TEST_F(ItemChangesTest, ASetPartBecomesTheVariantOfThePathThatAsks) {
    // The YJ field is the variant: the part starts as 1 and must become 3 for the Magician.
    give("YD600006;YT9;YR4;YA1;YU0;YI101;YJ1;AR20;");
    const std::string changed = send("CHANGESET 600006|0|Magician");
    ASSERT_EQ(changed.substr(0, 11), "CHANGEDSET#");
    EXPECT_EQ(held("600006")->subItemsetID, 3);
    EXPECT_EQ(changed.substr(11), itemToString(*held("600006")));
    EXPECT_EQ(send("CHANGESET 600006|0|Magician"), changed) << "sent again after a lost answer";

    give("YD600007;YT9;YR4;YA1;YU0;YI1001;YJ1;AR20;");
    EXPECT_EQ(send("CHANGESET 600007|0|Builder", "id2"), "CHANGESET_NOK") << "Hardened Thorns has one variant";
    EXPECT_EQ(held("600007")->subItemsetID, 1);
    give("YD600008;YT9;YR4;YA1;AR20;");
    EXPECT_EQ(send("CHANGESET 600008|0|Builder", "id3"), "CHANGESET_NOK") << "no set";
    EXPECT_EQ(send("CHANGESET 600006|0|Druid", "id4"), "CHANGESET_NOK");
    EXPECT_EQ(send("CHANGESET 600006", "id5"), "CHANGESET_NOK");
}

// A journal that waited behind another request has its version brought up to date before it goes out again, so a
// repeat after a lost answer may carry a newer version than the first send: it is the same request all the same.
TEST_F(ItemChangesTest, AJournalSentAgainUnderANewerVersionCountsOnce) {
    give(std::string(kPotions));
    give("YD600003;YT9;YR4;YA1;YU2;AR20;");
    give("YD600006;YT9;YR4;YA1;YU0;YI101;YJ1;AR20;");
    const struct {
        std::string first, again, uid;
    } kCases[] = {
        {"SELL 600001#3;|4", "SELL 600001#3;|5", "600001"},
        {"UPGRADE 600003|4", "UPGRADE 600003|5", "600003"},
        {"CHANGESET 600006|4|Magician", "CHANGESET 600006|5|Magician", "600006"},
    };
    // The state is taken after the first send, so the second may add nothing to it. The cases
    // share id77, so the id alone does not mark a repeat: the upgrade must count although a sale
    // already used that id.
    for (const auto& request : kCases) {
        const std::string answer = send(request.first, "id77");
        const std::int64_t balance = diamonds();
        const std::string item = itemToString(held(request.uid).value());
        EXPECT_EQ(send(request.again, "id77"), answer) << request.again;
        EXPECT_EQ(diamonds(), balance) << request.again;
        EXPECT_EQ(itemToString(held(request.uid).value()), item) << request.again;
    }
    EXPECT_EQ(send("UPGRADE 600003|5", "id78").substr(0, 9), "UPGRADED#") << "a new request counts";
    // Level 2 rose to 3 under id77, the repeat added nothing, and id78 made it 4.
    EXPECT_EQ(held("600003")->upgradeLvl, 4);
}

}  // namespace
}  // namespace drunvald::standin
