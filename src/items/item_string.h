#pragma once

#include "items/item.h"

namespace drunvald {

/// Reads an item string, whoever wrote it. Gives nothing when its type, subtype, rarity or alloy is not in the
/// catalogue; the caller then shows nothing and keeps the text.
std::optional<Item> stringToItem(std::string_view text);

/// An item without a level is written with its alloy's.
std::string itemToString(const Item& item);

/// Gives a consumable, material or recipe the UID that all of its kind share; leaves other items alone.
void updateItemUID(Item& item);

/// The shortest item string of a stackable UID; nothing for any other text.
std::optional<std::string> convUIDtoItemstring(std::string_view uid);

/// Locks by editing the text, so that fields unknown to this client are kept.
std::string lockedItemString(std::string text);

}  // namespace drunvald
