/*
 * Turns the server's balance figures into tables by level and reads single factors back out. Each
 * update replaces the difficulty and armour tables whole, but writes the damage reduction map only
 * from its start level on. The first two lookups share one clamping helper, while the third finds
 * nothing for a level without an entry.
 */
#include "combat/rules/server_multipliers.h"

#include <algorithm>
#include <cmath>

#include "engine/core/numbers.h"

namespace drunvald {
namespace {

/// A damage factor at or above this changes nothing worth the name.
constexpr double kNoReduction = 0.99;

double nearestEntry(const std::vector<double>& table, int index, double missing) {
    if (table.empty()) return missing;
    return table[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(table.size()) - 1))];
}

}  // namespace

void ServerMultipliers::update(const BalanceParameters& p) {
    const double dM1 = p.dM1.value_or(0.3), dM2 = p.dM2.value_or(0.001), dM3 = p.dM3.value_or(3);
    difMultis.assign(kLastLevel + 1, 1);
    // With the defaults, index 11 gives 1 + 0.3 * 10 + 0.001 * 1331 = 5.331.
    for (int i = 1; i <= kLastLevel; ++i) difMultis[i] = 1 + dM1 * (i - 1) + dM2 * std::pow(i, dM3);

    const double aM1 = p.aM1.value_or(1.3), aM2 = p.aM2.value_or(5);
    armMultis.assign(kLastLevel + 1, 0);
    for (int i = 0; i <= kLastLevel; ++i) armMultis[i] = roundHalfUp(std::pow(i + 1, aM1 + 0.35) * aM2);

    const double DRM = p.DRM.value_or(1);
    const int start = toInt(p.sDRM.value_or(130));
    // The exponent grows by 1 every ten levels: with DRM 0.9 and start 130, level 130 gets 0.9 and
    // level 140 gets 0.81. The default DRM of 1 writes factors of 1, which damageRedMulti reports
    // as none.
    for (int i = std::max(start, 0); i <= kLastLevel; ++i) dRMultis[i] = std::pow(DRM, (i - start) * 0.1 + 1);

    monsterDamageExp = p.mDE.value_or(0.65);
    monsterLifeExp = p.mLE.value_or(0.9) + 0.2;
}

double ServerMultipliers::difMulti(int index) const {
    return nearestEntry(difMultis, index, 1);
}

double ServerMultipliers::armMulti(int index) const {
    return nearestEntry(armMultis, index, 0);
}

std::optional<double> ServerMultipliers::damageRedMulti(int level) const {
    const auto found = dRMultis.find(std::min(level, kLastLevel));
    if (found == dRMultis.end() || found->second >= kNoReduction) return std::nullopt;
    return found->second;
}

}  // namespace drunvald
