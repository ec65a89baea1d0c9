#pragma once

#include <string_view>

#include "items/equipment_totals.h"
#include "items/item_prices.h"
#include "items/item_string.h"

namespace drunvald {

/// Reads any text as an item string and uses what it gets as the game would. False when a readable item does not
/// survive being written and read again; a crash or a hang is the other way to fail.
inline bool itemStringHolds(std::string_view text) {
    if (const auto expanded = convUIDtoItemstring(text)) stringToItem(*expanded);

    std::optional<Item> item = stringToItem(text);
    if (!item) return true;
    getTotalItemValue(*item);
    getUpgradeCost(*item);
    calculateTotalItemStats(std::vector(kGearSlotCount, *item), 1);

    item->uid = "1";  // the server's identifiers never hold a field's code, but the fuzzer's may
    const std::optional<Item> rewritten = stringToItem(itemToString(*item));
    return rewritten && isSameKind(*item, *rewritten);
}

}  // namespace drunvald
