/*
 * Stores items as texts in a storage box, under keys made of a prefix and the slot number. Adding
 * tries a matching stack, then a free base slot, then a new overflow slot. Compacting later moves
 * items from the end into earlier gaps and shortens the overflow counter to fit.
 */
#include "items/slot_range.h"

#include <algorithm>

#include "frame/state/storage_box.h"
#include "items/item_string.h"

namespace drunvald {

int SlotRange::overflow() const {
    // A missing or negative counter reads as no overflow.
    return std::max(0, box_[counterKey_].intOr(0));
}

std::optional<Item> SlotRange::itemAt(int slot) const {
    return stringToItem(box_[key(slot)].toText());
}

bool SlotRange::isEmpty(int slot) const {
    return isFreeSlotText(box_[key(slot)].toText());
}

int SlotRange::countEmptyBaseSlots() const {
    int count = 0;
    for (int slot = 1; slot <= capacity_; ++slot) count += isEmpty(slot) ? 1 : 0;
    return count;
}

void SlotRange::put(int slot, const Item& item) {
    box_.addToBoxNoSaving(key(slot), itemToString(item));
}

void SlotRange::clear(int slot) {
    box_.addToBoxNoSaving(key(slot), {});
}

SlotRange::Stacking SlotRange::joinStack(Item item, int lastSlot) {
    Stacking result = Stacking::NoStack;
    if (!item.subType() || !item.subType()->stack) return result;
    const int incoming = std::max(1, item.count.value_or(1));
    for (int slot = 1; slot <= lastSlot; ++slot) {
        const std::optional<Item> stack = itemAt(slot);
        if (!stack || !isSameKind(*stack, item) || stack->upgradeLvl != item.upgradeLvl || stack->uid != item.uid)
            continue;
        const int held = stack->count.value_or(1);
        // The limit is reduced by the incoming count, so the sum is not formed before it is known
        // to fit. With a limit of 100 and 30 incoming, a stack of 70 takes them and one of 71 does
        // not.
        if (held < 1 || held > *item.subType()->stack - incoming) {
            result = Stacking::OnlyFullStacks;
            continue;
        }
        // The slot is rewritten from the incoming item, with the summed count and the stack's own
        // lock, so joining neither locks nor unlocks it.
        item.count = held + incoming;
        item.locked = stack->locked;
        put(slot, item);
        return Stacking::Joined;
    }
    return result;
}

bool SlotRange::putInBase(const Item& item) {
    for (int slot = 1; slot <= capacity_; ++slot) {
        if (!isEmpty(slot)) continue;
        put(slot, item);
        return true;
    }
    return false;
}

bool SlotRange::putInOverflow(const Item& item, int reach) {
    for (int tried = 0; tried < reach; ++tried) {
        // The counter grows first because size() then names the slot to try: with capacity 20 and
        // overflow 2, slot 23 is next.
        box_.addToBoxNoSaving(counterKey_, overflow() + 1);
        if (!isEmpty(size())) continue;
        put(size(), item);
        return true;
    }
    return false;
}

bool SlotRange::add(const Item& item) {
    constexpr int kReach = 51;
    return joinStack(item, size()) == Stacking::Joined || putInBase(item) || putInOverflow(item, kReach);
}

void SlotRange::compact() {
    if (overflow() == 0) return;
    int last = size();
    // `gap` climbs while `last` falls, and the last item fills the first gap, so order is not
    // kept. With capacity 3, slot 2 free and items in 4 and 5, the item in 5 moves to 2 and the
    // counter ends at 1.
    for (int gap = 1;; ++gap) {
        while (last > capacity_ && isEmpty(last)) --last;
        if (last <= capacity_ || gap >= last) break;
        if (!isEmpty(gap)) continue;
        box_.addToBoxNoSaving(key(gap), box_[key(last)]);
        clear(last);
    }
    box_.set(counterKey_, last - capacity_);
}

}  // namespace drunvald
