#pragma once

#include <optional>

#include "engine/core/random.h"
#include "items/item.h"
#include "standin/server/server_numbers.h"

namespace drunvald::standin {

/// Where a drop falls: the difficulty that the level is played at and its region, when it has one.
struct DropPlace {
    int difficulty = 0;
    std::optional<int> region;
    /// How many checkpoints of the region come before the place's, in the order of their numbers.
    int checkpointsBefore = 0;
    /// The stage of the region's Dark Orb, which makes the loot richer.
    int orbStage = 0;
};

/// The level of the place's monsters, which the drop's alloy and item level follow.
int dropLevel(const DropPlace& place, const ServerNumbers& numbers);

/// A potion heals, restores mana or strengthens the towers by the base stat of its kind, which its alloy sets: a drop
/// and a craft alike. Nothing for other items.
void setConsumableStat(Item& item, const ServerNumbers& numbers);

/// An item that a monster of the place carries: a kind of the catalogue by its weight, a rarity that is better on
/// harder levels, now and then a set part or a void effect on gear, and a small stack of potions or materials.
Item rollDrop(const DropPlace& place, Random& random, const ServerNumbers& numbers);

}  // namespace drunvald::standin
