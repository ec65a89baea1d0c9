#pragma once

#include "items/item.h"

namespace drunvald {

struct GameState;

/// The item's name in the player's language and that language's word order.
std::string getItemName(const GameState& state, const Item& item);

/// The name without the alloy, for the rows of a recipe. Empty for consumables and materials.
std::string getItemShortName(const GameState& state, const Item& item);

}  // namespace drunvald
