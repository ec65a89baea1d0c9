/*
 * Spells the keys of the journals, gear slots and looks in one place and wraps the reads and
 * writes of the last two, so that callers pass a slot or a type name and not a key.
 */
#include "items/item_keys.h"

#include "frame/state/storage_box.h"
#include "items/item_string.h"

namespace drunvald {

std::string_view itemJournalKey(ItemVerb verb) {
    // Indexed by the number of the verb, so the order must stay that of `ItemVerb`: Upgrade is 2
    // and gives "upgrade_items_string".
    constexpr std::array kKeys{"sell_items_string", "use_items_string", "upgrade_items_string", "changeItemsetString"};
    return kKeys[static_cast<size_t>(verb)];
}

std::string wornSlotKey(int slot) {
    return "guardianSlot" + std::to_string(slot);
}

std::string chosenLookKey(std::string_view itemTypeName) {
    return "cosmetics_" + std::string(itemTypeName);
}

std::optional<Item> wornItemAt(const StorageBox& adventure, int slot) {
    return stringToItem(adventure[wornSlotKey(slot)].toText());
}

void setWornItem(StorageBox& adventure, int slot, std::string_view itemString) {
    adventure.addToBoxNoSaving(wornSlotKey(slot), std::string(itemString));
}

std::string chosenLook(const StorageBox& adventure, std::string_view itemTypeName) {
    return adventure[chosenLookKey(itemTypeName)].toText();
}

void setChosenLook(StorageBox& adventure, std::string_view itemTypeName, std::string_view choice) {
    adventure.addToBoxNoSaving(chosenLookKey(itemTypeName), std::string(choice));
}

}  // namespace drunvald
