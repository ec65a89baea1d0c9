#include "board/rules/purchase.h"

#include <algorithm>

#include "engine/core/numbers.h"
#include "engine/time/clock.h"

namespace drunvald {
namespace {

constexpr double kDefaultBuildTime = 100;

}  // namespace

bool ElementPrice::affordable(double metalScraps, double diamondBalance) const {
    return gift || (metal > 0 && metal <= roundHalfUp(metalScraps)) || (diamonds > 0 && diamonds <= diamondBalance);
}

ElementPrice priceOf(const ElementRow& item, double costMultiplier, bool marketOnOffer) {
    const CostRow* cost = findCostByID(item.costID);
    if (!cost) return {};
    if (cost->metalScraps) return {.metal = roundHalfUp(*cost->metalScraps * costMultiplier)};
    if (!cost->diamonds) return {};
    if (marketOnOffer && item.id == kMarketId) return {.gift = true};
    return {.diamonds = roundHalfUp(*cost->diamonds * costMultiplier)};
}

double buildTimeOf(const ElementRow& item, double constructionSpeed, double speedMode) {
    const CostRow* cost = findCostByID(item.costID);
    const double time = item.cTime.value_or(cost && cost->cTime ? *cost->cTime : kDefaultBuildTime);
    return time * 100 / (100 + constructionSpeed) / effectiveGameSpeed(speedMode);
}

double refundFor(double accumulatedCosts, double refundMultiplier) {
    return roundHalfUp(accumulatedCosts * refundMultiplier);
}

}  // namespace drunvald
