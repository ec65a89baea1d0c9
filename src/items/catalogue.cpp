/*
 * Holds the fixed tables of stats, item types, rarities, alloys, subtypes and recipes, and looks
 * rows up by id. An id is a row's position counted from 1, so the order of the rows is part of the
 * data: a row put in the middle changes what every later id means. The tables also refer to each
 * other by such ids, for materials, rarities and subtypes. The lookups go through rowAt and hand
 * out pointers into these constant tables, which stay valid for the whole run and belong to no
 * caller.
 */
#include "items/catalogue.h"

#include <algorithm>

#include "frame/state/item_string_codes.h"

namespace drunvald {
namespace {

using enum CalculationMode;
using enum ItemClass;
using enum GuardianPath;

/// A stat takes its code from the item string's code table; one without a code there does not compile.
constexpr ItemStatRow stat(std::string_view name, CalculationMode mode, std::string_view unit, double tower,
                           double offense, double defense) {
    return {name, itemStringCode(name).value(), mode, unit, tower, offense, defense};
}

// The last three numbers are the weights for tower, offense and defense: a point of Strength
// weighs 0.5 in each, a point of Towerquality 2.1 for towers and nothing else. Stats with three
// zeros, such as Item_Quantity, add nothing to a comparison.
constexpr auto kStats = std::to_array<ItemStatRow>({
    stat("Armour", Additive, "", 0, 0, 0.5),
    stat("Damage", Additive, "", 0, 2, 0),
    stat("Strength", Additive, "", 0.5, 0.5, 0.5),
    stat("Intelligence", Additive, "", 1.1, 0.5, 0),
    stat("Life", Additive, "", 0, 0, 0.25),
    stat("Buildspeed", Additive, "%", 0.1, 0, 0),
    stat("Parry", Multiplicative, "%", 0, 0, 0.1),
    stat("Dodge", Multiplicative, "%", 0, 0, 0.1),
    stat("Weapon_Damage", Additive, "", 0, 2, 0),
    stat("Attackspeed", Multiplicative, "%", 0, 1, 0),
    stat("CD_Reduction", Multiplicative, "%", 0, 0.5, 0),
    stat("Crit", Multiplicative, "%", 0, 1, 0),
    stat("Life_Regen.", Multiplicative, "%", 0, 0, 1),
    stat("Accuracy", Additive, "", 0.1, 0.1, 0),
    stat("Crit_Multiplier", Additive, "%", 0, 0.05, 0),
    stat("Armourbreak", Additive, "", 0, 2, 0),
    stat("Armourpenetration", Multiplicative, "%", 0, 1, 0),
    stat("Movespeed", Multiplicative, "%", 0, 0.01, 0),
    stat("Fire_Res.", Multiplicative, "%", 0, 0, 0.05),
    stat("Cold_Res.", Multiplicative, "%", 0, 0, 0.05),
    stat("Lightning_Res.", Multiplicative, "%", 0, 0, 0.01),
    stat("Poison_Res.", Multiplicative, "%", 0, 0, 0.05),
    stat("Towerquality", Additive, "", 2.1, 0, 0),
    stat("Towerdamage", Additive, "", 1, 0, 0),
    stat("Efficiency", Multiplicative, "%", 2, 0, 0),
    stat("Spelldamage", Additive, "%", 0, 0.5, 0),
    stat("Mana", Additive, "", 0, 0.5, 0),
    stat("Mana_Regen.", Additive, "%", 0, 0.5, 0),
    stat("Energy_Regen.", Additive, "%", 0, 0.1, 0),
    stat("Range", Additive, "%", 0, 0.01, 0),
    stat("Area", Additive, "%", 0, 0.1, 0),
    stat("fire_Damage", Additive, "%", 0, 0.5, 0),
    stat("extraDamage_fire", Additive, "%", 0, 1, 0),
    stat("frost_Damage", Additive, "%", 0, 0.5, 0),
    stat("fire_Crit", Multiplicative, "%", 0, 0.1, 0),
    stat("bomb_Crit", Multiplicative, "%", 0, 0.1, 0),
    stat("aoe_Crit", Multiplicative, "%", 0, 0.1, 0),
    stat("Item_Quantity", Additive, "%", 0, 0, 0),
    stat("Item_Rarity", Additive, "%", 0, 0, 0),
    stat("Mana_Multiplier", Multiplicative, "%", 0, 0, 0),
    stat("Root_Chance", Additive, "%", 10, 0, 0),
    stat("Thorns", Additive, "", 0, 0.5, 0),
    stat("ThornsPercentage", Multiplicative, "%", 0, 2, 0),
    stat("towerAttkSpeed", AdditiveTenths, "%", 1, 0, 0),
});

// These are the positions of the first three rows of kMaterialTypes. They must change with that
// table, or recipes and remains would name other materials.
constexpr int kCrystal = 1;
constexpr int kBar = 2;
constexpr int kCloth = 3;
// Each pair is the amount first, then the material. The remains are a third of what one production
// asks for: heavy armour takes 3 crystals and 6 bars and gives back 1 and 2, a weapon takes 3 and
// 12 and gives back 1 and 4. Keep that in mind when changing either side. The arrays have names
// because the rows hold spans, which own nothing and need storage that lasts.
constexpr auto kCrystalAndBar = std::to_array<MaterialAmount>({{1, kCrystal}, {1, kBar}});
constexpr auto kHeavyRemains = std::to_array<MaterialAmount>({{1, kCrystal}, {2, kBar}});
constexpr auto kLightRemains = std::to_array<MaterialAmount>({{1, kCrystal}, {1, kBar}, {1, kCloth}});
constexpr auto kClothRemains = std::to_array<MaterialAmount>({{1, kCrystal}, {2, kCloth}});
constexpr auto kWeaponRemains = std::to_array<MaterialAmount>({{1, kCrystal}, {4, kBar}});

// Position 14 must stay Material and 15 Recipe, as kMaterialType and kRecipeType in the header
// name them by number. Armour, weapon and rune rows list no remains because their subtypes do. The
// names of some armour pieces also serve as keys in the cosmetics table.
constexpr auto kTypes = std::to_array<ItemTypeRow>({
    {"Helmet", Armour, 1},
    {"Amulet", Accessory, 2, false, kCrystalAndBar},
    {"Shoulder Pads", Armour, 3},
    {"Body Armour", Armour, 4},
    {"Pants", Armour, 5},
    {"Boots", Armour, 6},
    {"Gloves", Armour, 7},
    {"Bracers", Armour, 8},
    {"Ring", Accessory, 9, false, kCrystalAndBar},
    {"Relic", Accessory, 10, false, kCrystalAndBar},
    {"Weapon", Weapon, 0},
    {"Consumable", Consumable, 0, true},
    {"Rune", Rune, 0},
    {"Material", Material, 0, true},
    {"Recipe", Recipe, 54, true},
});

// Ids do not rise with worth throughout: Consumable Item has id 7 and value 1, between Mythic with
// 50 and Godly with 100. Compare `value`, not ids, to find the better grade.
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

// The two numbers are value and minimum level. They agree up to Mithril, but Forgotten has value
// 80 and level 62, so one can't stand in for the other.
constexpr auto kAlloys = std::to_array<AlloyRow>({
    {"Copper", "Linen", "Tiny", 1, 1, "_copper", "images/items/copperItems.png"},
    {"Bronze", "Wool", "Small", 10, 10, "_bronze", "images/items/bronzeItems.png"},
    {"Iron", "Cotton", "Medium", 20, 20, "_iron", "images/items/ironItems.png"},
    {"Steel", "Silk", "Large", 30, 30, "_steel", "images/items/steelItems.png"},
    {"Hardened Steel", "Pure Silk", "Greater", 40, 40, "_hardened_steel", "images/items/hardenedSteelItems.png"},
    {"Mithril", "Silverweave", "Superior", 60, 60, "_mithril", "images/items/mithrilItems.png"},
    {"Forgotten", "Forgotten", "Forgotten", 80, 62, "_forgotten", "images/items/forgottenItems.png"},
});

// Storage for the `classes` spans of the subtype rows below.
constexpr std::array kFighter{Fighter};
constexpr std::array kMagician{Magician};
constexpr std::array kBuilder{Builder};
constexpr std::array kBuilderOrFighter{Builder, Fighter};
// The position of "Consumable Item" in kRarities. The recipe inputs below write the same id as a
// plain 7, so both must follow if that row moves.
constexpr int kConsumableRarity = 7;

// No row has a sheetID, since each armour piece has its own frame in kTypes. The recipes name
// these rows as 1, 2 and 3. Cloth takes the alloy's second word, so a piece of the first alloy is
// named with "Linen" where a heavy one has "Copper".
constexpr auto kArmourTypes = std::to_array<ItemSubTypeRow>({
    {.name = "Heavy", .classes = kFighter, .disenchantedItems = kHeavyRemains},
    {.name = "Light", .classes = kBuilder, .disenchantedItems = kLightRemains},
    {.name = "Cloth",
     .sheetStartCount = 40,
     .classes = kMagician,
     .alloyName = AlloyWord::Cloth,
     .disenchantedItems = kClothRemains},
});

// The subtype gives the frame here, because the Weapon row in kTypes has 0. The four names are
// also the keys under which the cosmetics are found, so a renamed weapon would lose its looks.
constexpr auto kWeaponTypes = std::to_array<ItemSubTypeRow>({
    {.name = "Mace",
     .sheetID = 11,
     .classes = kBuilderOrFighter,
     .filename = "mace",
     .disenchantedItems = kWeaponRemains},
    {.name = "Hammer", .sheetID = 12, .classes = kBuilder, .filename = "hammer", .disenchantedItems = kWeaponRemains},
    {.name = "Axe", .sheetID = 13, .classes = kFighter, .filename = "axe", .disenchantedItems = kWeaponRemains},
    {.name = "Wand", .sheetID = 14, .classes = kMagician, .filename = "wand", .disenchantedItems = kWeaponRemains},
});

// With no `classes` given, the rows themselves bar no guardian from a rune; the link to a kind of
// spell is in `element`.
constexpr auto kRuneTypes = std::to_array<ItemSubTypeRow>({
    {.name = "Fire Rune",
     .sheetID = 31,
     .element = "fire",
     .additionalInfo = "This rune can be socketed into Magician spells of the fire type.",
     .disenchantedItems = kCrystalAndBar},
    {.name = "Frost Rune",
     .sheetID = 32,
     .element = "frost",
     .additionalInfo = "This rune can be socketed into Magician spells of the frost type.",
     .disenchantedItems = kCrystalAndBar},
    {.name = "Arcane Rune",
     .sheetID = 33,
     .element = "arcane",
     .additionalInfo = "This rune can be socketed into Magician spells of the arcane type.",
     .disenchantedItems = kCrystalAndBar},
});

// Positions 4 and 5, the arrows and the nets, are named by number in kRecipes. Every row has the
// fixed consumable rarity and takes its alloy word by size, such as "Tiny" for the first alloy.
constexpr auto kConsumableTypes = std::to_array<ItemSubTypeRow>({
    {.name = "Health potion",
     .sheetID = 21,
     .stack = 100,
     .fixedRarity = kConsumableRarity,
     .alloyName = AlloyWord::Size},
    {.name = "Mana potion",
     .sheetID = 22,
     .stack = 100,
     .fixedRarity = kConsumableRarity,
     .alloyName = AlloyWord::Size},
    {.name = "Orb of Resurrection",
     .sheetID = 23,
     .stack = 100,
     .fixedRarity = kConsumableRarity,
     .alloyName = AlloyWord::Size,
     .resurrection = true,
     .productionForbidden = true,
     .additionalInfo = "This item grants a buff to you and revives your guardian once. You have to use this item "
                       "before you die. Put this item into a consumable slot and use it when needed."},
    {.name = "Enhanced Arrows",
     .sheetID = 24,
     .stack = 100,
     .fixedRarity = kConsumableRarity,
     .alloyName = AlloyWord::Size,
     .towerEffectUses = 100,
     .productionForbidden = true,
     .additionalInfo =
         "This item increases the base damage of towers which use arrows. Put this item into a consumable slot and use "
         "it when needed. A counter will appear below your character portrait stating how many arrows are left."},
    {.name = "Net Extension",
     .sheetID = 25,
     .stack = 100,
     .fixedRarity = kConsumableRarity,
     .alloyName = AlloyWord::Size,
     .towerEffectUses = 100,
     .productionForbidden = true,
     .additionalInfo = "This item gives towers which use arrows a chance to root enemies in place. Put this item into "
                       "a consumable slot and use it when needed. A counter will appear below your character portrait "
                       "stating how many nets are left."},
});

// The first three rows must keep their places for kCrystal, kBar and kCloth. Bars and cloth have a
// fixed rarity while crystals come in several, which is why the recipe inputs treat them
// differently. The orbs share one frame and are told apart by their bottom image.
constexpr auto kMaterialTypes = std::to_array<ItemSubTypeRow>({
    {.name = "Magic Crystal", .sheetID = 51, .stack = 100, .alloyName = AlloyWord::Size},
    {.name = "Bar", .sheetID = 52, .stack = 100, .fixedRarity = kConsumableRarity},
    {.name = "Cloth", .sheetID = 53, .stack = 100, .fixedRarity = kConsumableRarity, .alloyName = AlloyWord::Cloth},
    {.name = "Hardened Thorns Orb",
     .sheetID = 55,
     .stack = 100,
     .alloyName = AlloyWord::Size,
     .bottomImage = "images/items/hardened_thorn.png",
     .additionalInfo = "Enh_Orb"},
    {.name = "Firelords Orb",
     .sheetID = 55,
     .stack = 100,
     .alloyName = AlloyWord::Size,
     .bottomImage = "images/items/firelord.png",
     .additionalInfo = "Enh_Orb"},
    {.name = "Nightcrawlers Orb",
     .sheetID = 55,
     .stack = 100,
     .alloyName = AlloyWord::Size,
     .bottomImage = "images/items/nightcrawler.png",
     .additionalInfo = "Enh_Orb"},
    {.name = "Frostbite Orb",
     .sheetID = 55,
     .stack = 100,
     .alloyName = AlloyWord::Size,
     .bottomImage = "images/items/frostbite.png",
     .additionalInfo = "Enh_Orb"},
    {.name = "Voidlord Orb",
     .sheetID = 55,
     .stack = 100,
     .alloyName = AlloyWord::Size,
     .bottomImage = "images/items/voidlord.png",
     .additionalInfo = "Void_Orb_desc"},
});

// Each entry is amount, material and rarity. Crystals mostly leave the rarity open, so an Epic
// recipe asks for Epic crystals, while bars and cloth must ask for 7, the one rarity they have.
constexpr auto kHeavyArmourInputs = std::to_array<RecipeMaterial>({{3, kCrystal, {}}, {6, kBar, 7}});
constexpr auto kLightArmourInputs = std::to_array<RecipeMaterial>({{3, kCrystal, {}}, {3, kBar, 7}, {3, kCloth, 7}});
constexpr auto kClothArmourInputs = std::to_array<RecipeMaterial>({{3, kCrystal, {}}, {6, kCloth, 7}});
constexpr auto kWeaponInputs = std::to_array<RecipeMaterial>({{3, kCrystal, {}}, {12, kBar, 7}});
constexpr auto kRuneInputs = std::to_array<RecipeMaterial>({{3, kCrystal, {}}, {3, kBar, 7}});
// The potion recipe itself has rarity 7, so an open rarity would ask for crystals of that grade.
// The input therefore names 2, Common.
constexpr auto kPotionInputs = std::to_array<RecipeMaterial>({{1, kCrystal, 2}});
constexpr auto kEnhancedArrowsInputs = std::to_array<RecipeMaterial>({{10, kBar, 7}});
constexpr auto kNetExtensionInputs = std::to_array<RecipeMaterial>({{10, kCloth, 7}});

// The second value of a RecipeRow is a position in the subtype table of the class made: Armour 3
// is Cloth in kArmourTypes, Consumable 5 is Net Extension in kConsumableTypes. Where it is empty,
// the recipe leaves the subtype open. Reordering those tables would make recipes yield something
// else.
constexpr auto kRecipes = std::to_array<ItemSubTypeRow>({
    {.name = "Heavy Armour", .stack = 50, .recipe = RecipeRow{Armour, 1, "name_1502", kHeavyArmourInputs}},
    {.name = "Light Armour", .stack = 50, .recipe = RecipeRow{Armour, 2, "name_1502", kLightArmourInputs}},
    {.name = "Cloth Armour",
     .stack = 50,
     .alloyName = AlloyWord::Cloth,
     .recipe = RecipeRow{Armour, 3, "name_1507", kClothArmourInputs}},
    {.name = "Weapon", .stack = 50, .recipe = RecipeRow{Weapon, {}, "name_1501", kWeaponInputs}},
    {.name = "Rune", .stack = 50, .recipe = RecipeRow{Rune, {}, "name_1506", kRuneInputs}},
    {.name = "Potion",
     .fixedRarity = kConsumableRarity,
     .recipe = RecipeRow{Consumable, {}, "name_1505", kPotionInputs}},
    {.name = "Enhanced Arrows",
     .fixedRarity = kConsumableRarity,
     .recipe = RecipeRow{Consumable, 4, "name_1501", kEnhancedArrowsInputs}},
    {.name = "Net Extension",
     .fixedRarity = kConsumableRarity,
     .alloyName = AlloyWord::Cloth,
     .recipe = RecipeRow{Consumable, 5, "name_1507", kNetExtensionInputs}},
});

// Works for the arrays and for the spans of subTypesOf alike; the result points at the row itself,
// so it outlives a span passed as a temporary.
template <typename Rows>
const typename Rows::value_type* rowAt(const Rows& rows, int id) {
    // The range is tested before the cast, as a negative id would turn into a huge index. In the
    // table of 15 types, id 15 reads index 14, while 0 and 16 give null.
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
        // Accessories have no subtypes, so they get the empty span: every id then gives null and
        // the count is 0.
        case Accessory: break;
    }
    return {};
}

}  // namespace

// The array's size is part of the return type, so a stat added to kStats without raising
// kItemStatCount does not compile.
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

// The count is also the highest valid id for getSubTypeByClass.
int countSubTypes(ItemClass itemClass) {
    return static_cast<int>(subTypesOf(itemClass).size());
}

// "Life_Regen." becomes "Life-Regen."; other characters, the dot included, stay as they are.
std::string statLabelKey(std::string_view stat) {
    std::string key(stat);
    std::ranges::replace(key, '_', '-');
    return key;
}

// Compares each code with those after it, so every pair is looked at once. Two names sharing a
// code could not be told apart when an item string is read back.
bool checkConverterValidity() {
    for (auto first = kItemStringCodes.begin(); first != kItemStringCodes.end(); ++first) {
        for (auto second = std::next(first); second != kItemStringCodes.end(); ++second) {
            if (first->second == second->second) return false;
        }
    }
    // Rows built by stat() agree by construction; this catches a row written out by hand with
    // another code.
    return std::ranges::all_of(kStats, [](const ItemStatRow& row) { return itemStringCode(row.name) == row.code; });
}

}  // namespace drunvald
