#include "items/item.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/numbers.h"

namespace drunvald {

double getItemBaseValue(const Item& item) {
    if (item.forcedValue) return *item.forcedValue;
    // Worked in whole millionths: in doubles, a Mythic Iron item falls just short of its half and rounds down.
    constexpr int64_t kMillion = 1'000'000;
    constexpr int64_t kThousandthsPerAlloyValue = 95;
    const int64_t tier = item.alloy().value * kThousandthsPerAlloyValue;
    return roundHalfUp(static_cast<double>(item.rarity().value * (kMillion + tier * tier)) / kMillion);
}

int levelRestriction(const Item& item) {
    constexpr double kShareOfAlloyLevel = 0.8;
    return roundToInt(kShareOfAlloyLevel * item.alloy().minLvl);
}

bool itemFitsGuardian(const Item& item, GuardianPath path, std::optional<int> level) {
    if (level && *level < levelRestriction(item)) return false;
    const ItemSubTypeRow* subType = item.subType();
    return !subType || subType->classes.empty() || std::ranges::count(subType->classes, path) > 0;
}

}  // namespace drunvald
