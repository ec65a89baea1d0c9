#include "engine/core/numbers.h"
#include "items/item_prices.h"
#include "items/item_string.h"
#include "tests/standin/server_fixture.h"

namespace drunvald::standin {
namespace {

struct TownServerTest : ServerTest {
    TownServerTest() { ann = account("ann"); }

    std::string town(const std::string& command, const std::string& credential = "") {
        return text("/game/town/", "B " + (credential.empty() ? ann : credential) + " " + command + " E");
    }
    std::int64_t diamonds(const std::string& name = "ann") {
        return db.queryOne("SELECT diamonds FROM accounts WHERE name = ?", {name})->integer(0);
    }
    std::int64_t version() { return db.queryOne("SELECT update_id FROM accounts WHERE name = 'ann'")->integer(0); }
    /// Gives the account an item with this UID.
    std::string give(const std::string& uid, Item item, const std::string& owner = "ann") {
        item.uid = uid;
        std::string string = itemToString(item);
        db.execute("INSERT INTO items (uid, account_id, text) SELECT ?, id, ? FROM accounts WHERE name = ?",
                   {uid, string, owner});
        return string;
    }
    std::optional<std::string> item(const std::string& uid) {
        const auto row = db.queryOne("SELECT text FROM items WHERE uid = ?", {uid});
        return row ? std::optional(row->text(0)) : std::nullopt;
    }
    Value townOfTable() { return table(adventure(ann, "GET_ADVS 0"))["town"]; }

    std::string ann;
};

TEST_F(TownServerTest, BuildingsAreBoughtRaisedAndDestroyed) {
    const std::string recipes =
        "[\"" + itemToString(craftNewItem(15, 4, 2, 1)) + "\",\"" + itemToString(craftNewItem(15, 7, 7, 1)) + "\"]";
    EXPECT_EQ(town("id1700000000 BUILD 1501|4|7"),
              R"(BUILT50|{"PI":[],"i":4,"id":1501,"j":7,"lvl":1,"r":1,"recipes":)" + recipes + "}");
    EXPECT_EQ(town("id1700000001 BUILD 1502|4|7"), "NOK");
    EXPECT_EQ(town("id1700000002 BUILD 1502|5|7"), "NOK");  // 50 diamonds are not enough
    EXPECT_EQ(diamonds(), 50);

    EXPECT_EQ(town("id1700000003 UPGRADE 4|7|"), "UPGRADED20|1|2");
    EXPECT_EQ(town("id1700000004 UPGRADE 4|7|"), "UPGRADE NOK: not enough diamonds");
    db.execute("UPDATE buildings SET rank = 5");
    db.execute("UPDATE accounts SET diamonds = 1000");
    EXPECT_EQ(town("id1700000005 UPGRADE 4|7|"), "UPGRADED640|2|1");
    const Value record = townOfTable().items().at(0);
    EXPECT_EQ(record["r"], 1);
    EXPECT_EQ(record["lvl"], 2);
    // The base recipes come again at the new level's tier.
    EXPECT_EQ(record["recipes"].items().size(), 4u);
    EXPECT_EQ(record["recipes"].items().at(2), itemToString(craftNewItem(15, 4, 2, 2)));
    db.execute("UPDATE buildings SET rank = 5, level = 7");
    EXPECT_EQ(town("id1700000006 UPGRADE 4|7|"), "UPGRADE NOK: highest level");

    EXPECT_EQ(town("id1700000007 DESTROY 4|7"), "DESTROYED");
    EXPECT_EQ(town("id1700000007 DESTROY 4|7"), "DESTROYED");
    EXPECT_TRUE(townOfTable().items().empty());
    EXPECT_EQ(version(), 0);
}

TEST_F(TownServerTest, TheFirstMarketIsAGift) {
    db.execute("UPDATE accounts SET diamonds = 10");
    EXPECT_TRUE(town("id1 BUILD 1503|2|2").starts_with("BUILT10|")) << town("id1 BUILD 1503|2|2");
    EXPECT_EQ(town("id2 BUILD 1503|3|2"), "NOK");
}

TEST_F(TownServerTest, OnlyTheOwnerTouchesItsTown) {
    const std::string bob = account("bob");
    give("100500", craftNewItem(5, 1, 3, 1), "bob");
    town("id1 BUILD 1503|2|2");
    EXPECT_EQ(town("id2 SELL 100500#1;|0|block_2_2"), "LT_NOK_SELL");
    EXPECT_TRUE(item("100500"));
    EXPECT_EQ(town("id3 DESTROY 2|2", bob), "DESTROYED");
    EXPECT_EQ(townOfTable().items().size(), 1u);
    EXPECT_EQ(town("id4 BUILD 1503|2|2", "ann|forged"), "RELOG");
    EXPECT_EQ(post("/game/town/", "B " + ann + " BUILD").status, ServerReply::kBadRequest);
}

TEST_F(TownServerTest, ASaleRepeatedAfterALostAnswerCountsOnce) {
    town("id1 BUILD 1503|2|2");
    const Item pants = craftNewItem(5, 1, 3, 2);
    give("100500", pants);
    give("100501", pants);
    Item sold = pants;
    sold.uid = "100500";
    const auto price = static_cast<std::int64_t>(getTotalItemValue(sold));
    ASSERT_GT(price, 0);
    const std::string expected = fmt::format("SOLD_ITEMS{}|{}", 150 + price, price);
    EXPECT_EQ(town("id1700000100 SELL 100500#1;0#3;|0|block_2_2"), expected);
    EXPECT_EQ(town("id1700000100 SELL 100500#1;0#3;|0|block_2_2"), expected);
    EXPECT_EQ(diamonds(), 150 + price);
    EXPECT_FALSE(item("100500"));
    EXPECT_EQ(version(), 1);
    // An item sold already, or one more than there is, refuses the whole sale.
    EXPECT_EQ(town("id1700000101 SELL 100501#1;100500#1;|1|block_2_2"), "LT_NOK_SELL");
    EXPECT_EQ(town("id1700000102 SELL 100501#2;|1|block_2_2"), "LT_NOK_SELL");
    EXPECT_TRUE(item("100501"));
    // Only a market sells.
    db.execute("UPDATE accounts SET diamonds = 500");
    town("id1 BUILD 1508|3|3");
    EXPECT_EQ(town("id1700000103 SELL 100501#1;|1|block_3_3"), "LT_NOK_SELL");
    EXPECT_EQ(version(), 1);
}

TEST_F(TownServerTest, DisenchantingGivesMaterialsAndChargesTheInstantPrice) {
    town("id1 BUILD 1508|3|3");
    const std::string pants = give("100500", craftNewItem(5, 1, 3, 2));
    const auto price = static_cast<std::int64_t>(roundHalfUp(2 * getTotalItemValue(*stringToItem(pants))));
    ASSERT_GT(price, 1);
    db.execute("UPDATE accounts SET diamonds = ?", {price - 1});
    // The game's own figure does not lower the price.
    EXPECT_EQ(town("id1700000201 DIS INST#1;100500#1;|0|block_3_3"), "DIA_NOK_DIS");
    EXPECT_TRUE(item("100500"));
    db.execute("UPDATE accounts SET diamonds = ?", {price + 30});
    const std::string made = town("id1700000202 DIS INST#1;100500#1;|0|block_3_3");
    ASSERT_TRUE(made.starts_with("CRAFTED[")) << made;
    const Value list = parseJson(made.substr(7)).value();
    ASSERT_EQ(list.items().size(), 2u);
    const Item crystals = *stringToItem(list.items()[0].toText());
    EXPECT_EQ(crystals.typeID, 14);
    EXPECT_EQ(crystals.count, 2);
    EXPECT_EQ(crystals.alloyID, 2);
    EXPECT_TRUE(item(*crystals.uid));
    EXPECT_FALSE(item("100500"));
    EXPECT_EQ(diamonds(), 30);
    EXPECT_EQ(version(), 1);
}

// The weaponsmith's first recipe makes common weapons of tier 1, each from 3 common crystals and 12 bars; its second
// makes Enhanced Arrows from 10 bars.
const Item kBars = craftNewItem(14, 2, 7, 1);
const Item kCrystals = craftNewItem(14, 1, 2, 1);

Item counted(Item item, int count) {
    item.count = count;
    return item;
}

TEST_F(TownServerTest, CraftingTakesTheProcessingSlotsAndThenTheBagForARecipeTheBuildingKnows) {
    town("id1 BUILD 1501|4|7");
    give("100600", counted(kBars, 20));
    give("100601", counted(kBars, 10));
    give("100602", counted(kCrystals, 9));
    const auto arrange = [&](const std::string& slots) {
        db.execute("UPDATE accounts SET arrangement = ?", {R"({"bd4_7":{"PI":[)" + slots + "]}}"});
    };
    // The bars of one weapon lie in two stacks, and each slot names what it takes of one.
    arrange(R"("100600#8","*100601#4","100602#3")");
    const std::string weapon = itemToString(craftNewItem(11, 1, 2, 1));
    // The next adventure fetch shows what the slots hold as item strings.
    Item slot = counted(kBars, 8);
    slot.uid = "100600";
    EXPECT_EQ(townOfTable().items().at(0)["PI"].items().at(0), itemToString(slot));

    // Anything else than what a known recipe makes from its own materials is refused, and nothing is taken.
    const Item cloth = craftNewItem(14, 3, 7, 1);
    give("100603", counted(cloth, 5));
    struct Case {
        std::string product, slots, reply;
    };
    const auto pants = itemToString(craftNewItem(5, 1, 2, 1));
    const auto rareWeapon = itemToString(craftNewItem(11, 1, 3, 1));
    int request = 1700000200;
    for (const Case& refused : {
             Case{pants + "#1", R"("100600#12","100602#3")", "CRAFT_NOK"},       // no recipe of the smith's
             Case{rareWeapon + "#1", R"("100600#12","100602#3")", "CRAFT_NOK"},  // a recipe it has not learnt
             Case{weapon + "#1", R"("100600#11","100602#3")", "CRAFT_NOK"},      // a bar short
             Case{weapon + "#1", R"("100600#12","100602#3","100603#1")", "CRAFT_NOK"},
             Case{weapon + "#2", R"("100600#6","100602#3")", "CRAFT_NOK"},       // the bars of one for two
             Case{weapon + "#1", R"("100600#30","100602#3")", "CRAFT_NO_MATS"},  // more than the stack holds
             Case{"nonsense#1", R"("100600#12","100602#3")", "CRAFT_NOK"},
         }) {
        arrange(refused.slots);
        EXPECT_EQ(town(fmt::format("id{} CRAFT {}|0|block_4_7", ++request, refused.product)), refused.reply)
            << refused.product << " from " << refused.slots;
    }
    EXPECT_EQ(stringToItem(*item("100600"))->count, 20);
    EXPECT_EQ(stringToItem(*item("100602"))->count, 9);

    // Two weapons by mass production: the second took its materials from the bag afresh, stack by stack in the bag's
    // order, and here its bars begin with a stack that no processing slot named.
    give("100604", counted(kBars, 10));
    db.execute("UPDATE accounts SET arrangement = ?",
               {R"({"bd4_7":{"PI":["100600#8","*100601#4","100602#3"]},)"
                R"("bagbox":["","100604#10","100600#12","*100601#6","100602#6"]})"});
    const std::string made = town("id1700000300 CRAFT " + weapon + "#2|0|block_4_7");
    ASSERT_TRUE(made.starts_with("CRAFTED[")) << made;
    EXPECT_EQ(parseJson(made.substr(7))->items().size(), 2u);
    EXPECT_FALSE(item("100604"));
    EXPECT_EQ(stringToItem(*item("100600"))->count, 10);
    EXPECT_EQ(stringToItem(*item("100601"))->count, 6);
    EXPECT_EQ(stringToItem(*item("100602"))->count, 3);
    arrange(R"("100600#10","100601#2","100602#3")");
    EXPECT_EQ(town("id1700000301 CRAFT " + weapon + "#2|1|block_4_7"), "CRAFT_NO_MATS") << "no bag for the second";
    EXPECT_EQ(stringToItem(*item("100600"))->count, 10);
    EXPECT_EQ(version(), 1);
}

// The game names the product, but the server makes it: stats, levels or a void effect that the game's text claims
// are not the recipe's, and a fusion gives the fused items' own kind one rarity up.
TEST_F(TownServerTest, TheServerMakesTheProductWhateverTheGameSaysOfIt) {
    db.execute("UPDATE accounts SET diamonds = 1000");
    town("id1 BUILD 1501|4|7");
    town("id2 BUILD 1505|5|7");
    give("100600", counted(kBars, 12));
    give("100602", counted(kCrystals, 8));
    db.execute("UPDATE accounts SET arrangement = ?",
               {R"({"bd4_7":{"PI":["100600#12","100602#3"]},"bd5_7":{"PI":["100602#5"]}})"});
    const auto product = [](const std::string& reply) {
        const auto list = parseJson(reply.substr(std::string_view("CRAFTED").size()));
        EXPECT_TRUE(list && list->items().size() == 1) << reply;
        Item made = stringToItem(list->items().at(0).toText()).value();
        EXPECT_TRUE(made.uid);
        made.uid.reset();
        made.count.reset();
        return made;
    };

    Item boasted = craftNewItem(11, 1, 2, 1);
    boasted.upgradeLvl = 9;
    boasted.itemLvl = 60;
    boasted.voidItemID = 1;
    boasted.stats.front() = 999;
    EXPECT_EQ(itemToString(product(town("id1700000300 CRAFT " + itemToString(boasted) + "#1|0|block_4_7"))),
              itemToString(craftNewItem(11, 1, 2, 1)));

    Item fused = stringToItem(*item("100602")).value();
    fused.stats.front() = 999;
    fused.rarityID = 3;
    Item expected = stringToItem(*item("100602")).value();
    expected.rarityID = 3;
    expected.uid.reset();
    expected.count.reset();
    EXPECT_EQ(itemToString(product(town("id1700000301 CRAFT " + itemToString(fused) + "#1|1|block_5_7"))),
              itemToString(expected));
}

// Materials are stored as one stack of their kind: a fusion takes its pieces from the stack that the processing slot
// names, and what it makes joins the stack of the product's kind.
TEST_F(TownServerTest, AFusedMaterialJoinsTheStackOfItsKind) {
    town("id1 BUILD 1505|5|7");
    give("_M020", counted(kCrystals, 8));
    Item better = kCrystals;
    better.rarityID = 3;
    give("_M030", counted(better, 4));
    db.execute("UPDATE accounts SET arrangement = ?", {R"({"bd5_7":{"PI":["*_M020#5"]}})"});

    const std::string made = town("id1700000400 CRAFT " + itemToString(better) + "#1|1|block_5_7");
    ASSERT_TRUE(made.starts_with("CRAFTED[")) << made;
    const Item product = stringToItem(parseJson(made.substr(7)).value()[0].toText()).value();
    EXPECT_EQ(product.uid, "_M030");
    EXPECT_EQ(product.count, 1) << "the reply names what was made, not the whole stack";
    EXPECT_EQ(stringToItem(*item("_M030"))->count, 5);
    EXPECT_EQ(stringToItem(*item("_M020"))->count, 3);
    EXPECT_EQ(db.queryOne("SELECT COUNT(*) FROM items")->integer(0), 2) << "no row of its own for the product";
}

// A healing potion of the alchemist heals as much as one of its alloy that dropped, and a mana potion restores as much
// mana: the game names only the product's kind, and the server gives it what that kind does.
TEST_F(TownServerTest, ACraftedPotionDoesWhatAPotionOfItsKindDoes) {
    town("id1 BUILD 1505|4|7");
    give("100600", counted(kCrystals, 2));
    int request = 1700000300;
    for (const auto& [subtype, stat, amount] : {std::tuple{1, "Life", 80.0}, std::tuple{2, "Mana", 40.0}}) {
        // A booked craft empties the processing slots, so each names its crystal anew.
        db.execute(R"(UPDATE accounts SET arrangement = '{"bd4_7":{"PI":["100600#1"]}}')");
        const std::string made =
            town(fmt::format("id{} CRAFT {}#1|0|block_4_7", ++request, itemToString(craftNewItem(12, subtype, 7, 1))));
        ASSERT_TRUE(made.starts_with("CRAFTED[")) << made;
        const Item potion = *stringToItem(parseJson(made.substr(7))->items().at(0).toText());
        const auto& stats = allItemStats();
        const auto row = std::ranges::find(stats, std::string_view(stat), &ItemStatRow::name);
        ASSERT_NE(row, stats.end());
        EXPECT_EQ(potion.stats.at(static_cast<size_t>(std::distance(stats.begin(), row))), amount) << stat;
    }
}

// A game killed before it heard of its craft's answer sends the craft's result again: should a new craft have started
// meanwhile, that old result takes none of its materials and leaves its work where it is.
TEST_F(TownServerTest, AnOldCraftResultLeavesACraftStartedSinceAlone) {
    town("id1 BUILD 1501|4|7");
    give("100600", counted(kBars, 30));
    const std::string product = itemToString(craftNewItem(12, 4, 7, 1));  // Enhanced Arrows
    const auto arrange = [&](std::string_view start) {
        db.execute("UPDATE accounts SET arrangement = ?",
                   {fmt::format(R"({{"bd4_7":{{"PI":["100600#10"],"ITBP":"{}","PST":"{}"}}}})", product, start)});
    };
    const auto work = [&] {
        return parseJson(db.queryOne("SELECT arrangement FROM accounts WHERE name = 'ann'")->text(0)).value()["bd4_7"];
    };
    // Work begun within the second of the settlement is the result's own: the next item of a mass production.
    arrange("1700000300.7");
    ASSERT_TRUE(town("id1700000300 CRAFT " + product + "#1|0|block_4_7").starts_with("CRAFTED["));
    EXPECT_EQ(stringToItem(*item("100600"))->count, 20);

    arrange("1700000401.5");
    const Value started = work();
    EXPECT_EQ(town("id1700000400 CRAFT " + product + "#1|1|block_4_7"), "CRAFT_NO_MATS");
    EXPECT_EQ(stringToItem(*item("100600"))->count, 20) << "the new craft's bars are its own";
    EXPECT_EQ(work(), started) << "the new craft goes on";
    EXPECT_TRUE(town("id1700000500 CRAFT " + product + "#1|1|block_4_7").starts_with("CRAFTED["));
    EXPECT_EQ(stringToItem(*item("100600"))->count, 10);
}

// A game killed after its craft was booked, before it sent its next arrangement, finds the smith's work in the town
// that the server gives back; with the materials still named there it would settle the same craft once more.
TEST_F(TownServerTest, BookedWorkLeavesTheProcessingSlotsEmpty) {
    town("id1 BUILD 1501|4|7");
    give("100600", counted(kBars, 30));
    db.execute(R"(UPDATE accounts SET arrangement = '{"bd4_7":{"PI":["100600#10"],"OI":["100600#1"]}}')");
    const std::string product = itemToString(craftNewItem(12, 4, 7, 1));  // Enhanced Arrows
    const std::string made = town("id1700000300 CRAFT " + product + "#1|0|block_4_7");
    ASSERT_TRUE(made.starts_with("CRAFTED[")) << made;
    EXPECT_EQ(townOfTable().items().at(0)["PI"], Value::array());
    EXPECT_EQ(town("id1700000300 CRAFT " + product + "#1|1|block_4_7"), made) << "the same result after a lost answer";
    EXPECT_EQ(town("id1700000500 CRAFT " + product + "#1|1|block_4_7"), "CRAFT_NO_MATS") << "settled anew";
    EXPECT_EQ(stringToItem(*item("100600"))->count, 20);

    // A disenchanting takes out only what it settled: the next item may be in processing already.
    db.execute("UPDATE accounts SET diamonds = 100000");
    ASSERT_TRUE(town("id2 BUILD 1508|3|3").starts_with("BUILT"));
    give("100700", craftNewItem(5, 1, 3, 2));
    give("100701", craftNewItem(5, 1, 3, 2));
    db.execute(R"(UPDATE accounts SET arrangement = '{"bd3_3":{"PI":["*100700","100701"]}}')");
    ASSERT_TRUE(town("id1700000600 DIS 100700#1;|2|block_3_3").starts_with("CRAFTED["));
    EXPECT_EQ(townOfTable().items().at(0)["PI"], Value::array({*item("100701")}));
}

TEST_F(TownServerTest, ARecipeIsLearnedOnceFromTheBag) {
    town("id1 BUILD 1501|4|7");
    give("100700", craftNewItem(15, 4, 3, 1));
    give("100701", craftNewItem(15, 1, 2, 1));  // an armoursmith's
    EXPECT_EQ(town("id2 RECIPE 4|7|100701"), "NOK");
    EXPECT_EQ(town("id3 RECIPE 4|7|100700"), "LEARNED");
    EXPECT_EQ(town("id4 RECIPE 4|7|100700"), "NOK");
    EXPECT_FALSE(item("100700"));
    EXPECT_EQ(townOfTable().items().at(0)["recipes"].items().size(), 3u);
    EXPECT_EQ(version(), 1);
}

TEST_F(TownServerTest, TheTradingPostHandsOverTheAccountsOwnItemsAndChargesOnlyAnInstantClaim) {
    town("id1 BUILD 1504|2|2");
    const std::string axe = give("100800", craftNewItem(5, 1, 3, 1));
    const auto price = static_cast<std::int64_t>(roundHalfUp(2 * getTotalItemValue(*stringToItem(axe))));
    db.execute("UPDATE accounts SET diamonds = ?", {price - 1});
    const std::int64_t before = version();

    EXPECT_EQ(town("id1700000400 CLAIM INST#1;100800#1;|0|block_2_2"), "DIA_NOK_DIS");
    EXPECT_EQ(town("id1700000401 CLAIM 100999#1;|0|block_2_2"), "LT_NOK_DIS") << "not the account's";
    EXPECT_EQ(town("id1700000402 CLAIM 100800#1;|0|block_1_1"), "LT_NOK_DIS") << "no trading post there";
    EXPECT_EQ(version(), before);

    // A claim that waited out its time is free; an instant one pays the server's price. Neither makes an item.
    EXPECT_EQ(town("id1700000403 CLAIM 100800#1;|0|block_2_2"), "CRAFTED[\"" + axe + "\"]");
    EXPECT_EQ(diamonds(), price - 1);
    db.execute("UPDATE accounts SET diamonds = ?", {price + 5});
    EXPECT_EQ(town("id1700000404 CLAIM INST#1;100800#1;|0|block_2_2"), "CRAFTED[\"" + axe + "\"]");
    EXPECT_EQ(diamonds(), 5);
    EXPECT_EQ(item("100800"), axe);
    EXPECT_EQ(db.queryOne("SELECT COUNT(*) FROM items")->integer(0), 1);
    EXPECT_EQ(version(), before + 2);

    // The same claim asked for again after a lost answer, now with the version that an upload meanwhile brought,
    // is answered as before and pays nothing more.
    db.execute("UPDATE accounts SET diamonds = ?", {price + 5});
    EXPECT_EQ(town("id1700000404 CLAIM INST#1;100800#1;|7|block_2_2"), "CRAFTED[\"" + axe + "\"]");
    EXPECT_EQ(diamonds(), price + 5);
    EXPECT_EQ(version(), before + 2);
}

}  // namespace
}  // namespace drunvald::standin
