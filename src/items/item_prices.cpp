#include "items/item_prices.h"

#include <algorithm>
#include <cmath>

#include "items/item_sets.h"
#include "items/item_string.h"

namespace drunvald {
namespace {

constexpr int kPlainMaxLevel = 5;
constexpr int kSpecialMaxLevel = 10;
constexpr int kVoidOrbMaterial = 8;
constexpr int kVoidOrbRarity = 7;
constexpr std::array kVoidOrbsByRarity{1, 1, 1, 5, 20, 40, 100, 100};
/// A sale gives back a fifth of what the upgrades cost.
constexpr double kRefundDivisor = 5;

int levelOf(const Item& item) {
    return std::max(0, item.upgradeLvl.value_or(0));
}

/// How many times its base value an item costs to bring to this level from the one below.
double stepFactor(int level) {
    return std::exp2(std::min(level, kPlainMaxLevel));
}

Item makeOrb(int material, int rarityID, int alloyID) {
    Item orb;
    orb.typeID = kMaterialType;
    orb.subTypeID = material;
    orb.rarityID = rarityID;
    orb.alloyID = alloyID;
    updateItemUID(orb);
    return orb;
}

}  // namespace

int maxUpgradeLevel(const Item& item) {
    return itemSetOf(item) || voidEffectOf(item) ? kSpecialMaxLevel : kPlainMaxLevel;
}

double getTotalItemValue(const Item& item, std::optional<int> pieces) {
    if (item.uid.value_or("0") == "0") return 0;
    // Summed without a loop, since the level comes from outside: the steps double up to +5 and then stay equal.
    const int level = levelOf(item);
    const double steps = 2 * stepFactor(level) - 2 + std::max(0, level - kPlainMaxLevel) * stepFactor(level);
    const double value = getItemBaseValue(item);
    const double price = std::ceil(value + value * steps / kRefundDivisor);
    return item.count ? price * std::min(*item.count, pieces.value_or(*item.count)) : price;
}

std::optional<UpgradeCost> getUpgradeCost(const Item& item) {
    const int level = levelOf(item);
    if (level >= maxUpgradeLevel(item)) return std::nullopt;
    const double diamonds = std::max(getItemBaseValue(item), 1.0) * stepFactor(level + 1);
    if (level < kPlainMaxLevel) return UpgradeCost{diamonds};
    if (const ItemSetRow* set = itemSetOf(item)) {
        return UpgradeCost{diamonds, makeOrb(set->upgradeMaterial, item.rarityID, item.alloyID), 1};
    }
    return UpgradeCost{diamonds, makeOrb(kVoidOrbMaterial, kVoidOrbRarity, item.alloyID),
                       kVoidOrbsByRarity[static_cast<size_t>(item.rarityID - 1)]};
}

}  // namespace drunvald
