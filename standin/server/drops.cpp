// The monsters' loot. The weights are the server's numbers; what may bear a void effect is the effects' own.

#include "standin/server/drops.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/numbers.h"
#include "items/item_sets.h"

namespace drunvald::standin {
namespace {

/// The item type and, where it matters, the subtype that may bear a void effect.
struct VoidBearer {
    int voidID;
    std::string_view typeName, subTypeName;
};

constexpr auto kVoidBearers = std::to_array<VoidBearer>({
    {1, "Ring", ""},          {2, "Ring", ""},           {3, "Ring", ""},
    {4, "Weapon", "Wand"},    {5, "Weapon", "Hammer"},   {6, "Weapon", "Axe"},
    {7, "Ring", ""},          {8, "Relic", ""},          {9, "Gloves", "Heavy"},
    {10, "Bracers", "Light"}, {11, "Helmet", "Heavy"},   {12, "Shoulder Pads", "Heavy"},
    {13, "Pants", "Light"},   {14, "Relic", ""},         {15, "Relic", ""},
    {16, "Gloves", ""},       {17, "Pants", ""},         {18, "Body Armour", "Cloth"},
    {19, "Body Armour", ""},  {20, "Shoulder Pads", ""}, {21, "Helmet", ""},
    {22, "Gloves", ""},       {23, "Gloves", ""},        {24, "Boots", ""},
    {25, "Amulet", ""},       {26, "Amulet", ""},
});

/// The place of a roll among weights, each as likely as its share of the sum. Needs a positive sum.
size_t pickWeighted(std::span<const double> weights, Random& random) {
    double roll = random.real(0, std::accumulate(weights.begin(), weights.end(), 0.0));
    for (size_t i = 0; i < weights.size(); ++i) {
        if (roll < weights[i]) return i;
        roll -= weights[i];
    }
    // Rounding may carry the roll past the end: the last kind that can fall takes it.
    size_t last = weights.size() - 1;
    while (last > 0 && weights[last] <= 0) --last;
    return last;
}

template <size_t N>
double weightOf(const std::array<DropWeight, N>& weights, std::string_view name) {
    const auto found = std::ranges::find(weights, name, &DropWeight::name);
    return found == weights.end() ? 0 : found->weight;
}

/// Difficulty steps, regions past the first and the stages of the region's Dark Orb, each of which makes the loot a
/// little better.
int stepsOf(const DropPlace& place, const ServerNumbers& numbers) {
    return std::max(0, place.difficulty) + std::max(0, place.region.value_or(1) - 1) +
           numbers.orbDropStepsPerStage * std::max(0, place.orbStage);
}

int rollTypeID(Random& random, const ServerNumbers& numbers) {
    std::vector<double> weights;
    for (int id = 1; const ItemTypeRow* type = findItemType(id); ++id) {
        weights.push_back(weightOf(numbers.dropTypeWeights, type->name));
    }
    return static_cast<int>(pickWeighted(weights, random)) + 1;
}

std::optional<int> rollSubTypeID(ItemClass itemClass, Random& random, const ServerNumbers& numbers) {
    const int count = countSubTypes(itemClass);
    if (itemClass == ItemClass::Accessory || count == 0) return std::nullopt;
    if (itemClass != ItemClass::Material && itemClass != ItemClass::Consumable) return random.whole(1, count);
    std::vector<double> weights;
    for (int id = 1; id <= count; ++id) {
        const std::string_view name = getSubTypeByClass(itemClass, id)->name;
        weights.push_back(itemClass == ItemClass::Material ? weightOf(numbers.dropMaterialWeights, name)
                                                           : weightOf(numbers.dropConsumableWeights, name));
    }
    return static_cast<int>(pickWeighted(weights, random)) + 1;
}

int rollRarityID(const DropPlace& place, Random& random, const ServerNumbers& numbers) {
    const double luck = 1 + numbers.dropLuckPerStep * stepsOf(place, numbers);
    std::vector<double> weights;
    for (size_t rank = 0; rank < numbers.dropRarityWeights.size(); ++rank) {
        weights.push_back(numbers.dropRarityWeights[rank].weight * std::pow(luck, static_cast<double>(rank)));
    }
    return numbers.dropRarityWeights[pickWeighted(weights, random)].rarityID;
}

/// The strongest alloy whose monsters are no stronger than the place's.
int alloyFor(int level) {
    int best = 1;
    for (int id = 1; const AlloyRow* alloy = findAlloy(id); ++id) {
        if (alloy->minLvl <= level) best = id;
    }
    return best;
}

double specialChance(double base, const DropPlace& place, const ServerNumbers& numbers) {
    return std::min(numbers.dropMostSpecialChance, base + numbers.dropSpecialChancePerStep * stepsOf(place, numbers));
}

bool isGear(const Item& item) {
    const ItemClass itemClass = item.type().itemClass;
    return itemClass == ItemClass::Armour || itemClass == ItemClass::Accessory || itemClass == ItemClass::Weapon;
}

/// Makes the item a part of one of the sets that have its type, of any of the set's variants; false when none has.
bool makeSetPart(Item& item, Random& random) {
    std::vector<const ItemSetRow*> fitting;
    for (const ItemSetRow& set : allItemSets()) {
        if (std::ranges::count(set.itemTypeReq, item.type().name) > 0) fitting.push_back(&set);
    }
    if (fitting.empty()) return false;
    const ItemSetRow& set = *random.pick(fitting);
    item.itemsetID = set.id;
    item.subItemsetID = random.whole(1, static_cast<double>(set.variants.size()));
    return true;
}

/// Gives the item one of the void effects that its type and subtype may bear, of a strength within the effect's
/// bounds; false when none fits.
bool makeVoidItem(Item& item, Random& random) {
    const ItemSubTypeRow* subType = item.subType();
    std::vector<int> fitting;
    for (const VoidBearer& bearer : kVoidBearers) {
        const bool typeFits = bearer.typeName == item.type().name;
        const bool subTypeFits = bearer.subTypeName.empty() || (subType && subType->name == bearer.subTypeName);
        if (typeFits && subTypeFits) fitting.push_back(bearer.voidID);
    }
    if (fitting.empty()) return false;
    const int voidID = random.pick(fitting);
    const auto row = std::ranges::find(allVoidItems(), voidID, &VoidItemRow::id);
    if (row == allVoidItems().end()) return false;
    item.voidItemID = voidID;
    item.voidItemValue = random.whole(row->minvalue, row->maxvalue);
    return true;
}

/// Potions and materials come in small stacks, everything else that stacks one at a time.
void rollStack(Item& item, Random& random, const ServerNumbers& numbers) {
    const ItemSubTypeRow* subType = item.subType();
    if (!subType || subType->stack.value_or(1) <= 1) return;
    const ItemClass itemClass = item.type().itemClass;
    const int most = itemClass == ItemClass::Consumable ? numbers.mostConsumablesPerDrop
                     : itemClass == ItemClass::Material ? numbers.mostMaterialsPerDrop
                                                        : 1;
    item.count = random.whole(1, std::min(most, *subType->stack));
}

const DropStats* statsOf(ItemClass itemClass, const ServerNumbers& numbers) {
    switch (itemClass) {
        case ItemClass::Weapon: return &numbers.weaponStats;
        case ItemClass::Armour: return &numbers.armourStats;
        case ItemClass::Accessory: return &numbers.accessoryStats;
        case ItemClass::Rune: return &numbers.runeStats;
        default: return nullptr;
    }
}

/// The rarity's place above Basic among the rarities that drop.
int rarityRank(int rarityID, const ServerNumbers& numbers) {
    const auto found = std::ranges::find(numbers.dropRarityWeights, rarityID, &RarityWeight::rarityID);
    return found == numbers.dropRarityWeights.end()
               ? 0
               : static_cast<int>(std::distance(numbers.dropRarityWeights.begin(), found));
}

void setStat(Item& item, const StatAmount& stat, int rank, const ServerNumbers& numbers) {
    const auto& stats = allItemStats();
    const auto row = std::ranges::find(stats, stat.code, &ItemStatRow::code);
    if (row == stats.end()) return;
    const double amount =
        (stat.first + stat.perLevel * (item.itemLvl.value_or(1) - 1)) * (1 + numbers.dropStatSharePerRarity * rank);
    item.stats.at(static_cast<size_t>(std::distance(stats.begin(), row))) = std::max(1.0, roundHalfUp(amount));
}

/// Gear and runes carry their class's fixed stats and one drawn stat more for each rarity above Basic (jewellery,
/// which has no fixed stat, one more still), each grown with the item level and the rarity.
void rollStats(Item& item, Random& random, const ServerNumbers& numbers) {
    if (item.type().itemClass == ItemClass::Consumable) {
        setConsumableStat(item, numbers);
        return;
    }
    const DropStats* table = statsOf(item.type().itemClass, numbers);
    if (!table) return;
    const int rank = rarityRank(item.rarityID, numbers);
    int draws = rank;
    for (const StatAmount& stat : table->always) {
        if (stat.code.empty())
            ++draws;
        else
            setStat(item, stat, rank, numbers);
    }
    std::vector<const StatAmount*> open;
    for (const StatAmount& stat : table->extras) {
        if (!stat.code.empty()) open.push_back(&stat);
    }
    for (; draws > 0 && !open.empty(); --draws) {
        const auto drawn = open.begin() + random.whole(0, static_cast<double>(open.size()) - 1);
        setStat(item, **drawn, rank, numbers);
        open.erase(drawn);
    }
}

}  // namespace

void setConsumableStat(Item& item, const ServerNumbers& numbers) {
    const ItemSubTypeRow* subType = item.subType();
    if (!subType || item.type().itemClass != ItemClass::Consumable) return;
    const auto kind = std::ranges::find(numbers.consumableStats, subType->name, &ConsumableStat::kind);
    const auto& stats = allItemStats();
    const auto row =
        kind == numbers.consumableStats.end() ? stats.end() : std::ranges::find(stats, kind->code, &ItemStatRow::code);
    if (row == stats.end()) return;
    item.stats.at(static_cast<size_t>(std::distance(stats.begin(), row))) =
        roundHalfUp(kind->first + kind->perLevel * (item.alloy().minLvl - 1));
}

int dropLevel(const DropPlace& place, const ServerNumbers& numbers) {
    // Within a region the drops grow with its checkpoints, yet stay below those of the next region's first.
    const int inRegion =
        std::min(numbers.dropLevelPerCheckpoint * std::max(0, place.checkpointsBefore), numbers.dropLevelPerRegion - 1);
    const int level = 1 + numbers.levelIncPerDifficulty * std::max(0, place.difficulty) +
                      numbers.dropLevelPerRegion * std::max(0, place.region.value_or(1) - 1) + inRegion;
    return std::min(level, numbers.highestGuardianLevel);
}

Item rollDrop(const DropPlace& place, Random& random, const ServerNumbers& numbers) {
    const int typeID = rollTypeID(random, numbers);
    const std::optional<int> subTypeID = rollSubTypeID(findItemType(typeID)->itemClass, random, numbers);
    const int level = dropLevel(place, numbers);
    Item item = craftNewItem(typeID, subTypeID, rollRarityID(place, random, numbers), alloyFor(level));
    item.itemLvl = std::max(level, item.alloy().minLvl);
    if (isGear(item)) {
        if (!(random.chance(specialChance(numbers.dropSetChance, place, numbers)) && makeSetPart(item, random)) &&
            random.chance(specialChance(numbers.dropVoidChance, place, numbers))) {
            makeVoidItem(item, random);
        }
    }
    rollStats(item, random, numbers);
    rollStack(item, random, numbers);
    return item;
}

}  // namespace drunvald::standin
