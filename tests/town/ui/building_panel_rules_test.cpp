/*
 * Checks the rules behind the building panel without a panel: they work directly on the town box
 * and the bag tabs and return a figure or a flag. Items are stored as text under keys made from
 * the cell, a slot name and a number from 1 up, and the helpers here turn them into items and
 * back. Moves towards the bag must lose nothing: what finds no room stays in its building slot and
 * is counted in the result. When the fusion row is evened out, false means that it was left as it
 * was.
 */
#include "town/ui/building_panel_rules.h"

#include "board/grid/element_ids.h"
#include "items/item_string.h"
#include "tests/town/town_fixture.h"

namespace drunvald {
namespace {

/// More slots than the first tab's overflow reaches past, even after a few failed tries have lengthened it.
constexpr int kBeyondOverflowReach = 1200;
// Base slots of tab 1, and so also the range searched when the units in the bag are counted.
constexpr int kFirstTabSpace = 20;

/// Items of one kind are told apart by their UIDs, and an item without one is worth nothing.
std::string nextUid() {
    static int serial = 0;
    return "u" + std::to_string(++serial);
}

// Type 5 is a weapon. The fresh UID lets a test recognise the very same sword later.
Item sword(int rarity = 2) {
    Item item = craftNewItem(5, 1, rarity, 1);
    item.uid = nextUid();
    return item;
}

/// Stacks of one material share their UID.
Item crystals(int count) {
    Item item = craftNewItem(14, 1, 2, 1);
    item.uid = "crystals";
    item.count = count;
    return item;
}

struct PanelRulesTest : TownTest {
    // With a single tab nothing can find room elsewhere unless a test adds a second one.
    PanelRulesTest() {
        state.localStorage.bagTab(1).set("bagSpace", kFirstTabSpace);
        state.globalData.bagTabCount = 1;
    }
    void put(std::string_view suffix, int slot, const Item& item) {
        state.townbox.set(fmt::format("block_4_7{}{}", suffix, slot), itemToString(item));
    }
    bool holds(std::string_view suffix, int slot) {
        return town(fmt::format("block_4_7{}{}", suffix, slot)).isString();
    }
    // Empty when the slot holds no text, and also when its text does not give an item.
    std::optional<Item> bagSlot(int tab, int slot) {
        const Value& text = state.localStorage.bagTab(tab)[fmt::format("bS{}", slot)];
        return text.isString() ? stringToItem(text.toText()) : std::nullopt;
    }
    /// Leaves the first tab with one base slot and no room in its overflow either.
    void fillFirstTab() {
        // Lowering bagSpace alone would not fill the tab, since items could still go into the
        // overflow. The filler overwrites bS1 onwards, so what the tab held in these slots is gone
        // afterwards.
        StorageBox& tab = state.localStorage.bagTab(1);
        tab.set("bagSpace", 1);
        const std::string filler = itemToString(sword());
        for (int slot = 1; slot <= kBeyondOverflowReach; ++slot)
            tab.addToBoxNoSaving(fmt::format("bS{}", slot), filler);
    }
};

// Seconds are cut and not rounded, so 59.7 reads 0:59. 3725 is 1 hour, 2 minutes and 5 seconds,
// and the minutes get a leading zero once there is an hour. NaN compares false with every number,
// so a plain test for less than zero would let it through.
TEST(BuildingPanelRules, RemainingTimeIsNeverNegative) {
    const std::vector<std::pair<double, std::string>> cases = {
        {3725, "1:02:05"}, {65, "1:05"}, {59.7, "0:59"},  {3600, "1:00:00"},
        {0, "0:00"},       {-1, "0:00"}, {-3725, "0:00"}, {std::nan(""), "0:00"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(remainingTimeText(seconds), text) << seconds;
}

TEST(BuildingPanelRules, KindsAndUpgradeLabels) {
    EXPECT_EQ(buildingKind(*findItemByID(kWeaponsmithId)), BuildingKind::Crafting);
    EXPECT_EQ(buildingKind(*findItemByID(kMarketId)), BuildingKind::Selling);
    EXPECT_EQ(buildingKind(*findItemByID(kTradingPostId)), BuildingKind::Trading);
    EXPECT_EQ(buildingKind(*findItemByID(kAlchemistId)), BuildingKind::Fusion);
    EXPECT_EQ(buildingKind(*findItemByID(kDisenchanterId)), BuildingKind::Disenchanting);
    // Rank 5 is the last rank, so the upgrade after it raises the level.
    EXPECT_EQ(upgradeLabelKey(5), "Upgrade Level");
    EXPECT_EQ(upgradeLabelKey(4), "Upgrade Rank");
}

// The highest tier equals the level. The highest rarity is rank + 1, as in the market's 2 at rank
// 1 and 6 at rank 5; the disenchanter follows this at rank 2 with 3 but goes up to 8 at rank 5. It
// also takes nothing below rarity 2.
TEST_F(PanelRulesTest, InputLimitsFollowRankLevelAndDisenchanting) {
    struct Case {
        ElementId id;
        int rank, lvl, minRarity, maxRarity, maxTier;
    };
    for (const Case& c : {Case{kDisenchanterId, 2, 1, 2, 3, 1}, Case{kDisenchanterId, 5, 3, 2, 8, 3},
                          Case{kMarketId, 1, 1, 1, 2, 1}, Case{kMarketId, 5, 4, 1, 6, 4}}) {
        const InputSlotLimits limits = inputSlotLimits(building(c.id, c.rank, c.lvl));
        EXPECT_EQ(limits.minRarity, c.minRarity) << c.id << " rank " << c.rank;
        EXPECT_EQ(limits.maxRarity, c.maxRarity) << c.id << " rank " << c.rank;
        EXPECT_EQ(limits.maxTier, c.maxTier) << c.id << " rank " << c.rank;
    }
}

// Output slot 2 is empty, and the move has to step over that gap to reach slot 3. The test has not
// touched the lock setting before the first move, which locks; the explicit false further down
// turns it off.
TEST_F(PanelRulesTest, ProductsGoIntoTheBagAndTheOutputCloses) {
    const TownBuilding smith = building(kWeaponsmithId);
    put("_outputInv", 1, sword());
    put("_outputInv", 3, crystals(4));
    EXPECT_EQ(moveOutputsToBag(state, smith), 0);
    for (int slot : {1, 2, 3}) EXPECT_FALSE(holds("_outputInv", slot)) << slot;
    ASSERT_TRUE(bagSlot(1, 1) && bagSlot(1, 2));
    EXPECT_EQ(bagSlot(1, 2)->count, 4);
    EXPECT_EQ(bagSlot(1, 2)->locked, 1) << "the lock setting marks everything that comes out of a building";
    EXPECT_EQ(bagSlot(1, 1)->locked, 1) << "a weapon as well as a material";

    state.databox.set("isLockMaterialsOn", false);
    put("_outputInv", 1, sword());
    EXPECT_EQ(moveOutputsToBag(state, smith), 0);
    ASSERT_TRUE(bagSlot(1, 3));
    EXPECT_FALSE(bagSlot(1, 3)->locked.value_or(0)) << "without the setting nothing is locked";
}

// A stack with the same UID in tab 2 wins over the free slots of tab 1, and 3 + 4 gives 7 in bS5.
// The sword then finds bS1 still free, which shows that the crystals took no slot there.
TEST_F(PanelRulesTest, StackingProductsJoinALaterTabFirst) {
    state.globalData.bagTabCount = 2;
    state.localStorage.bagTab(2).set("bagSpace", 20);
    state.localStorage.bagTab(2).set("bS5", itemToString(crystals(3)));
    put("_outputInv", 1, crystals(4));
    put("_outputInv", 2, sword());
    EXPECT_EQ(moveOutputsToBag(state, building(kWeaponsmithId)), 0);
    EXPECT_EQ(bagSlot(2, 5)->count, 7);
    EXPECT_FALSE(bagSlot(1, 2));
    ASSERT_TRUE(bagSlot(1, 1));
    EXPECT_TRUE(isSameKind(*bagSlot(1, 1), sword()));
}

TEST_F(PanelRulesTest, AFullBagKeepsTheProductsWhereTheyAre) {
    fillFirstTab();
    const Item product = sword(3);
    put("_outputInv", 2, product);
    EXPECT_EQ(moveOutputsToBag(state, building(kWeaponsmithId)), 1);
    ASSERT_TRUE(holds("_outputInv", 2)) << "kept in its slot, not lost";
    EXPECT_EQ(stringToItem(town("block_4_7_outputInv2").toText())->uid, product.uid);
}

// The three single crystals share a UID and merge into one stack of 3. Filling the tab afterwards
// overwrites that stack, and the two swords cannot join the filler, so both are counted as left
// behind.
TEST_F(PanelRulesTest, ClearingTheFusionRowKeepsWhatFindsNoRoom) {
    const TownBuilding alchemist = building(kAlchemistId);
    for (int slot = 1; slot <= 3; ++slot) put("_fusionInv", slot, crystals(1));
    EXPECT_EQ(clearFusionSlots(state, alchemist), 0);
    for (int slot = 1; slot <= 3; ++slot) EXPECT_FALSE(holds("_fusionInv", slot)) << slot;
    EXPECT_EQ(bagSlot(1, 1)->count, 3);

    fillFirstTab();
    put("_fusionInv", 1, sword());
    put("_fusionInv", 2, sword());
    EXPECT_EQ(clearFusionSlots(state, alchemist), 2);
    EXPECT_TRUE(holds("_fusionInv", 1));
    EXPECT_TRUE(holds("_fusionInv", 2));
}

// The row has 5 slots and must end with one unit in each. 3 picked and 4 in the bag leave 7 - 5 =
// 2 in the bag; 8 picked send 8 - 5 = 3 back to it.
TEST_F(PanelRulesTest, EvenedFusionRowSpreadsTheStackAndLosesNothing) {
    const TownBuilding alchemist = building(kAlchemistId);
    StorageBox& tab = state.localStorage.bagTab(1);
    const auto rowKey = [](int slot) { return fmt::format("block_4_7_fusionInv{}", slot); };
    // Counts crystals alone, so the fillers and the stack named "other" do not enter the sums. A
    // crystal without a count is one unit.
    const auto counted = [](const std::optional<Item>& item) {
        return item && item->uid == "crystals" ? item->count.value_or(1) : 0;
    };
    struct Counts {
        int filledSlots = 0, inRow = 0, inBag = 0;
    };
    const auto count = [&] {
        Counts counts;
        for (int slot = 1; slot <= kItemsForFusion; ++slot) {
            const Value& stored = town(rowKey(slot));
            const int held = stored.isString() ? counted(stringToItem(stored.toText())) : 0;
            counts.filledSlots += held > 0 ? 1 : 0;
            counts.inRow += held;
        }
        for (int slot = 1; slot <= kFirstTabSpace; ++slot) counts.inBag += counted(bagSlot(1, slot));
        return counts;
    };
    // Resets the row and bS1 only. What a step puts elsewhere in the tab it has to take out
    // itself, as is done with bS2.
    const auto startWith = [&](int picked, int inBag) {
        for (int slot = 1; slot <= kItemsForFusion; ++slot) state.townbox.set(rowKey(slot), Value());
        tab.set("bS1", inBag > 0 ? Value(itemToString(crystals(inBag))) : Value());
        put("_fusionInv", 1, crystals(picked));
    };

    startWith(3, 4);  // topped up from the bag
    EXPECT_TRUE(evenOutFusionSlots(state, alchemist, 1, &tab));
    Counts after = count();
    EXPECT_EQ(after.filledSlots, kItemsForFusion);
    EXPECT_EQ(after.inRow, kItemsForFusion) << "one item a slot";
    EXPECT_EQ(after.inBag, 2);
    // Compares the stored counts themselves, so a unit without a count differs from 1 here,
    // although counted() takes it as 1. Each slot of the row has to hold an item when this runs.
    const auto unitCounts = [&] {
        std::vector<std::optional<int>> counts;
        for (int slot = 1; slot <= kItemsForFusion; ++slot)
            counts.push_back(stringToItem(town(rowKey(slot)).toText())->count);
        return counts;
    };
    const std::vector<std::optional<int>> ones(kItemsForFusion, 1);
    EXPECT_EQ(unitCounts(), ones) << "the picked units and those from the bag each carry the count 1";

    // Topped up from two stacks of their own UIDs, each unit names the stack it came from.
    startWith(2, 1);
    Item other = crystals(5);
    other.uid = "other";
    tab.set("bS2", itemToString(other));
    EXPECT_TRUE(evenOutFusionSlots(state, alchemist, 1, &tab));
    std::vector<std::optional<std::string>> uids;
    for (int slot = 1; slot <= kItemsForFusion; ++slot) uids.push_back(stringToItem(town(rowKey(slot)).toText())->uid);
    // The row takes the 2 picked units, then the 1 in bS1, then 2 of the 5 in bS2, which keeps 3.
    EXPECT_EQ(uids, (std::vector<std::optional<std::string>>{"crystals", "crystals", "crystals", "other", "other"}));
    EXPECT_EQ(unitCounts(), ones);
    EXPECT_EQ(bagSlot(1, 2)->count, 3);
    tab.set("bS2", Value());

    startWith(8, 0);  // the three beyond the row go back to the tab
    EXPECT_TRUE(evenOutFusionSlots(state, alchemist, 1, &tab));
    after = count();
    EXPECT_EQ(after.inRow, kItemsForFusion);
    EXPECT_EQ(after.inBag, 3);

    startWith(8, 0);
    // Filling has to come after startWith, which empties bS1 and would otherwise open the one base
    // slot again.
    fillFirstTab();  // no room for them: the stack stays whole where it was picked
    EXPECT_FALSE(evenOutFusionSlots(state, alchemist, 1, &tab));
    after = count();
    EXPECT_EQ(after.filledSlots, 1);
    EXPECT_EQ(after.inRow, 8);
}

}  // namespace
}  // namespace drunvald
