#pragma once

#include "items/item.h"

namespace drunvald {

class StorageBox;

/// Numbered item slots in a storage box: a bag tab, or a building's output. Slots 1 to `capacity` are the base area;
/// what arrives while they are full goes to the overflow area behind them, whose length is kept under a key of its
/// own. Only `compact` saves the box.
class SlotRange {
public:
    SlotRange(StorageBox& box, std::string prefix, int capacity, std::string counterKey)
        : box_(box), prefix_(std::move(prefix)), counterKey_(std::move(counterKey)), capacity_(capacity) {}

    int overflow() const;
    int size() const { return capacity_ + overflow(); }

    /// Nothing for an empty slot and for a text that is no item; such a text still occupies its slot.
    std::optional<Item> itemAt(int slot) const;
    bool isEmpty(int slot) const;
    int countEmptyBaseSlots() const;
    void put(int slot, const Item& item);
    void clear(int slot);

    enum class Stacking { Joined, OnlyFullStacks, NoStack };
    /// Adds the item to the first stack of its kind, up to `lastSlot`, that has room for all of it.
    Stacking joinStack(Item item, int lastSlot);
    bool putInBase(const Item& item);
    /// Extends the overflow area, passing over at most `reach` - 1 slots that are taken.
    bool putInOverflow(const Item& item, int reach);

    /// Tries a stack, the base area and the overflow area in turn. On false the caller still holds the item.
    [[nodiscard]] bool add(const Item& item);
    /// Moves overflow items into free base slots and closes the gaps between the rest.
    void compact();

private:
    std::string key(int slot) const { return prefix_ + std::to_string(slot); }

    StorageBox& box_;
    std::string prefix_;
    std::string counterKey_;
    int capacity_;
};

}  // namespace drunvald
