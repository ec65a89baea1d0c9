/*
 * Checks what an element costs in metal or diamonds, how long it takes to build and what it gives
 * back, all through free functions on rows of the element table.
 */
#include "board/rules/purchase.h"

#include <gtest/gtest.h>

namespace drunvald {
namespace {

TEST(Purchase, MetalIsRoundedBeforeItIsComparedAndNothingIsFree) {
    const ElementRow& tower = *findItemByID(1001);
    const double listed = findCostByID(tower.costID)->metalScraps.value();
    const ElementPrice price = priceOf(tower, 2);
    EXPECT_TRUE(price.affordable(2 * listed - 0.5, 0));
    EXPECT_FALSE(price.affordable(2 * listed - 0.6, 1e6));
    EXPECT_FALSE(priceOf(*findItemByID(kDarknessId), 1).affordable(1e6, 1e6));
}

TEST(Purchase, TheTutorialGivesAwayOnlyTheMarket) {
    EXPECT_TRUE(priceOf(*findItemByID(kMarketId), 1, true).affordable(0, 0));
    EXPECT_FALSE(priceOf(*findItemByID(kMarketId), 1).affordable(1e6, 0));
    EXPECT_FALSE(priceOf(*findItemByID(kAlchemistId), 1, true).affordable(1e6, 0));
    EXPECT_TRUE(priceOf(*findItemByID(kAlchemistId), 1).affordable(0, 1e6));
}

TEST(Purchase, BuildTimeAndRefund) {
    const ElementRow row = {.costID = 3001, .cTime = 2000};
    EXPECT_DOUBLE_EQ(buildTimeOf(row, 25, 1.25), 1280);
    EXPECT_DOUBLE_EQ(buildTimeOf(row, 25, 0.25), 3200);
    EXPECT_DOUBLE_EQ(buildTimeOf({}, 0, 1), 100);
    EXPECT_EQ(refundFor(35, 0.5), 18);
}

}  // namespace
}  // namespace drunvald
