#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "items/item.h"
#include "items/item_requests.h"

namespace drunvald {

class StorageBox;

// The keys under which items keep their state in the boxes, so that every writer and reader spells them alike.

/// Settings box: the journal of an item request, open while its text is there.
std::string_view itemJournalKey(ItemVerb verb);
/// Settings box: the level result that waits for the server, which goes before every item request.
inline constexpr std::string_view kLevelResultJournalKey = "msg_lvlSuccess";

/// Adventure box: the item that the guardian wears in a gear slot, from 1.
std::string wornSlotKey(int slot);
/// Adventure box: the look chosen for an item type, as "code;number".
std::string chosenLookKey(std::string_view itemTypeName);

/// Nothing for an empty slot and for a text that is no item.
std::optional<Item> wornItemAt(const StorageBox& adventure, int slot);
/// Written without saving; the empty text empties the slot.
void setWornItem(StorageBox& adventure, int slot, std::string_view itemString);

std::string chosenLook(const StorageBox& adventure, std::string_view itemTypeName);
void setChosenLook(StorageBox& adventure, std::string_view itemTypeName, std::string_view choice);

}  // namespace drunvald
