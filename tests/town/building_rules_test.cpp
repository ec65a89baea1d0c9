/*
 * Checks the number rules of a building against worked values: inventory sizes, upgrade prices and
 * processing times. Buildings come from at(), which puts them on cell 4,7, so the time test can
 * store its items under the matching block_4_7 keys of a box. Where a rule has no value for a
 * building, sizes and times come back as nullopt and prices as 0.
 */
#include "town/rules/building_rules.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/numbers.h"
#include "frame/state/storage_box.h"
#include "items/item_string.h"
#include "tests/fakes/fake_system.h"

namespace drunvald {
namespace {

TownBuilding at(ElementId id, int rank = 1, int lvl = 1) {
    return {.cell = {4, 7}, .row = findItemByID(id), .rank = rank, .lvl = lvl};
}

TEST(BuildingRules, InventorySizesGrowWithRankAndLevel) {
    const int expected[] = {5, 5, 6, 6, 7};
    for (int rank = 1; rank <= kBuildingMaxRank; ++rank) {
        EXPECT_EQ(getBuildingInputInvSize(at(kMarketId, rank)), expected[rank - 1]) << rank;
    }
    EXPECT_EQ(getBuildingInputInvSize(at(kMarketId, 5, 7)), 25);
    EXPECT_EQ(getBuildingInputInvSize(at(1508, 1, 2)), 8);
    EXPECT_EQ(getBuildingInputInvSize(at(1501)), std::nullopt);

    EXPECT_TRUE(getBuildingOutputInvSize(at(kMarketId))->noSlots);
    EXPECT_EQ(getBuildingOutputInvSize(at(1501))->count, 4);
    EXPECT_EQ(getBuildingOutputInvSize(at(1501, 3, 7))->count, 10);
    EXPECT_EQ(getBuildingOutputInvSize(at(kNpcHallId)), std::nullopt);
}

TEST(BuildingRules, UpgradePriceStepsToTheNextLevelAtRankFive) {
    // The building price is 100 diamonds.
    struct Case {
        int rank, lvl;
        double price;
    };
    // A step costs 0.3 of the price times the rank, times 2.4 for each level already gained: rank
    // 1 of level 2 is 100 * 2.4 * 0.3 = 72. Rank 5 already uses the next level's factor, so at
    // level 1 it costs 100 * 2.4 * 1.5 = 360.
    for (const Case& c : {Case{1, 1, 30}, Case{2, 1, 60}, Case{3, 1, 90}, Case{4, 1, 120}, Case{5, 1, 360},
                          Case{1, 2, 72}, Case{5, 7, roundHalfUp(100 * std::pow(2.4, 7) * 1.5)}}) {
        const TownBuilding building = at(1501, c.rank, c.lvl);
        EXPECT_EQ(getBuildingUpgradeCost(&building), c.price) << c.rank << " " << c.lvl;
    }
    EXPECT_EQ(getBuildingUpgradeCost(nullptr), 0);
    const TownBuilding hall = at(kNpcHallId);
    EXPECT_EQ(getBuildingUpgradeCost(&hall), 0);
}

TEST(BuildingRules, ProcessingTimeFollowsItemAndBuilding) {
    FakeSystem fake;
    StorageBox town(fake.system, "townbox");
    const ProcessingBase base{};
    const auto timeOf = [&](const TownBuilding& building, int rarity, int tier) {
        town.set("block_4_7_processingInv1", itemToString(craftNewItem(5, 1, rarity, tier)));
        // A missing time turns into -1, which fails the comparison instead of reading an empty
        // optional.
        return calculateProcessingTime(building, town, base).value_or(-1);
    };
    // 620.4 is 300 * 2 * 1.1 * 0.94. The lines below change one input at a time: rarity 3
    // multiplies it by 1.1, tier 2 doubles it, and the alchemist takes 0.9 of it.
    EXPECT_NEAR(timeOf(at(1508), 2, 1), 620.4, 1e-9);
    EXPECT_NEAR(timeOf(at(1508), 7, 1), 620.4, 1e-9);
    EXPECT_NEAR(timeOf(at(1508), 3, 1), 682.44, 1e-9);
    EXPECT_NEAR(timeOf(at(1508), 2, 2), 1240.8, 1e-9);
    EXPECT_NEAR(timeOf(at(kAlchemistId), 2, 1), 558.36, 1e-9);
    EXPECT_NEAR(timeOf(at(1508, 5, 7), 2, 1), 75.69, 0.01);
    EXPECT_NEAR(timeOf(at(1504), 2, 1), 30 * 620.4, 1e-6);

    // The product of a craft counts before the processing slots.
    town.set("block_4_7_itemTobeProduced1", itemToString(craftNewItem(5, 1, 2, 2)));
    EXPECT_NEAR(calculateProcessingTime(at(1501), town, base).value_or(-1), 1240.8, 1e-9);
    // Test mode replaces the factor 300 by 1 and keeps the others; the second 2 is the product's
    // tier.
    EXPECT_NEAR(calculateProcessingTime(at(1501), town, {.testMode = true}).value_or(-1), 2 * 2 * 1.1 * 0.94, 1e-9);

    town.deleteBox();
    EXPECT_EQ(calculateProcessingTime(at(1501), town, base), std::nullopt);
}

}  // namespace
}  // namespace drunvald
