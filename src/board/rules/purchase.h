#pragma once

#include "board/grid/element_row.h"

namespace drunvald {

/// What the player pays for a row: metal in a battle, diamonds in the town.
struct ElementPrice {
    double metal = 0;
    double diamonds = 0;
    bool gift = false;  ///< The market that the tutorial gives away.

    /// A row without a price is not for sale.
    bool affordable(double metalScraps, double diamondBalance) const;
};

/// `marketOnOffer` holds while the town's tutorial waits for the market to be built.
ElementPrice priceOf(const ElementRow& item, double costMultiplier, bool marketOnOffer = false);
/// In milliseconds. `constructionSpeed` is a bonus in percent: 100 halves the time.
double buildTimeOf(const ElementRow& item, double constructionSpeed, double speedMode);
/// The metal that a sale brings back.
double refundFor(double accumulatedCosts, double refundMultiplier);

}  // namespace drunvald
