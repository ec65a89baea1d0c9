#pragma once

#include "items/slot_range.h"

namespace drunvald {

struct GameState;

/// The slots of a tab whose size the server has not told yet: those that may be filled, and those that the queries
/// over the whole bag look through.
inline constexpr int kDefaultSpaceToFill = 20;
inline constexpr int kDefaultSpaceToSearch = 60;

/// The text on a tab's button: the name the player gave it in the settings, else a fixed one.
std::string bagTabName(const StorageBox& settings, int tab);

/// Where an item may go within a bag tab.
struct BagPlacement {
    int tab = 1;
    bool save = true;
    bool forbidOverfill = false;
    /// Place it only on or beside a stack of its kind. Nothing is saved then.
    bool onlyStack = false;
};

/// What was taken out of the bag. `item` is there only if the whole wanted count was found: the last stack taken from
/// with the wanted count, which stands for the kind. `pieces` name each stack taken from, in bag order, with the count
/// taken from it, as the server must be told when the taking is spent.
struct BagTaking {
    int count = 0;
    std::optional<Item> item;
    std::vector<Item> pieces;
};

/// The account's store of items that nobody wears, seen across its tabs. It holds nothing itself: the tabs' boxes do.
class Bag {
public:
    Bag(GameState& state, int tabCount) : state_(state), tabCount_(tabCount) {}

    /// Tabs count from 1.
    SlotRange tab(int number) const;

    /// On false the caller still holds the item.
    [[nodiscard]] bool addItemToBag(Item item, BagPlacement placement = {});
    /// Offers loot to the stacks of the later tabs before it goes into the first.
    [[nodiscard]] bool addIncoming(const Item& item);

    int findItemCountInBag(const Item& kind) const;
    /// Takes what there is even when that is too little, so count first.
    BagTaking removeItemCountFromBag(const Item& kind, int wanted);

private:
    SlotRange slots(int number, int defaultSpace) const;

    GameState& state_;
    int tabCount_;
};

}  // namespace drunvald
