#include "board/rules/tower_formulas.h"

#include <cmath>

namespace drunvald {
namespace {

// The curve has three stretches, each starting where the one before ends.
constexpr double kFirstBend = 2;
constexpr double kSecondBend = 10;
constexpr double kAtFirstBend = 1.5874010519681994;
constexpr double kAtSecondBend = 2.6674848750201035;

}  // namespace

double calculateDiminishedTQuality(double quality) {
    if (quality <= kFirstBend) return std::pow(quality, 2.0 / 3);
    if (quality <= kSecondBend) return kAtFirstBend + std::cbrt(quality - kFirstBend + 1) - 1;
    return kAtSecondBend + std::pow(quality - kSecondBend + 1, 0.1) - 1;
}

double calculateTowerRange(double range, double blocksize, double quality) {
    return (range * calculateDiminishedTQuality(quality) + 0.5) * blocksize;
}

double calculateTowerDamage(double damage, const TowerBonuses& guardian) {
    return damage * guardian.towerQuality * guardian.towerDamage;
}

double calculateTowerAttSpeed(double speed, double quality) {
    return speed / calculateDiminishedTQuality(quality);
}

}  // namespace drunvald
