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

/// How the text in a numbered item slot reads. An emptied slot is absent, which reads as the empty text. "nil", which
/// older saves hold, stands for no item and yet takes its slot: the bag's queries find nothing there, and the slot
/// ranges put nothing into it.
enum class SlotText { Free, Nil, Filled };
SlotText readSlotText(std::string_view text);
/// Something may be put into the slot.
inline bool isFreeSlotText(std::string_view text) {
    return readSlotText(text) == SlotText::Free;
}
/// The slot holds an item's text (which may still be one that this client cannot read).
inline bool isItemSlotText(std::string_view text) {
    return readSlotText(text) == SlotText::Filled;
}

}  // namespace drunvald
