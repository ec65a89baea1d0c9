#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "engine/core/color.h"
#include "items/guardian_path.h"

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

/// A kind of item. `sheetID` is its frame in the alloy's sheet, or 0 where the subtype chooses the frame.
struct ItemTypeRow {
    std::string_view name;
    ItemClass itemClass;
    int sheetID = 0;
    bool nonupgradable = false;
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
};

inline constexpr size_t kItemStatCount = 44;

/// The stats in the order in which they are written, shown and totalled.
const std::array<ItemStatRow, kItemStatCount>& allItemStats();

// Ids count from 1, as in item strings. An id outside its table gives null.
const ItemTypeRow* findItemType(int id);
const ItemRarityRow* findItemRarity(int id);
const AlloyRow* findAlloy(int id);
const ItemSubTypeRow* getSubTypeByClass(ItemClass itemClass, int id);

int countSubTypes(ItemClass itemClass);

}  // namespace drunvald
