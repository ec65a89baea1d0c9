#pragma once

#include <span>
#include <string_view>

#include "items/item.h"

namespace drunvald {

/// What a filter button of the bag looks at. The number of a group is also the filter slot it sets; `All` clears
/// every slot and `Spacer` only keeps a place free in its column.
enum class BagFilterGroup { All = 0, Rarity = 1, TypeClass = 2, Tier = 3, Set = 4, Lock = 5, Path = 6, Spacer };

inline constexpr int kBagFilterSlots = 6;

/// One filter button. Rarity, type class, tier and path rows compare `text`; set and lock rows compare `number`
/// (a set id, -1 for void items, 0 for either).
struct BagFilterRow {
    std::string_view label;  ///< A translation key.
    BagFilterGroup group;
    std::string_view text{};
    int number = 0;
    bool shownAlways = false;
    bool rightColumn = false;
};

/// The filter buttons in the order the bag shows them, left column first.
std::span<const BagFilterRow> bagFilters();

bool itemMatchesFilter(const Item& item, const BagFilterRow& filter);

}  // namespace drunvald
