#include "items/catalogue.h"

namespace drunvald {
namespace {

using enum CalculationMode;
using enum ItemClass;
using enum GuardianPath;

constexpr auto kStats = std::to_array<ItemStatRow>({
    {"Armour", "AR", Additive, "", 0, 0, 0.5},
    {"Damage", "DM", Additive, "", 0, 2, 0},
    {"Strength", "ST", Additive, "", 0.5, 0.5, 0.5},
    {"Intelligence", "IN", Additive, "", 1.1, 0.5, 0},
    {"Life", "HP", Additive, "", 0, 0, 0.25},
    {"Buildspeed", "BS", Additive, "%", 0.1, 0, 0},
    {"Parry", "PR", Multiplicative, "%", 0, 0, 0.1},
    {"Dodge", "DG", Multiplicative, "%", 0, 0, 0.1},
    {"Weapon_Damage", "WD", Additive, "", 0, 2, 0},
    {"Attackspeed", "AS", Multiplicative, "%", 0, 1, 0},
    {"CD_Reduction", "CD", Multiplicative, "%", 0, 0.5, 0},
    {"Crit", "CR", Multiplicative, "%", 0, 1, 0},
    {"Life_Regen.", "LR", Multiplicative, "%", 0, 0, 1},
    {"Accuracy", "AC", Additive, "", 0.1, 0.1, 0},
    {"Crit_Multiplier", "CM", Additive, "%", 0, 0.05, 0},
    {"Armourbreak", "AB", Additive, "", 0, 2, 0},
    {"Armourpenetration", "AP", Multiplicative, "%", 0, 1, 0},
    {"Movespeed", "MS", Multiplicative, "%", 0, 0.01, 0},
    {"Fire_Res.", "RF", Multiplicative, "%", 0, 0, 0.05},
    {"Cold_Res.", "RC", Multiplicative, "%", 0, 0, 0.05},
    {"Lightning_Res.", "RL", Multiplicative, "%", 0, 0, 0.01},
    {"Poison_Res.", "RP", Multiplicative, "%", 0, 0, 0.05},
    {"Towerquality", "TQ", Additive, "", 2.1, 0, 0},
    {"Towerdamage", "TD", Additive, "", 1, 0, 0},
    {"Efficiency", "EF", Multiplicative, "%", 2, 0, 0},
    {"Spelldamage", "SD", Additive, "%", 0, 0.5, 0},
    {"Mana", "MA", Additive, "", 0, 0.5, 0},
    {"Mana_Regen.", "MR", Additive, "%", 0, 0.5, 0},
    {"Energy_Regen.", "ER", Additive, "%", 0, 0.1, 0},
    {"Range", "RN", Additive, "%", 0, 0.01, 0},
    {"Area", "AO", Additive, "%", 0, 0.1, 0},
    {"fire_Damage", "FD", Additive, "%", 0, 0.5, 0},
    {"extraDamage_fire", "FE", Additive, "%", 0, 1, 0},
    {"frost_Damage", "FR", Additive, "%", 0, 0.5, 0},
    {"fire_Crit", "FC", Multiplicative, "%", 0, 0.1, 0},
    {"bomb_Crit", "BC", Multiplicative, "%", 0, 0.1, 0},
    {"aoe_Crit", "CA", Multiplicative, "%", 0, 0.1, 0},
    {"Item_Quantity", "QA", Additive, "%", 0, 0, 0},
    {"Item_Rarity", "RA", Additive, "%", 0, 0, 0},
    {"Mana_Multiplier", "MM", Multiplicative, "%", 0, 0, 0},
    {"Root_Chance", "RO", Additive, "%", 10, 0, 0},
    {"Thorns", "TH", Additive, "", 0, 0.5, 0},
    {"ThornsPercentage", "TP", Multiplicative, "%", 0, 2, 0},
    {"towerAttkSpeed", "TA", AdditiveTenths, "%", 1, 0, 0},
});

constexpr auto kTypes = std::to_array<ItemTypeRow>({
    {"Helmet", Armour, 1},
    {"Amulet", Accessory, 2},
    {"Shoulder Pads", Armour, 3},
    {"Body Armour", Armour, 4},
    {"Pants", Armour, 5},
    {"Boots", Armour, 6},
    {"Gloves", Armour, 7},
    {"Bracers", Armour, 8},
    {"Ring", Accessory, 9},
    {"Relic", Accessory, 10},
    {"Weapon", Weapon, 0},
    {"Consumable", Consumable, 0},
    {"Rune", Rune, 0},
    {"Material", Material, 0, true},
    {"Recipe", Recipe, 54, true},
});

constexpr auto kRarities = std::to_array<ItemRarityRow>({
    {"Basic", 1, {0.5, 0.5, 0.5}, "images/items/itemBG_common.png", ""},
    {"Common", 2, {0, 0.9, 0.1}, "images/items/itemBG_uncommon.png", "item_found_common"},
    {"Rare", 4, {0.3, 0.3, 1}, "images/items/itemBG_rare.png", "item_found_rare"},
    {"Epic", 10, {0.9, 0.1, 0.5}, "images/items/itemBG_epic.png", "item_found_epic"},
    {"Legendary", 25, {0.6, 0.4, 0}, "images/items/itemBG_legendary.png", "item_found_legendary"},
    {"Mythic", 50, {0.9, 0, 0}, "images/items/itemBG_mythic.png", "item_found_mythic"},
    {"Consumable Item", 1, {1, 0.67, 0.47}, "images/items/itemBG_consumable.png", ""},
    {"Godly", 100, {1, 0.92, 0}, "images/items/itemBG_godly.png", "item_found_mythic"},
});

constexpr auto kAlloys = std::to_array<AlloyRow>({
    {"Copper", "Linen", "Tiny", 1, 1, "_copper", "images/items/copperItems.png"},
    {"Bronze", "Wool", "Small", 10, 10, "_bronze", "images/items/bronzeItems.png"},
    {"Iron", "Cotton", "Medium", 20, 20, "_iron", "images/items/ironItems.png"},
    {"Steel", "Silk", "Large", 30, 30, "_steel", "images/items/steelItems.png"},
    {"Hardened Steel", "Pure Silk", "Greater", 40, 40, "_hardened_steel", "images/items/hardenedSteelItems.png"},
    {"Mithril", "Silverweave", "Superior", 60, 60, "_mithril", "images/items/mithrilItems.png"},
    {"Forgotten", "Forgotten", "Forgotten", 80, 62, "_forgotten", "images/items/forgottenItems.png"},
});

constexpr std::array kFighter{Fighter};
constexpr std::array kMagician{Magician};
constexpr std::array kBuilder{Builder};
constexpr std::array kBuilderOrFighter{Builder, Fighter};
constexpr int kConsumableRarity = 7;

constexpr auto kArmourTypes = std::to_array<ItemSubTypeRow>({
    {.name = "Heavy", .classes = kFighter},
    {.name = "Light", .classes = kBuilder},
    {.name = "Cloth", .sheetStartCount = 40, .classes = kMagician},
});

constexpr auto kWeaponTypes = std::to_array<ItemSubTypeRow>({
    {.name = "Mace", .sheetID = 11, .classes = kBuilderOrFighter, .filename = "mace"},
    {.name = "Hammer", .sheetID = 12, .classes = kBuilder, .filename = "hammer"},
    {.name = "Axe", .sheetID = 13, .classes = kFighter, .filename = "axe"},
    {.name = "Wand", .sheetID = 14, .classes = kMagician, .filename = "wand"},
});

constexpr auto kRuneTypes = std::to_array<ItemSubTypeRow>({
    {.name = "Fire Rune", .sheetID = 31, .element = "fire"},
    {.name = "Frost Rune", .sheetID = 32, .element = "frost"},
    {.name = "Arcane Rune", .sheetID = 33, .element = "arcane"},
});

constexpr auto kConsumableTypes = std::to_array<ItemSubTypeRow>({
    {.name = "Health potion", .sheetID = 21, .stack = 100, .fixedRarity = kConsumableRarity},
    {.name = "Mana potion", .sheetID = 22, .stack = 100, .fixedRarity = kConsumableRarity},
    {.name = "Orb of Resurrection", .sheetID = 23, .stack = 100, .fixedRarity = kConsumableRarity},
    {.name = "Enhanced Arrows", .sheetID = 24, .stack = 100, .fixedRarity = kConsumableRarity},
    {.name = "Net Extension", .sheetID = 25, .stack = 100, .fixedRarity = kConsumableRarity},
});

constexpr auto kMaterialTypes = std::to_array<ItemSubTypeRow>({
    {.name = "Magic Crystal", .sheetID = 51, .stack = 100},
    {.name = "Bar", .sheetID = 52, .stack = 100, .fixedRarity = kConsumableRarity},
    {.name = "Cloth", .sheetID = 53, .stack = 100, .fixedRarity = kConsumableRarity},
    {.name = "Hardened Thorns Orb", .sheetID = 55, .stack = 100},
    {.name = "Firelords Orb", .sheetID = 55, .stack = 100},
    {.name = "Nightcrawlers Orb", .sheetID = 55, .stack = 100},
    {.name = "Frostbite Orb", .sheetID = 55, .stack = 100},
    {.name = "Voidlord Orb", .sheetID = 55, .stack = 100},
});

constexpr auto kRecipes = std::to_array<ItemSubTypeRow>({
    {.name = "Heavy Armour", .stack = 50},
    {.name = "Light Armour", .stack = 50},
    {.name = "Cloth Armour", .stack = 50},
    {.name = "Weapon", .stack = 50},
    {.name = "Rune", .stack = 50},
    {.name = "Potion", .fixedRarity = kConsumableRarity},
    {.name = "Enhanced Arrows", .fixedRarity = kConsumableRarity},
    {.name = "Net Extension", .fixedRarity = kConsumableRarity},
});

template <typename Rows>
const typename Rows::value_type* rowAt(const Rows& rows, int id) {
    return id >= 1 && id <= std::ssize(rows) ? &rows[static_cast<size_t>(id - 1)] : nullptr;
}

std::span<const ItemSubTypeRow> subTypesOf(ItemClass itemClass) {
    switch (itemClass) {
        case Armour: return kArmourTypes;
        case Weapon: return kWeaponTypes;
        case Rune: return kRuneTypes;
        case Consumable: return kConsumableTypes;
        case Material: return kMaterialTypes;
        case Recipe: return kRecipes;
        case Accessory: break;
    }
    return {};
}

}  // namespace

const std::array<ItemStatRow, kItemStatCount>& allItemStats() {
    return kStats;
}

const ItemTypeRow* findItemType(int id) {
    return rowAt(kTypes, id);
}

const ItemRarityRow* findItemRarity(int id) {
    return rowAt(kRarities, id);
}

const AlloyRow* findAlloy(int id) {
    return rowAt(kAlloys, id);
}

const ItemSubTypeRow* getSubTypeByClass(ItemClass itemClass, int id) {
    return rowAt(subTypesOf(itemClass), id);
}

int countSubTypes(ItemClass itemClass) {
    return static_cast<int>(subTypesOf(itemClass).size());
}

}  // namespace drunvald
