#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "frame/state/storage_box.h"

namespace drunvald {

/// What the bag is asked before a gear slot gets the exclamation mark: whether it holds an item of the slot's type,
/// of at least this rarity when one is named.
struct BetterItemQuery {
    int slot = 1;
    std::optional<int> minimumRarity;

    bool operator==(const BetterItemQuery&) const = default;
};

/// The question for a slot that shows `slotString`: any fitting item for an empty slot, a rarer one for an item of the
/// lowest rarity, and none for anything better.
std::optional<BetterItemQuery> betterItemQuery(int slot, std::string_view slotString);

/// The Talents button is marked while the guardian has talent points to spend.
bool talentsMarkShown(const StorageBox& adventure);

/// The items tutorial shows once, between the first win of the first caves and the first win of the third.
bool itemsTutorialDue(const StorageBox& adventure, const StorageBox& settings);

}  // namespace drunvald
