/*
 * Lists the bag's filter buttons and tests an item against one of them. Each row's group picks the
 * property that itemMatchesFilter looks at, and its text or number is the value wanted. The texts
 * are compared with names from the item tables, so a name changed on one side alone leaves a
 * button that matches nothing.
 */
#include "items/bag_filters.h"

#include <array>

#include "items/item_sets.h"

namespace drunvald {
namespace {

using enum BagFilterGroup;

constexpr BagFilterRow left(std::string_view label, BagFilterGroup group, std::string_view text, int number = 0) {
    return {.label = label, .group = group, .text = text, .number = number};
}

constexpr BagFilterRow right(std::string_view label, BagFilterGroup group, std::string_view text, int number = 0) {
    return {.label = label, .group = group, .text = text, .number = number, .rightColumn = true};
}

// Neither value may be used as the id of a set in the table, as matchesSet tests for them before
// it compares ids.
constexpr int kVoidItems = -1;
constexpr int kAnySpecial = 0;

constexpr auto kFilters = std::to_array<BagFilterRow>({
    {.label = "All", .group = All, .shownAlways = true},
    left("Basic", Rarity, "Basic"),
    left("Common", Rarity, "Common"),
    left("Rare", Rarity, "Rare"),
    left("Epic", Rarity, "Epic"),
    left("Legendary", Rarity, "Legendary"),
    left("Mythic", Rarity, "Mythic"),
    left("Godly", Rarity, "Godly"),
    left("None", Rarity, "Consumable Item"),
    left("Empty", Spacer, ""),
    left("Weapon", TypeClass, "Weapon"),
    left("Armourpiece", TypeClass, "Armour"),
    left("Accessory", TypeClass, "Accessory"),
    left("Rune", TypeClass, "Rune"),
    left("Consumable", TypeClass, "Consumable"),
    left("Material", TypeClass, "Material"),
    left("Blueprint", TypeClass, "Recipe"),
    left("Locked", Lock, "", 1),
    left("Unlocked", Lock, "", 0),
    right("Tier 1", Tier, "Copper"),
    right("Tier 2", Tier, "Bronze"),
    right("Tier 3", Tier, "Iron"),
    right("Tier 4", Tier, "Steel"),
    right("Tier 5", Tier, "Hardened Steel"),
    right("Tier 6", Tier, "Mithril"),
    right("Tier 7", Tier, "Forgotten"),
    right("Empty", Spacer, ""),
    right("Special Items", Set, "", kAnySpecial),
    right("Firelord's", Set, "", 101),
    right("Nightcrawler", Set, "", 201),
    right("Frostbite", Set, "", 301),
    right("Thorns", Set, "", 1001),
    right("Voidlord", Set, "", kVoidItems),
    right("Empty", Spacer, ""),
    right("Builder", Path, "Builder"),
    right("Fighter", Path, "Fighter"),
    right("Magician", Path, "Magician"),
});

// The names stand in the order of the ItemClass enumerators, which serve as the index. A new class
// needs its name at the same position.
constexpr std::string_view className(ItemClass itemClass) {
    constexpr std::array kNames{"Armour", "Accessory", "Weapon", "Consumable", "Rune", "Material", "Recipe"};
    return kNames[static_cast<size_t>(itemClass)];
}

// A void item needs no set row to count as special. An item with both a void effect and a set
// matches the void row, the row of its set and "Special Items".
bool matchesSet(const Item& item, int number) {
    const ItemSetRow* set = itemSetOf(item);
    const bool isVoid = voidEffectOf(item) != nullptr;
    if (number == kVoidItems) return isVoid;
    if (number == kAnySpecial) return isVoid || set;
    return set && set->id == number;
}

}  // namespace

std::span<const BagFilterRow> bagFilters() {
    return kFilters;
}

// `All` matches no item here, so a caller that wants everything shown must skip this test.
bool itemMatchesFilter(const Item& item, const BagFilterRow& filter) {
    switch (filter.group) {
        case All:
        case Spacer: return false;
        case Rarity: return item.rarity().name == filter.text;
        case TypeClass: return className(item.type().itemClass) == filter.text;
        case Tier: return item.alloy().name == filter.text;
        case Set: return matchesSet(item, filter.number);
        // An item without a lock value counts as unlocked.
        case Lock: return item.locked.value_or(0) == filter.number;
        case Path: {
            // A text that names no path matches nothing.
            const std::optional<GuardianPath> path = parseGuardianPath(filter.text);
            return path && itemFitsGuardian(item, *path);
        }
    }
    return false;
}

}  // namespace drunvald
