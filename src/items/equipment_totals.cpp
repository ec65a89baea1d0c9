/*
 * Adds the stats, void effects and set bonuses of worn items into one table of named totals, and
 * reads set and void achievements off the gear. In a first pass an item adds its own stats, raised
 * by its upgrade level, and then either joins the list of worn sets or adds its void effect. Set
 * bonuses follow in a second pass, once the parts are counted. The achievements take the sets from
 * the finished totals, but need the slots with their gaps for the void test.
 */
#include "items/equipment_totals.h"

#include <algorithm>

#include "frame/state/storage_box.h"
#include "items/item_keys.h"
#include "items/item_prices.h"
#include "items/item_string.h"

namespace drunvald {
namespace {

constexpr std::string_view kManaMultiplier = "Mana_Multiplier";
constexpr double kWhole = 100;
constexpr double kGainPerUpgrade = 0.1;
constexpr double kGainPerMasteryLevel = 0.08;
// Indexed by slot number minus 1, so slot 9 is the first "Ring". The order here is what gives a
// slot number its type.
constexpr std::array<std::string_view, kGearSlotCount> kSlotTypes{
    "Helmet",  "Amulet", "Shoulder Pads", "Body Armour", "Pants", "Boots", "Gloves",
    "Bracers", "Ring",   "Ring",          "Relic",       "Relic", "Weapon"};

void addStats(EquipmentTotals& totals, const Item& item, double factor) {
    for (size_t i = 0; i < kItemStatCount; ++i) {
        if (!item.stats[i]) continue;
        const ItemStatRow& stat = allItemStats()[i];
        const double amount = *item.stats[i] + getItemUpgradeValue(item, i);
        double& total = totals.itemStats[stat.name];
        if (stat.name == kManaMultiplier) {
            // Only the distance from 100 is summed: 120 adds 20 and 100 adds nothing. Weapon
            // mastery does not scale it.
            total += amount - kWhole;
        } else if (stat.calculationMode == CalculationMode::Multiplicative) {
            // Takes a share of what is still missing to 1, so amounts of 5 and 10 give 0.05, then
            // 0.05 + 0.95 * 0.10 = 0.145.
            total += (1 - total) * amount / kWhole * factor;
        } else {
            total += amount * factor;
        }
    }
}

/// A set item's void effect counts for nothing.
void addSetPartOrVoidEffect(EquipmentTotals& totals, const Item& item) {
    if (const ItemSetVariant* variant = setVariantOf(item)) {
        auto worn = std::ranges::find(totals.itemSets, variant, &WornSet::variant);
        // Inserting may move the list's storage, so the iterator must be taken anew before a part
        // is added through it.
        if (worn == totals.itemSets.end()) worn = totals.itemSets.insert(worn, {itemSetOf(item), variant});
        worn->equippedParts.push_back(item.type().name);
    } else if (const VoidItemRow* effect = voidEffectOf(item); effect && item.voidItemValue) {
        totals.itemStats[effect->stat] += *item.voidItemValue;
    }
}

void addSetBonuses(EquipmentTotals& totals, const WornSet& worn) {
    // Bonuses pile up from the second part on: three parts worn of a set of four add setboni[1]
    // and setboni[2]. Parts beyond the full set add nothing.
    for (int parts = 2; parts <= std::min(worn.count(), worn.variant->partsForFullSet); ++parts) {
        const SetBonus& bonus = worn.variant->setboni[static_cast<size_t>(parts - 1)];
        const auto stat = std::ranges::find(allItemStats(), bonus.stat, &ItemStatRow::name);
        const bool isFraction =
            stat != allItemStats().end() && stat->calculationMode == CalculationMode::Multiplicative;
        totals.itemStats[bonus.stat] += isFraction ? bonus.value / kWhole : bonus.value;
    }
}

}  // namespace

double EquipmentTotals::operator[](std::string_view name) const {
    const auto entry = itemStats.find(name);
    return entry == itemStats.end() ? 0 : entry->second;
}

std::vector<Item> wornItems(const StorageBox& adventure) {
    std::vector<Item> worn;
    for (int slot = 1; slot <= kGearSlotCount; ++slot) {
        if (auto item = wornItemAt(adventure, slot)) worn.push_back(*item);
    }
    return worn;
}

std::string_view getItemTypeBySlot(int slot) {
    return slot >= 1 && slot <= kGearSlotCount ? kSlotTypes[static_cast<size_t>(slot - 1)] : "";
}

EquipmentTotals calculateTotalItemStats(std::span<const Item> worn, int weaponMastery) {
    EquipmentTotals totals;
    for (const Item& item : worn) {
        const bool isWeapon = item.type().itemClass == ItemClass::Weapon;
        if (isWeapon && item.subType()) totals.equippedWeapon = item.subType()->name;
        addStats(totals, item, isWeapon ? 1 + kGainPerMasteryLevel * weaponMastery : 1);
        addSetPartOrVoidEffect(totals, item);
    }
    // Must follow the item loop, which counts the parts. A bonus of 0.05 on a total of 0.10 gives
    // 0.15; added first, it would shrink the item's share and give 0.145.
    for (const WornSet& set : totals.itemSets) addSetBonuses(totals, set);
    return totals;
}

std::vector<std::string_view> wornItemAchievements(const EquipmentTotals& totals,
                                                   std::span<const std::optional<Item>> worn, int itemCount) {
    std::vector<std::string_view> earned;
    if (std::ranges::any_of(totals.itemSets, [](const WornSet& set) { return set.count() > 0; })) {
        earned.push_back("ACHIEVEMENT_WEAR_SET_PIECE");
    }
    for (const WornSet& set : totals.itemSets) {
        if (set.count() >= set.variant->partsForFullSet) earned.push_back(set.set->achID);
    }
    // The first test is needed because all_of holds for an empty range, the second keeps the end
    // iterator inside `worn`.
    const bool allVoid = itemCount > 0 && itemCount <= std::ssize(worn) &&
                         std::all_of(worn.begin(), worn.begin() + itemCount,
                                     [](const std::optional<Item>& item) { return item && voidEffectOf(*item); });
    if (allVoid) earned.push_back("ACHIEVEMENT_WEAR_FULL_VOID");
    return earned;
}

double getItemUpgradeValue(const Item& item, size_t stat, bool atMaximum) {
    const ItemStatRow& row = allItemStats().at(stat);
    if (!item.stats[stat] || row.name == kManaMultiplier) return 0;
    const double level = atMaximum ? maxUpgradeLevel(item) : item.upgradeLvl.value_or(0);
    if (row.calculationMode == CalculationMode::Multiplicative) return level * kGainPerUpgrade;
    const double share = level * kGainPerUpgrade * *item.stats[stat];
    // At level 5 a stat of 3 has a share of 1.5: a tenths stat gains 1.5, other additive stats
    // gain at least the level, here 5.
    return row.calculationMode == CalculationMode::AdditiveTenths ? share : std::max(level, share);
}

}  // namespace drunvald
