#pragma once

#include "items/item.h"

namespace drunvald {

/// What wearing several parts of a set adds. `stat` is an item stat, a talent or the key of an effect.
struct SetBonus {
    std::string_view text{}, stat{};
    double value = 0;
};

/// A set as it is made for one path. The first n bonuses hold while n parts are worn; the very first is empty.
struct ItemSetVariant {
    static constexpr size_t kMostParts = 5;

    GuardianPath path;
    std::string_view namePrefix, nameExt;
    int partsForFullSet;
    std::array<SetBonus, kMostParts> setboni;
};

/// A family of items that is stronger when worn together.
struct ItemSetRow {
    int id;
    std::string_view name, achID;
    int upgradeMaterial;  ///< The material subtype of the orb that upgrades past +5 consume.
    std::string_view setImage;
    std::span<const std::string_view> itemTypeReq;
    std::span<const ItemSetVariant> variants;
};

/// A unique effect, whose strength the server rolls between the bounds. `name` and `text` are translation keys.
struct VoidItemRow {
    int id;
    std::string_view name, stat;
    int minvalue, maxvalue;
    std::string_view text;
};

std::span<const ItemSetRow> allItemSets();
std::span<const VoidItemRow> allVoidItems();

// Each gives null for an item that has none; an unknown set or variant counts as no set.
const ItemSetRow* itemSetOf(const Item& item);
const ItemSetVariant* setVariantOf(const Item& item);
const VoidItemRow* voidEffectOf(const Item& item);

}  // namespace drunvald
