#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/color.h"
#include "talents/guardian_path.h"

namespace drunvald {

enum class ItemClass { Armour, Accessory, Weapon, Consumable, Rune, Material, Recipe };
enum class CalculationMode { Additive, Multiplicative, AdditiveTenths };

/// One stat that an item can carry, and what a point of it weighs when two items are compared.
struct ItemStatRow {
    std::string_view name, code;
    CalculationMode calculationMode;
    std::string_view unit;
    double tower, offense, defense;
};

/// An amount of one material, by its material subtype.
struct MaterialAmount {
    int amount;
    int materialClass;
};

/// A kind of item. `sheetID` is its frame in the alloy's sheet, or 0 where the subtype chooses the frame.
/// `disenchantedItems` is what it breaks down into unless its subtype says otherwise.
struct ItemTypeRow {
    std::string_view name;
    ItemClass itemClass;
    int sheetID = 0;
    bool nonupgradable = false;
    std::span<const MaterialAmount> disenchantedItems{};
};

/// The grade of an item: its worth, the colour of its name, its slot's background and its sound as loot.
struct ItemRarityRow {
    std::string_view name;
    int value;
    Color color;
    std::string_view itemBG, dropsound;
};

/// The tier of an item, with the words that name it for metal, cloth and consumables.
struct AlloyRow {
    std::string_view name, clothName, consumableName;
    int value, minLvl;
    std::string_view fileExtension, itemSheet;
};

/// Which of an alloy's three words names an item.
enum class AlloyWord { Metal, Cloth, Size };

/// An input of one production. Without a rarity, the recipe item's own is needed.
struct RecipeMaterial {
    int amount;
    int materialClass;
    std::optional<int> rarityID;
};

/// What a recipe makes, in which building (by its name key) and from what.
struct RecipeRow {
    ItemClass itemClass;
    std::optional<int> subTypeID;
    std::string_view creator;
    std::span<const RecipeMaterial> materials;
};

/// A kind of item within its class. Each class fills only the columns that concern it.
struct ItemSubTypeRow {
    std::string_view name;
    int sheetID = 0;
    int sheetStartCount = 0;
    std::span<const GuardianPath> classes{};  ///< Who may use it; empty means everyone.
    std::string_view filename{};
    std::string_view element{};
    std::optional<int> stack{};
    std::optional<int> fixedRarity{};
    AlloyWord alloyName = AlloyWord::Metal;
    bool resurrection = false;
    int towerEffectUses = 0;  ///< Above 0 for a consumable that works on towers.
    bool productionForbidden = false;
    std::string_view bottomImage{};
    std::string_view additionalInfo{};  ///< A translation key for orbs, else the text itself.
    std::optional<RecipeRow> recipe{};
    std::span<const MaterialAmount> disenchantedItems{};
};

inline constexpr size_t kItemStatCount = 44;

/// The rows of `itemTypes` that the rules name.
inline constexpr int kMaterialType = 14;
inline constexpr int kRecipeType = 15;

/// The stats in the order in which they are written, shown and totalled.
const std::array<ItemStatRow, kItemStatCount>& allItemStats();

/// The translation key of a stat's label: its name with "-" for "_". Its tooltip's key is the name and "_desc".
std::string statLabelKey(std::string_view stat);

// Ids count from 1, as in item strings. An id outside its table gives null.
const ItemTypeRow* findItemType(int id);
const ItemRarityRow* findItemRarity(int id);
const AlloyRow* findAlloy(int id);
const ItemSubTypeRow* getSubTypeByClass(ItemClass itemClass, int id);

int countSubTypes(ItemClass itemClass);

/// Whether the stats agree with the code table that key-value text is read with, and no code stands twice.
bool checkConverterValidity();

}  // namespace drunvald
