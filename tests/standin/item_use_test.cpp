#include "items/item_string.h"
#include "tests/standin/server_fixture.h"

namespace drunvald::standin {
namespace {

constexpr int kConsumableType = 12;
constexpr int kHealthPotion = 1;
constexpr int kConsumableRarity = 7;

struct ItemUseTest : ServerTest {
    ItemUseTest() {
        credential = account("Sigrun");
        ownerId = db.queryOne("SELECT id FROM accounts WHERE name = 'Sigrun'")->integer(0);
        givePotions("500001", 3);
        givePotions("500002", 1);
    }
    void givePotions(const std::string& uid, int count) {
        Item potion = craftNewItem(kConsumableType, kHealthPotion, kConsumableRarity, 1);
        potion.uid = uid;
        potion.count = count;
        db.execute("INSERT INTO items (uid, account_id, text) VALUES (?, ?, ?)", {uid, ownerId, itemToString(potion)});
    }
    std::string use(const std::string& payload, const std::string& id = "id1234") {
        return text("/game/items/", "B " + credential + " " + id + " USE " + payload + " E");
    }
    std::optional<int> countOf(const std::string& uid) {
        const auto row = db.queryOne("SELECT text FROM items WHERE uid = ?", {uid});
        if (!row) return std::nullopt;
        return stringToItem(row->text(0))->count.value_or(1);
    }
    std::int64_t version() { return db.queryOne("SELECT update_id FROM accounts WHERE id = ?", {ownerId})->integer(0); }

    std::string credential;
    std::int64_t ownerId = 0;
};

TEST_F(ItemUseTest, UsedPotionsLeaveTheStackOrTheAccountAndARepeatCountsOnce) {
    const std::int64_t before = version();
    EXPECT_EQ(use("1|500001#1;500002#1"), "USED");
    EXPECT_EQ(countOf("500001"), 2);
    EXPECT_EQ(countOf("500002"), std::nullopt);
    EXPECT_EQ(version(), before + 1);

    // The answer was lost and the journal sends the same text again.
    EXPECT_EQ(use("1|500001#1;500002#1"), "USED");
    EXPECT_EQ(countOf("500001"), 2);
    EXPECT_EQ(version(), before + 1);

    // A new report of the same potion is a new use.
    EXPECT_EQ(use("1|500001#1", "id5678"), "USED");
    EXPECT_EQ(countOf("500001"), 1);
    EXPECT_EQ(version(), before + 2);
}

// The game reports a potion by the UID that its kind shares, and every account keeps its own stack of that kind.
TEST_F(ItemUseTest, AUseByTheKindsUidTakesFromTheAccountsOwnStack) {
    givePotions("_C070", 5);
    const std::string other = account("Bjorn");
    const std::int64_t otherId = db.queryOne("SELECT id FROM accounts WHERE name = 'Bjorn'")->integer(0);
    db.execute("INSERT INTO items (uid, account_id, text) SELECT uid, ?, text FROM items WHERE uid = '_C070'",
               {otherId});

    EXPECT_EQ(use("1|_C070#1;_C070#1"), "USED");
    const auto countOfOwner = [&](std::int64_t owner) {
        const auto row = db.queryOne("SELECT text FROM items WHERE uid = '_C070' AND account_id = ?", {owner});
        return stringToItem(row->text(0))->count;
    };
    EXPECT_EQ(countOfOwner(ownerId), 3);
    EXPECT_EQ(countOfOwner(otherId), 5) << "another account's stack of the kind was used";
    EXPECT_EQ(countOf("500001"), 3);
    for (const char* malformed : {"1|_X070#1", "1|_C07#1", "1|_C0a0#1"}) EXPECT_EQ(use(malformed, "id99"), "NOK");
}

// An older store keyed its items by UID alone and gave potions numbers of their own. It opens with those rows as they
// were, and their numbers still serve, beside the stack of the kind that a new potion joins.
TEST_F(ItemUseTest, AnOlderStoresNumberedPotionsStillLoadAndAreUsed) {
    db.script(R"(
ALTER TABLE items RENAME TO items_now;
CREATE TABLE items (uid TEXT PRIMARY KEY, account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
                    text TEXT NOT NULL);
INSERT INTO items SELECT uid, account_id, text FROM items_now;
DROP TABLE items_now;
)");
    GameServer reopened{services()};
    const std::string listed = reopened.handle("/game/items/", "B " + credential + " GET_LT -1|0 E").text;
    EXPECT_EQ(table(listed)["list"].size(), 2u) << listed;
    EXPECT_EQ(reopened.handle("/game/items/", "B " + credential + " id1 USE 1|500001#1 E").text, "USED");
    EXPECT_EQ(countOf("500001"), 2);
    // Each account now has a row of its own for a UID.
    account("Bjorn");
    db.execute(
        "INSERT INTO items (uid, account_id, text) SELECT uid, (SELECT id FROM accounts WHERE name = 'Bjorn'), "
        "text FROM items WHERE uid = '500001'");
    EXPECT_EQ(db.queryOne("SELECT COUNT(*) FROM items WHERE uid = '500001'")->integer(0), 2);
}

TEST_F(ItemUseTest, OnlyTheAccountsOwnWellFormedItemsAreUsed) {
    const std::string other = account("Bjorn");
    EXPECT_EQ(text("/game/items/", "B " + other + " id1 USE 1|500001#1 E"), "USED");
    EXPECT_EQ(countOf("500001"), 3) << "another account's report took Sigrun's potion";

    int id = 10;
    for (const char* malformed : {"1|500001", "x|500001#1", "1|500001#0", "1|5000a1#1", "500001#1", "1|500001#-2"}) {
        EXPECT_EQ(use(malformed, "id" + std::to_string(++id)), "NOK") << malformed;
    }
    EXPECT_EQ(countOf("500001"), 3);
    EXPECT_EQ(text("/game/items/", "B Sigrun|forged id1 USE 1|500001#1 E"), "RELOG");
}

}  // namespace
}  // namespace drunvald::standin
