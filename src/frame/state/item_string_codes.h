/*
 * Maps the long name of an item's stat or field to its two-letter code, in a table fixed at
 * compile time and searched from the top. The codes must stay unique, or two names could not be
 * told apart in an item string. The last fourteen rows, the item's own fields, have codes that
 * begin with Y, and no stat's code does. The array's size is written out, so a new row needs a
 * higher number.
 */
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace drunvald {

/// The item string's code table: the two letters under which each stat and each field of an item stands in an item
/// string, "DM" for "Damage". The catalogue's stats take their codes from here.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 58> kItemStringCodes{{
    {"Damage", "DM"},
    {"Weapon_Damage", "WD"},
    {"Strength", "ST"},
    {"Intelligence", "IN"},
    {"Life", "HP"},
    {"Buildspeed", "BS"},
    {"Parry", "PR"},
    {"Dodge", "DG"},
    {"Attackspeed", "AS"},
    {"CD_Reduction", "CD"},
    {"Armour", "AR"},
    {"Crit", "CR"},
    {"Life_Regen.", "LR"},
    {"Accuracy", "AC"},
    {"Crit_Multiplier", "CM"},
    {"Armourbreak", "AB"},
    {"Armourpenetration", "AP"},
    {"Movespeed", "MS"},
    {"Fire_Res.", "RF"},
    {"Cold_Res.", "RC"},
    {"Lightning_Res.", "RL"},
    {"Poison_Res.", "RP"},
    {"Towerquality", "TQ"},
    {"Towerdamage", "TD"},
    {"Efficiency", "EF"},
    {"Spelldamage", "SD"},
    {"Mana", "MA"},
    {"Mana_Regen.", "MR"},
    {"Energy_Regen.", "ER"},
    {"Range", "RN"},
    {"Area", "AO"},
    {"fire_Damage", "FD"},
    {"extraDamage_fire", "FE"},
    {"frost_Damage", "FR"},
    {"fire_Crit", "FC"},
    {"bomb_Crit", "BC"},
    {"aoe_Crit", "CA"},
    {"Item_Quantity", "QA"},
    {"Item_Rarity", "RA"},
    {"Mana_Multiplier", "MM"},
    {"Root_Chance", "RO"},
    {"Thorns", "TH"},
    {"ThornsPercentage", "TP"},
    {"towerAttkSpeed", "TA"},
    {"UID", "YD"},
    {"type", "YT"},
    {"subType", "YS"},
    {"rarity", "YR"},
    {"alloy", "YA"},
    {"iLvl", "YV"},
    {"upgradeLvl", "YU"},
    {"count", "YC"},
    {"itemsetID", "YI"},
    {"subItemsetID", "YJ"},
    {"voidItemID", "YO"},
    {"voidItemValue", "YP"},
    {"locked", "YL"},
    {"forcedValue", "YM"},
}};

// The name must match exactly, with its case and punctuation: "Life_Regen." gives "LR", while
// "Life_Regen" and "life_regen." give nothing. The returned view points at a string literal and
// stays valid for the whole run.
constexpr std::optional<std::string_view> itemStringCode(std::string_view longName) {
    for (const auto& [name, code] : kItemStringCodes) {
        if (name == longName) return code;
    }
    // An unknown name is reported as nothing, not as an empty code, so the caller has to handle
    // it.
    return std::nullopt;
}

}  // namespace drunvald
