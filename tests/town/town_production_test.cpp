/*
 * Drives TownProduction through whole working cycles with a clock that the tests move by hand.
 * Materials and start times are written straight into the town box, buildingPerformAction settles
 * what has come due, and the result goes out as one text that is also kept under sCon_string until
 * the server answers. The tests then compare the sent text, the slots and the bag. A
 * TownProduction object stands for one visit to the town, so a fresh one is made where a limit
 * holds once a visit.
 */
#include "town/town_production.h"

#include "board/grid/element_ids.h"
#include "items/item_prices.h"
#include "items/item_string.h"
#include "tests/town/town_fixture.h"

namespace drunvald {
namespace {

/// A common item of tier 1 takes this long at rank 1 of level 1.
constexpr double kCommonTime = 620.4;

// Overwrites the count as well: without a third argument the item ends up with none.
Item withUid(Item item, std::string uid, std::optional<int> count = {}) {
    item.uid = std::move(uid);
    item.count = count;
    return item;
}

Item sword(std::string uid, int tier = 1) {
    return withUid(craftNewItem(5, 1, 2, tier), std::move(uid));
}

Item crystals(int count) {
    Item item = craftNewItem(14, 1, 2, 1);
    // The uid is set anew after crafting, so that stacks made by separate calls are comparable as
    // text with what the code stores.
    updateItemUID(item);
    item.count = count;
    return item;
}

struct ProductionTest : TownTest {
    ProductionTest() {
        state.localStorage.bagTab(1).set("bagSpace", 20);
        // This version number is the 3 between the bars in the expected results.
        state.lookupTable.set("updateID", 3);
    }

    void put(std::string_view suffix, int slot, const Item& item) {
        state.townbox.set(fmt::format("block_4_7{}{}", suffix, slot), itemToString(item));
    }
    void startedAt(double seconds) { state.townbox.set("block_4_7_processingStartTime", seconds); }
    void tick(const TownBuilding& building) { work.buildingPerformAction(building, &host); }
    double start() const { return town("block_4_7_processingStartTime").numberOr(-1); }
    std::string slotText(std::string_view suffix, int slot) const {
        return town(fmt::format("block_4_7{}{}", suffix, slot)).toText();
    }
    void lose() {
        // An error reply has to be polled before it reaches the request, which is then closed but
        // unanswered.
        fake.http.answer(HttpReply{.isError = true});
        fake.system.poll();
    }
    int bagCount(const Item& kind) { return Bag(state, 1).findItemCountInBag(kind); }
    std::string sentResult() const {
        const std::string& body = last().body;
        // Cuts off the session in front, leaving the text from "id" on. If there is no " id", find
        // gives npos, the added 1 wraps to 0 and the whole body is returned, which makes a failed
        // comparison readable.
        return body.substr(body.find(" id") + 1);
    }

    double t0 = fake.wallClock.now;
    // Refers to the state, requests, town and mirror of the base fixture, so these have to outlive
    // it.
    TownProduction work{{.state = state, .requests = requests, .town = town_, .mirror = mirror, .base = {}}};
};

TEST_F(ProductionTest, DisenchanterSettlesEverythingDueInOneMessageAndChainsTheNextStart) {
    const TownBuilding disenchanter = building(kDisenchanterId);
    put("_processingInv", 1, sword("101"));
    // The queue has a gap and its last item sits in the last slot; the second item takes twice as long.
    put("_inputInv", 2, sword("102", 2));
    put("_inputInv", 5, sword("103"));
    startedAt(t0);
    // Item 101 ends at 620.4 and item 102, of tier 2, 1240.8 later at 1861.2. At 1863 both are due
    // and 103 has been in work for 1.8 seconds.
    fake.wallClock.now = t0 + 1863;  // the third item is due at 1861.2
    tick(disenchanter);

    EXPECT_EQ(sentResult(), fmt::format("id{} DIS 101#1;102#1;|3|block_4_7 E", fake.wallClock.now));
    EXPECT_EQ(slotText("_processingInv", 1), itemToString(sword("103")));
    // The next start is the moment the item before it ended and not the present time; otherwise
    // the 1.8 seconds would be lost with each settlement.
    EXPECT_DOUBLE_EQ(start(), t0 + 3 * kCommonTime);
    EXPECT_TRUE(town("block_4_7_inputInv5").isNull());
}

TEST_F(ProductionTest, RemainingTimeStopsAtZeroWhileTheSettlementWaitsForAnOpenRequest) {
    const TownBuilding disenchanter = building(kDisenchanterId);
    put("_processingInv", 1, sword("101"));
    startedAt(t0);
    fake.wallClock.now = t0 + 20;
    tick(disenchanter);
    ASSERT_TRUE(work.progress({4, 7}));
    EXPECT_NEAR(work.progress({4, 7})->remaining, kCommonTime - 20, 1e-9);

    state.townbox.set("block_4_7_sCon_string", "id1 SELL 9#1;");
    // Leaves a request open for the same cell, which holds back the settlement below.
    town_.sendProductionResult(building(kMarketId), &host);  // stays unanswered
    const size_t sent = fake.http.requests.size();
    fake.wallClock.now = t0 + kCommonTime + 30;
    tick(disenchanter);
    EXPECT_EQ(fake.http.requests.size(), sent);
    // The item is 30 seconds overdue, yet the remaining time must not go negative, nor the
    // progress past 1.
    EXPECT_EQ(work.progress({4, 7})->remaining, 0);
    EXPECT_EQ(work.progress({4, 7})->progress, 1);
}

TEST_F(ProductionTest, AClockSetBackStartsTheItemAgainFromNowAndSettlesNothing) {
    const TownBuilding disenchanter = building(kDisenchanterId);
    put("_processingInv", 1, sword("101"));
    // A start one day ahead of the clock would otherwise keep the item waiting for that day plus
    // its own time.
    startedAt(t0 + 86400);
    tick(disenchanter);
    EXPECT_EQ(start(), t0);
    EXPECT_TRUE(fake.http.requests.empty());
    EXPECT_NEAR(work.progress({4, 7})->remaining, kCommonTime, 1e-9);
}

TEST_F(ProductionTest, MassProductionStopsWhereTheOutputsAreFull) {
    struct Case {
        int emptySlots;
        std::optional<int> partialStack;  // of the product, in the last output slot
        int made;
    };
    for (const Case& c : {Case{2, {}, 101}, Case{1, 40, 551}}) {
        // Both boxes are emptied between the cases, which also wipes the bag space. The version
        // has to go back to 3 because the reply at the end of a case raises it.
        state.townbox.returnData() = Value::object();
        state.localStorage.bagTab(1).returnData() = Value::object();
        state.localStorage.bagTab(1).set("bagSpace", 20);
        state.lookupTable.set("updateID", 3);
        const TownBuilding smith = building(kWeaponsmithId);
        Item product = craftNewItem(15, 4, 2, 1);  // stacks to 50
        updateItemUID(product);
        const int taken = 4 - c.emptySlots - (c.partialStack ? 1 : 0);
        // Swords do not stack with the product, so these slots offer no room at all.
        for (int k = 1; k <= taken; ++k) put("_outputInv", k, sword(std::to_string(200 + k)));
        if (c.partialStack) put("_outputInv", 4, withUid(product, *product.uid, *c.partialStack));
        // 600 crystals are more than either case uses, so that the outputs and not the bag end the
        // work.
        for (int k = 1; k <= 6; ++k)
            state.localStorage.bagTab(1).set(fmt::format("bS{}", k), itemToString(crystals(100)));
        // The crystal of the first item is already in processing; the bag pays from the second
        // item on.
        put("_processingInv", 1, crystals(1));
        state.townbox.set("block_4_7_itemTobeProduced1", itemToString(product));
        work.setMassProduction(smith, true);
        startedAt(t0);
        // A year has room for tens of thousands of items, so time is not the limit either. In the
        // first case two empty slots take two stacks of 50, and one more item is made: 101.
        fake.wallClock.now = t0 + 365 * 86400.0;
        tick(smith);

        EXPECT_EQ(sentResult(),
                  fmt::format("id{} CRAFT {}#{}|3|block_4_7 E", fake.wallClock.now, itemToString(product), c.made))
            << c.emptySlots;
        // Each item after the first took its crystal from the bag; the work then ended with nothing taken for more.
        EXPECT_EQ(bagCount(crystals(1)), 600 - (c.made - 1)) << c.emptySlots;
        EXPECT_TRUE(town("block_4_7_processingInv1").isNull());
        EXPECT_TRUE(town("block_4_7_processingStartTime").isNull());
        // Closes the request, as an open one would hold back the settlement of the next case.
        answer("CRAFTED[]");
        fake.wallClock.now = t0;
    }
}

TEST_F(ProductionTest, MassProductionGivesTheMaterialsBackWhenTheBagRunsShortAndKeepsWhatWasMade) {
    const TownBuilding smith = building(kWeaponsmithId);
    state.localStorage.bagTab(1).set("bS1", itemToString(crystals(2)));
    state.localStorage.bagTab(1).set("bS2", itemToString(withUid(craftNewItem(14, 2, 7, 1), "_M071", 1)));
    // Each item needs two crystals and two bars; the bag holds one round of crystals and only one bar.
    put("_processingInv", 1, crystals(2));
    put("_processingInv", 2, withUid(craftNewItem(14, 2, 7, 1), "_M071", 2));
    state.townbox.set("block_4_7_itemTobeProduced1", itemToString(sword("0")));
    work.setMassProduction(smith, true);
    startedAt(t0);
    // Ten items would fit into this time, but the materials last for the first one alone.
    fake.wallClock.now = t0 + 10 * kCommonTime;
    tick(smith);

    EXPECT_NE(sentResult().find(" CRAFT "), std::string::npos);
    EXPECT_NE(sentResult().find("#1|"), std::string::npos);
    // For the second item two crystals are there but just one of two bars. What was already taken
    // has to return, or the crystals would be lost without a product.
    EXPECT_EQ(bagCount(crystals(1)), 2);
    EXPECT_EQ(bagCount(craftNewItem(14, 2, 7, 1)), 1);
}

TEST_F(ProductionTest, FusionNeedsFiveIdenticalItemsAndFreeOutputs) {
    const TownBuilding alchemist = building(kAlchemistId);
    for (int k = 1; k <= 4; ++k) put("_fusionInv", k, crystals(1));
    // Same type and subtype but rarity 3 instead of 2, which is enough to make the five differ.
    put("_fusionInv", 5, withUid(craftNewItem(14, 1, 3, 1), "_M030", 1));
    EXPECT_FALSE(work.startFusion(alchemist, &host));
    put("_fusionInv", 5, crystals(1));
    state.townbox.set("block_4_7_outputInvOverfilled", 1);
    // The five match now, so the refusal comes from the overfilled output. Each failed start adds
    // one message and changes no slot, which lets the same inputs be used again below.
    EXPECT_FALSE(work.startFusion(alchemist, &host));
    EXPECT_EQ(screen->shown, (Lines{"Info: 5 identical items are required to start the fusion process!",
                                    "Output inventory is full!"}));

    state.townbox.set("block_4_7_outputInvOverfilled", 0);
    ASSERT_TRUE(work.startFusion(alchemist, &host));
    const std::optional<Item> product = stringToItem(town("block_4_7_itemTobeProduced1").toText());
    ASSERT_TRUE(product);
    // Five items of rarity 2 become one of rarity 3. Its uid equals that of the odd item used
    // above, so the product carries the uid of its new kind.
    EXPECT_EQ(product->rarityID, 3);
    EXPECT_EQ(product->uid, "_M030");
    // The five inputs move on to the processing slots and the fusion slots are emptied, so they
    // cannot be spent twice.
    EXPECT_EQ(slotText("_processingInv", 5), itemToString(crystals(1)));
    EXPECT_TRUE(town("block_4_7_fusionInv1").isNull());
    EXPECT_EQ(start(), t0);
    EXPECT_EQ(mirror.uploads, 1);

    // The alchemist's product settles like a craft.
    fake.wallClock.now = t0 + 1000;
    tick(alchemist);
    EXPECT_EQ(sentResult(), fmt::format("id{} CRAFT {}#1|3|block_4_7 E", t0 + 1000, itemToString(*product)));
}

TEST_F(ProductionTest, CraftStartTakesTheMaterialsOnlyWhenAllAreThere) {
    const TownBuilding smith = building(kWeaponsmithId);
    state.localStorage.bagTab(1).set("bS1", itemToString(crystals(3)));
    const CraftOrder order{
        .product = sword("0"),
        .materials = {{.kind = crystals(1), .count = 2}, {.kind = craftNewItem(14, 2, 7, 1), .count = 1}}};
    // The crystals alone would suffice, but the bar is missing. The bag still holds 3 afterwards,
    // so a failed start leaves no partial payment behind.
    EXPECT_FALSE(work.startCraft(smith, order, &host));
    EXPECT_EQ(screen->shown, (Lines{"Not enough materials!"}));
    EXPECT_EQ(bagCount(crystals(1)), 3);

    const CraftOrder crystalsOnly{.product = sword("0"), .materials = {{.kind = crystals(1), .count = 2}}};
    ASSERT_TRUE(work.startCraft(smith, crystalsOnly, &host));
    EXPECT_EQ(bagCount(crystals(1)), 1);
    // The two crystals come from one stack and share one processing slot with a count of 2.
    EXPECT_EQ(stringToItem(slotText("_processingInv", 1))->count, 2);
    EXPECT_EQ(start(), t0);
    EXPECT_FALSE(work.startCraft(smith, crystalsOnly, &host)) << "busy";
}

// The server knows a material by the UID of its stack, and one kind may lie in several stacks. Each processing slot
// names one stack with what it gave, at the start and again for the next item of a mass production.
TEST_F(ProductionTest, MaterialsFromSeveralStacksTakeOneProcessingSlotForEachStack) {
    const TownBuilding smith = building(kWeaponsmithId);
    const Item bar = craftNewItem(14, 2, 7, 1);
    StorageBox& bag = state.localStorage.bagTab(1);
    // The kind is split over three stacks with different uids, and the crystals lie between them.
    // Taking materials has to go by kind and skip the slot in the middle.
    bag.set("bS1", itemToString(withUid(bar, "301", 4)));
    bag.set("bS2", itemToString(crystals(5)));
    bag.set("bS3", itemToString(withUid(bar, "302", 5)));
    bag.set("bS4", itemToString(withUid(bar, "303", 20)));
    const auto slots = [&] {
        Lines texts;
        for (int k = 1; k <= 4; ++k) texts.push_back(slotText("_processingInv", k));
        return texts;
    };
    const auto bagSlots = [&] {
        Lines texts;
        for (int k = 1; k <= 4; ++k) texts.push_back(bag[fmt::format("bS{}", k)].toText());
        return texts;
    };
    const CraftOrder order{.product = sword("0"),
                           .materials = {{.kind = bar, .count = 6}, {.kind = crystals(1), .count = 2}}};
    ASSERT_TRUE(work.startCraft(smith, order, &host));
    // Six bars are 4 from stack 301, which empties it, and 2 from 302. The processing slots follow
    // the order of the materials in the craft, so the crystals come last although they lie earlier
    // in the bag.
    EXPECT_EQ(slots(), (Lines{itemToString(withUid(bar, "301", 4)), itemToString(withUid(bar, "302", 2)),
                              itemToString(crystals(2)), ""}));
    EXPECT_EQ(bagSlots(), (Lines{"", itemToString(crystals(3)), itemToString(withUid(bar, "302", 3)),
                                 itemToString(withUid(bar, "303", 20))}));

    work.setMassProduction(smith, true);
    // One and a half times the common time: the first item is done and the second is under way.
    fake.wallClock.now = t0 + 1.5 * kCommonTime;
    tick(smith);
    EXPECT_NE(sentResult().find("#1|"), std::string::npos) << sentResult();
    // The next six bars are the 3 left in stack 302 and 3 of the 20 in 303, which keeps 17. The
    // slots name the stacks used this time, not those of the first item.
    EXPECT_EQ(slots(), (Lines{itemToString(withUid(bar, "302", 3)), itemToString(withUid(bar, "303", 3)),
                              itemToString(crystals(2)), ""}));
    EXPECT_EQ(bagSlots(), (Lines{"", itemToString(crystals(1)), "", itemToString(withUid(bar, "303", 17))}));
}

TEST_F(ProductionTest, InstantDisenchantingMovesTheFirstInputInAndPaysOnlyForWhatItSettles) {
    const TownBuilding disenchanter = building(kDisenchanterId);
    // An empty building costs nothing, and the attempt is refused without a request instead of
    // being settled for 0.
    EXPECT_EQ(work.instantPrice(disenchanter), 0);
    EXPECT_FALSE(work.instantDisenchanting(disenchanter, &host));
    EXPECT_EQ(diamonds(), 500);
    EXPECT_TRUE(fake.http.requests.empty());

    // Nothing in processing: the first queued item goes in, and the whole queue is settled in slot order.
    put("_inputInv", 3, sword("103"));
    put("_inputInv", 1, sword("101"));
    put("_inputInv", 2, sword("102"));
    const double price = work.instantPrice(disenchanter);
    // The three swords have equal value, so 6 values are 2 for each sword, rounded once for the
    // whole sum.
    EXPECT_EQ(price, roundHalfUp(6 * getTotalItemValue(sword("101"))));
    ASSERT_GT(price, 0);
    ASSERT_TRUE(work.instantDisenchanting(disenchanter, &host));
    EXPECT_EQ(diamonds(), 500 - price);
    // The result carries the price after INST, in front of the settled items.
    EXPECT_EQ(sentResult(), fmt::format("id{} DIS INST#{};101#1;102#1;103#1;|3|block_4_7 E", t0, price));
    EXPECT_TRUE(town("block_4_7_processingInv1").isNull());

    // While that result waits for its answer, a second one would put it out of reach.
    put("_inputInv", 1, sword("104"));
    EXPECT_FALSE(work.instantDisenchanting(disenchanter, &host));
    EXPECT_EQ(diamonds(), 500 - price);

    // Too few diamonds pay for nothing.
    answer("CRAFTED[]");
    // One diamond short of the price. The sword must still be in its input slot afterwards, so the
    // price is checked before the item has moved for good.
    state.localStorage.bagTab(1).set("diamonds", work.instantPrice(disenchanter) - 1);
    EXPECT_FALSE(work.instantDisenchanting(disenchanter, &host));
    EXPECT_EQ(slotText("_inputInv", 1), itemToString(sword("104")));
}

TEST_F(ProductionTest, HeldProcessingItemsGoBackToTheBagEvenWhenItIsFull) {
    const TownBuilding disenchanter = building(kDisenchanterId);
    state.localStorage.bagTab(1).set("bagSpace", 1);
    put("_processingInv", 1, sword("101"));
    put("_processingInv", 2, sword("102"));
    // No start time was set, so these items are held but not being worked on; the visit returns
    // them instead of settling them.
    tick(disenchanter);
    EXPECT_EQ(state.localStorage.bagTab(1)["bS1"], itemToString(sword("101")));
    EXPECT_TRUE(town("block_4_7_processingInv1").isNull());
    // The second one overflows the bag, as any item brought into it does.
    EXPECT_TRUE(town("block_4_7_processingInv2").isNull());
    EXPECT_EQ(state.localStorage.bagTab(1)["overfilledBagSpace"].intOr(0), 1);
}

TEST_F(ProductionTest, TradingPostIsRefilledOnceAVisitFromTheLowestStoredDrops) {
    const TownBuilding post = building(kTradingPostId);
    put("_inputInv", 1, sword("900"));
    // The higher number is stored first, to show that the order follows the number in the key and
    // not the order of writing.
    state.databox.set("saveDrops7", itemToString(sword("107")));
    state.databox.set("saveDrops3", itemToString(sword("103")));
    tick(post);
    // The refill replaces the old sword 900, and the drops fill the slots from 1 on without the
    // gaps in their numbers. Used drops are removed from the box, or the next refill would bring
    // them again.
    EXPECT_EQ(slotText("_inputInv", 1), itemToString(sword("103")));
    EXPECT_EQ(slotText("_inputInv", 2), itemToString(sword("107")));
    EXPECT_TRUE(town("block_4_7_inputInv3").isNull());
    EXPECT_TRUE(state.databox["saveDrops3"].isNull());

    state.databox.set("saveDrops1", itemToString(sword("101")));
    tick(post);
    // The same object has already refilled once, so the newly stored drop 101 has to wait.
    EXPECT_EQ(slotText("_inputInv", 1), itemToString(sword("103")));

    // With nothing stored, a due refill still empties the slots.
    TownProduction nextVisit{{.state = state, .requests = requests, .town = town_, .mirror = mirror, .base = {}}};
    state.databox.set("saveDrops1", Value());
    nextVisit.buildingPerformAction(post, &host);
    EXPECT_TRUE(town("block_4_7_inputInv1").isNull());
    state.databox.set("refreshTradingInputs", false);
}

TEST_F(ProductionTest, AnUnansweredResultIsAskedForAgainOnceBeforeAnythingNewIsSettled) {
    const TownBuilding disenchanter = building(kDisenchanterId);
    put("_processingInv", 1, sword("101"));
    put("_inputInv", 1, sword("102"));
    startedAt(t0);
    // Just past 620.4, so 101 is done and 102 has begun.
    fake.wallClock.now = t0 + 621;
    tick(disenchanter);
    const std::string first = last().body;
    lose();

    // Item 102 came due at 1240.8, but the old result goes first. It is repeated word for word,
    // with its old id and without 102.
    fake.wallClock.now = t0 + 1241;
    tick(disenchanter);
    EXPECT_EQ(last().body, first);
    lose();
    const size_t sent = fake.http.requests.size();
    tick(disenchanter);
    // The one repeat of this visit is used up. Without the limit, a lost connection would cause a
    // new request on every tick.
    EXPECT_EQ(fake.http.requests.size(), sent);

    // Once answered, the next item is settled.
    TownProduction nextVisit{{.state = state, .requests = requests, .town = town_, .mirror = mirror, .base = {}}};
    nextVisit.buildingPerformAction(disenchanter, &host);
    answer("CRAFTED[]");
    nextVisit.buildingPerformAction(disenchanter, &host);
    // The answer raised the version that the next result carries.
    EXPECT_EQ(sentResult(), fmt::format("id{} DIS 102#1;|4|block_4_7 E", fake.wallClock.now));
}

TEST_F(ProductionTest, TheLastResultOfAnIdleBuildingIsAskedForAgainWhenItsAnswerIsLost) {
    const TownBuilding disenchanter = building(kDisenchanterId);
    put("_processingInv", 1, sword("101"));
    startedAt(t0);
    fake.wallClock.now = t0 + 621;
    tick(disenchanter);
    const std::string first = last().body;
    // Precondition of the test: with no item left, the unanswered text is the sole reason to send
    // something.
    ASSERT_TRUE(town("block_4_7_processingInv1").isNull()) << "nothing is left to work on";
    tick(disenchanter);
    EXPECT_EQ(fake.http.requests.size(), 1U) << "not while the first is still open";
    lose();

    // The building is idle, yet its settled item must still reach the server.
    tick(disenchanter);
    EXPECT_EQ(fake.http.requests.size(), 2U);
    EXPECT_EQ(last().body, first);
    lose();
    tick(disenchanter);
    EXPECT_EQ(fake.http.requests.size(), 2U) << "once in a visit";

    TownProduction nextVisit{{.state = state, .requests = requests, .town = town_, .mirror = mirror, .base = {}}};
    nextVisit.buildingPerformAction(disenchanter, &host);
    // The repeat reads the text from the town box, so it survives the change to a new object.
    EXPECT_EQ(last().body, first);
    answer("CRAFTED[]");
    // The answer removes the stored text, which ends the repeats: the count stays at 3 in the tick
    // that follows.
    EXPECT_TRUE(town("block_4_7_sCon_string").isNull());
    nextVisit.buildingPerformAction(disenchanter, &host);
    EXPECT_EQ(fake.http.requests.size(), 3U);
}

}  // namespace
}  // namespace drunvald
