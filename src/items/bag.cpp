/*
 * Fills, searches and empties the account's bag by way of slot ranges over the tabs' stored boxes.
 * Adding tries stacks of the same kind first, then free base slots, then the overflow; counting
 * and taking walk the tabs in order from 1. Changes land in the boxes, so a tab must be saved
 * after its slots change.
 */
#include "items/bag.h"

#include <algorithm>

#include "engine/core/numbers.h"
#include "frame/state/game_state.h"

namespace drunvald {
namespace {

constexpr int kOverflowReach = 501;

}  // namespace

SlotRange Bag::slots(int number, int defaultSpace) const {
    StorageBox& box = state_.localStorage.bagTab(number);
    return {box, "bS", box["bagSpace"].intOr(defaultSpace), "overfilledBagSpace"};
}

std::string bagTabName(const StorageBox& settings, int tab) {
    const std::string fallback = tab == 1 ? "Default" : "Bag Tab " + std::to_string(tab);
    return settings["BagName" + std::to_string(tab)].stringOr(fallback);
}

SlotRange Bag::tab(int number) const {
    return slots(number, kDefaultSpaceToFill);
}

// The lock is set after the stack search, so joinStack sees the item as it came in. An onlyStack
// call returns before the save, which leaves saving to the caller, as addIncoming does.
bool Bag::addItemToBag(Item item, BagPlacement placement) {
    SlotRange range = tab(placement.tab);
    const auto stacking = range.joinStack(item, range.size() - (placement.forbidOverfill ? range.overflow() : 0));
    bool isPlaced = stacking == SlotRange::Stacking::Joined;

    if (item.type().itemClass == ItemClass::Material && state_.databox["isLockMaterialsOn"].boolOr(true))
        item.locked = 1;
    // OnlyFullStacks means that the kind is in this tab but no stack had room, so a new stack may
    // be opened in a base slot.
    if (placement.onlyStack)
        return isPlaced || (stacking == SlotRange::Stacking::OnlyFullStacks && range.putInBase(item));

    isPlaced =
        isPlaced || range.putInBase(item) || (!placement.forbidOverfill && range.putInOverflow(item, kOverflowReach));
    if (isPlaced && placement.save) {
        state_.localStorage.bagTab(placement.tab).saveBox();
        state_.lookupTable.saveBox();
    }
    return isPlaced;
}

bool Bag::addIncoming(const Item& item) {
    // Starts at 2 because the final call, with the default placement, covers tab 1.
    for (int number = 2; number <= tabCount_; ++number) {
        if (!addItemToBag(item, {.tab = number, .forbidOverfill = true, .onlyStack = true})) continue;
        state_.localStorage.bagTab(number).saveBox();
        return true;
    }
    return addItemToBag(item);
}

int Bag::findItemCountInBag(const Item& kind) const {
    double count = 0;  // counts come from outside and could overflow an int
    for (int number = 1; number <= tabCount_; ++number) {
        const SlotRange range = slots(number, kDefaultSpaceToSearch);
        for (int slot = 1; slot <= range.size(); ++slot) {
            const std::optional<Item> item = range.itemAt(slot);
            if (item && isSameKind(*item, kind)) count += std::max(0, item->count.value_or(1));
        }
    }
    return toInt(count);
}

// Wanting 5 from stacks of 3 and 4 clears the first slot and leaves 2 in the second; the pieces
// count 3 and 2, and `item` counts 5.
BagTaking Bag::removeItemCountFromBag(const Item& kind, int wanted) {
    BagTaking taking;
    for (int number = 1; number <= tabCount_ && taking.count < wanted; ++number) {
        SlotRange range = slots(number, kDefaultSpaceToSearch);
        for (int slot = 1; slot <= range.size() && taking.count < wanted; ++slot) {
            std::optional<Item> item = range.itemAt(slot);
            if (!item || !isSameKind(*item, kind)) continue;
            const int held = std::max(0, item->count.value_or(1));
            const int taken = std::min(held, wanted - taking.count);
            taking.count += taken;
            // One copy serves three times: as the rest put back, as the piece taken and as the
            // kind with the wanted count.
            item->count = held - taken;
            taken == held ? range.clear(slot) : range.put(slot, *item);
            item->count = taken;
            taking.pieces.push_back(*item);
            item->count = wanted;
            if (taking.count == wanted) taking.item = item;
        }
        state_.localStorage.bagTab(number).saveBox();
    }
    return taking;
}

}  // namespace drunvald
