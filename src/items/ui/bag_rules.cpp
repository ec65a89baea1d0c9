/*
 * Holds the bag's rules as functions over items and storage boxes, with nothing drawn. A tab is a
 * StorageBox whose slots are texts under numbered keys, beside its bagSpace and
 * overfilledBagSpace; bagSlotText reads a slot and an empty Value clears one. Filters and limits
 * decide what matches, the settings part resizes tabs, and the mass actions merge, sort, sell and
 * move items. arrangeBagTab and moveSurplusToFirstTab write without saving and leave that to the
 * caller, while removeSoldItems and moveItemsToTab save the boxes themselves.
 */
#include "items/ui/bag_rules.h"

#include <algorithm>
#include <limits>

#include "engine/core/numbers.h"
#include "frame/state/game_state.h"
#include "frame/state/string_operations.h"
#include "items/bag.h"
#include "items/item_prices.h"
#include "items/item_string.h"

namespace drunvald {
namespace {

/// How far the settings look for items beyond a tab's slots, and for free slots in the first tab.
constexpr int kLastSurplusSlot = 1000;
constexpr int kLastFirstTabSlot = 2000;
/// More digits than a slot count can have; such a number is only ever capped.
constexpr size_t kLongestCount = 9;

std::string slotKey(int slot) {
    return "bS" + std::to_string(slot);
}

size_t slotOf(BagFilterGroup group) {
    return static_cast<size_t>(group) - 1;
}

bool hasSlot(BagFilterGroup group) {
    return group != BagFilterGroup::All && group != BagFilterGroup::Spacer;
}

bool joinsStack(const Item& a, const Item& b) {
    return isSameKind(a, b) && a.upgradeLvl == b.upgradeLvl && a.uid == b.uid;
}

std::optional<int> stackLimit(const Item& item) {
    return item.subType() ? item.subType()->stack : std::nullopt;
}

/// The highest slot from `from` to `last` that holds an item, or nothing.
std::optional<int> highestTaken(const StorageBox& box, int from, int last) {
    for (int slot = last; slot >= from; --slot) {
        if (bagSlotText(box, slot)) return slot;
    }
    return std::nullopt;
}

}  // namespace

// Filters and limits ---------------------------------------------------------------------------------------------

bool BagFilterState::anyOn() const {
    return std::ranges::any_of(rows, [](const BagFilterRow* row) { return row != nullptr; });
}

bool BagFilterState::holds(const BagFilterRow& row) const {
    if (row.group == BagFilterGroup::All) return !anyOn();
    if (!hasSlot(row.group)) return false;
    const BagFilterRow* held = rows[slotOf(row.group)];
    return held && held->text == row.text && held->number == row.number;
}

// Each group holds one row, so a new one replaces the old. Only the address is kept, so the row
// must outlive this state.
void BagFilterState::set(const BagFilterRow& row) {
    if (row.group == BagFilterGroup::All) clearAll();
    if (hasSlot(row.group)) rows[slotOf(row.group)] = &row;
}

void BagFilterState::clear(BagFilterGroup group) {
    if (group == BagFilterGroup::All) clearAll();
    if (hasSlot(group)) rows[slotOf(group)] = nullptr;
}

bool BagFilterState::matches(const Item& item) const {
    return std::ranges::all_of(rows, [&](const BagFilterRow* row) { return !row || itemMatchesFilter(item, *row); });
}

bool itemFitsRequirements(const std::optional<Item>& item, const BagLimits& limits, bool filterActive) {
    if (!item) return !filterActive;
    // An alloy below the top tier lifts the upper rarity limit. With maxRarity 3 and maxTier 5, an
    // item of rarity 4 passes at alloy 4 but not at alloy 5; minRarity and the allowed types still
    // apply to it.
    const bool belowTopTier = limits.maxTier && item->alloyID < *limits.maxTier;
    if (limits.maxRarity && item->rarityID > *limits.maxRarity && !belowTopTier) return false;
    if (limits.minRarity && item->rarityID < *limits.minRarity) return false;
    if (limits.maxTier && item->alloyID > *limits.maxTier) return false;
    return !limits.allowedTypes || std::ranges::find(*limits.allowedTypes, item->typeID) != limits.allowedTypes->end();
}

bool itemMatchesFilters(const std::optional<Item>& item, const BagLimits& limits, const BagFilterState& filters) {
    return item && itemFitsRequirements(item, limits, true) && filters.matches(*item);
}

// Slots count from 1: with 9 columns, slot 9 ends row 0 and slot 10 opens row 1. bagPackedPlace
// takes a count from 0 instead, so 9 cells shown before give that same place.
BagGridPlace bagHomePlace(int slot, int columns) {
    return {.column = (slot - 1) % columns, .row = (slot - 1) / columns};
}

BagGridPlace bagPackedPlace(int shownBefore, int columns) {
    return {.column = shownBefore % columns, .row = shownBefore / columns};
}

int bagSpaceOf(const StorageBox& box) {
    return std::max(0, box["bagSpace"].intOr(kDefaultSpaceToFill));
}

// Overflow slots follow the tab's own: a space of 80 with 3 overfilled gives slots 1 to 83.
int shownSlotsOf(const StorageBox& box) {
    return bagSpaceOf(box) + std::max(0, box["overfilledBagSpace"].intOr(0));
}

std::optional<std::string> bagSlotText(const StorageBox& box, int slot) {
    const Value& value = box[slotKey(slot)];
    // A missing value and a text that is no item both read as an empty slot.
    if (value.isNull()) return std::nullopt;
    std::string text = value.toText();
    if (!isItemSlotText(text)) return std::nullopt;
    return text;
}

// The settings ---------------------------------------------------------------------------------------------------

BagSpaceEntry readBagSpaceEntry(std::string_view typed, int maximum) {
    maximum = std::max(1, maximum);
    const bool isNegative = typed.starts_with('-');
    const std::string_view unsignedPart = isNegative ? typed.substr(1) : typed;
    const bool isWhole =
        !unsignedPart.empty() && std::ranges::all_of(unsignedPart, [](char c) { return c >= '0' && c <= '9'; });
    if (!isWhole) return {.bagSpace = 1, .fieldText = ""};
    // For zeros only, find_first_not_of returns npos, which min() turns into an empty rest; substr
    // would throw on npos itself. Typing 007 leaves 7.
    const std::string_view digits =
        unsignedPart.substr(std::min(unsignedPart.find_first_not_of('0'), unsignedPart.size()));
    // Nothing above 0: the tab keeps one slot, and the field what was typed.
    if (isNegative || digits.empty()) return {.bagSpace = 1};
    // The length is tested first, so stoi sees nine digits at most and cannot overflow an int.
    // With a maximum of 40, typing 50 gives 40 and rewrites the field to match.
    if (digits.size() > kLongestCount || std::stoi(std::string(digits)) > maximum)
        return {.bagSpace = maximum, .fieldText = std::to_string(maximum)};
    return {.bagSpace = std::stoi(std::string(digits))};
}

// Takes one slot at a time from each tab in turn, sparing the edited one and those down to 1,
// until the sum fits. {10, 5, 3} with a total of 15 and index 0 edited becomes {10, 3, 2}. Returns
// the slots still unassigned, 0 in this case.
int rebalanceBagSlots(std::span<int> spaces, int total, std::optional<size_t> edited) {
    long long sum = 0;
    for (const int space : spaces) sum += space;
    for (long long excess = sum - total; excess > 0;) {
        bool took = false;
        for (size_t i = 0; i < spaces.size() && excess > 0; ++i) {
            if (i == edited || spaces[i] <= 1) continue;
            --spaces[i], --excess, --sum, took = true;
        }
        if (!took) break;  // every other tab is down to one slot
    }
    return static_cast<int>(std::max(0LL, total - sum));
}

void moveSurplusToFirstTab(GameState& state, int tabCount) {
    StorageBox& first = state.localStorage.bagTab(1);
    // Kept across all tabs: slots of the first tab only fill up in this loop, so those already
    // passed need no second look.
    int freeFrom = 1;
    for (int number = 2; number <= tabCount; ++number) {
        StorageBox& box = state.localStorage.bagTab(number);
        const int space = bagSpaceOf(box);
        for (int slot = space + 1; slot <= kLastSurplusSlot; ++slot) {
            const std::optional<std::string> text = bagSlotText(box, slot);
            if (!text) continue;
            while (freeFrom <= kLastFirstTabSlot && bagSlotText(first, freeFrom)) ++freeFrom;
            if (freeFrom > kLastFirstTabSlot) break;  // it stays where it is rather than be lost
            first.addToBoxNoSaving(slotKey(freeFrom), *text);
            box.addToBoxNoSaving(slotKey(slot), {});
        }
        // What could not be moved has to stay within the shown slots: with a space of 20 and an
        // item left in slot 23, the overfill becomes 3.
        const std::optional<int> left = highestTaken(box, space + 1, kLastSurplusSlot);
        if (box["overfilledBagSpace"].isSet() || left)
            box.addToBoxNoSaving("overfilledBagSpace", left ? *left - space : 0);
    }
    // Done last, since moved items may have landed past the first tab's own space.
    const int firstSpace = bagSpaceOf(first);
    if (const std::optional<int> last = highestTaken(first, firstSpace, kLastFirstTabSlot))
        first.addToBoxNoSaving("overfilledBagSpace", *last - firstSpace);
}

// The mass actions -----------------------------------------------------------------------------------------------

namespace {

using SlotTexts = std::vector<std::optional<std::string>>;  // index 0 unused

/// Fills slot `i` from the later stacks of its kind, leaving what does not fit where it was.
void topUpStack(SlotTexts& texts, size_t i) {
    // Slot i must hold a text. With a limit of 10, a stack of 6 followed by stacks of 3 and 5
    // takes the 3 whole and 1 of the 5, leaving 10, an empty slot and 4.
    std::optional<Item> item = stringToItem(*texts[i]);
    const std::optional<int> limit = item ? stackLimit(*item) : std::nullopt;
    if (!limit) return;
    int count = item->count.value_or(1);
    for (size_t j = i + 1; j < texts.size() && count < *limit; ++j) {
        std::optional<Item> other = texts[j] ? stringToItem(*texts[j]) : std::nullopt;
        if (!other || !joinsStack(*item, *other)) continue;
        const int room = *limit - count;
        const int held = other->count.value_or(1);
        if (room < held) {
            other->count = held - room;
            texts[j] = itemToString(*other);
            count = *limit;
        } else {
            count += held;
            texts[j].reset();
        }
    }
    if (count == item->count.value_or(1)) return;
    item->count = count;
    texts[i] = itemToString(*item);
}

double pieceValue(const std::optional<std::string>& text) {
    const std::optional<Item> item = text ? stringToItem(*text) : std::nullopt;
    return item ? getTotalItemValue(*item, 1) : -std::numeric_limits<double>::infinity();
}

}  // namespace

// Covers the overflow slots too and works on a copy of the texts, which is written back at the
// end. Going up, each slot either tops itself up from later ones or, when empty, pulls the next
// taken one forward.
void arrangeBagTab(StorageBox& box) {
    const int space = bagSpaceOf(box);
    const auto n = static_cast<size_t>(shownSlotsOf(box));
    SlotTexts texts(n + 1);
    for (size_t slot = 1; slot <= n; ++slot) texts[slot] = bagSlotText(box, static_cast<int>(slot));

    for (size_t i = 1; i <= n; ++i) {
        if (texts[i]) {
            topUpStack(texts, i);
            continue;
        }
        const auto next = std::find_if(texts.begin() + static_cast<long>(i) + 1, texts.end(),
                                       [](const auto& text) { return text.has_value(); });
        if (next == texts.end()) break;
        texts[i] = std::exchange(*next, std::nullopt);  // moved in this pass: merged in the next one
    }

    const auto taken = static_cast<size_t>(std::ranges::count_if(texts, [](const auto& t) { return t.has_value(); }));
    const bool isPacked = std::all_of(texts.begin() + 1, texts.begin() + 1 + static_cast<long>(taken),
                                      [](const auto& text) { return text.has_value(); });
    if (isPacked) {
        // Sorts by the value of one piece, dearest first, so a large stack of cheap items comes
        // after a single dear one; equal values keep their order.
        std::stable_sort(texts.begin() + 1, texts.begin() + 1 + static_cast<long>(taken),
                         [](const auto& a, const auto& b) { return pieceValue(a) > pieceValue(b); });
    }
    for (size_t slot = 1; slot <= n; ++slot) {
        box.addToBoxNoSaving(slotKey(static_cast<int>(slot)), texts[slot] ? Value(*texts[slot]) : Value());
    }
    // Without this key the tab had no overflow slots, so there is nothing to record. Otherwise 83
    // taken slots in a space of 80 store 3, and a merge that frees enough of them stores 0.
    if (box["overfilledBagSpace"].isSet())
        box.addToBoxNoSaving("overfilledBagSpace", std::max(0, static_cast<int>(taken) - space));
}

std::string withLockMark(std::string itemString, bool locked) {
    if (locked) return lockedItemString(std::move(itemString));
    // A string without the lock mark comes back unchanged.
    return replaceAll(std::move(itemString), "YL1;", "YL0;");
}

// Two sales give a body such as a#3;b#1;| followed by the update id.
std::string sellRequestBody(std::span<const BagSale> sales, double updateID) {
    std::string body;
    for (const BagSale& sale : sales) body += sale.uid + "#" + std::to_string(sale.count) + ";";
    return body + "|" + numberText(updateID);
}

namespace {

/// Takes `count` pieces of the UID from wherever they lie now.
void takeByUid(GameState& state, int tabCount, const std::string& uid, int count) {
    for (int number = 1; number <= tabCount && count > 0; ++number) {
        StorageBox& box = state.localStorage.bagTab(number);
        for (int slot = 1; slot <= shownSlotsOf(box) && count > 0; ++slot) {
            const std::optional<std::string> text = bagSlotText(box, slot);
            std::optional<Item> item = text ? stringToItem(*text) : std::nullopt;
            if (!item || item->uid != uid) continue;
            // A missing or zero count stands for one piece, so each match uses up at least 1 of
            // count.
            const int held = std::max(1, item->count.value_or(1));
            const int taken = std::min(held, count);
            count -= taken;
            item->count = held - taken;
            // Taking 5 from stacks of 3 and 4 empties the first slot and leaves 2 in the second.
            box.addToBoxNoSaving(slotKey(slot), taken == held ? Value() : Value(itemToString(*item)));
        }
    }
}

}  // namespace

void removeSoldItems(GameState& state, int tabCount, std::span<const BagSale> sales) {
    for (const BagSale& sale : sales) {
        StorageBox& box = state.localStorage.bagTab(sale.tab);
        // The slot is cleared outright only if it still holds exactly the text that was sold; if
        // the item was moved or changed meanwhile, its pieces are looked for by UID in all tabs.
        if (bagSlotText(box, sale.slot) == sale.itemString) {
            box.addToBoxNoSaving(slotKey(sale.slot), {});
        } else {
            takeByUid(state, tabCount, sale.uid, sale.count);
        }
        state.lookupTable.addToBoxNoSaving(sale.uid, {});
    }
    // takeByUid may have reached into any tab, so all are saved, once, after the last sale.
    for (int number = 1; number <= tabCount; ++number) state.localStorage.bagTab(number).saveBox();
    state.lookupTable.saveBox();
}

TabMove moveItemsToTab(GameState& state, int from, std::span<const int> slots, int to) {
    StorageBox& source = state.localStorage.bagTab(from);
    Bag bag(state, std::max({state.globalData.bagTabCount, from, to}));
    TabMove move;
    for (const int slot : slots) {
        const std::optional<std::string> text = bagSlotText(source, slot);
        const std::optional<Item> item = text ? stringToItem(*text) : std::nullopt;
        if (!item) continue;
        // The item leaves first, so that moving within one tab never joins a stack to itself.
        source.addToBoxNoSaving(slotKey(slot), {});
        // On refusal the old text goes back and the loop ends: items moved before stay moved,
        // later ones stay put. Saving waits until after the loop.
        if (!bag.addItemToBag(*item, {.tab = to, .save = false, .forbidOverfill = true})) {
            source.addToBoxNoSaving(slotKey(slot), *text);
            move.isFull = true;
            break;
        }
        ++move.moved;
    }
    if (move.moved > 0) {
        source.saveBox();
        state.localStorage.bagTab(to).saveBox();
    }
    return move;
}

std::vector<int> transferSelection(StorageBox& bag, std::span<const int> selectedSlots,
                                   std::span<const BagInputSlot> inputs, std::optional<PartialSelection> partial) {
    std::vector<int> moved;
    for (const int slot : selectedSlots) {
        const std::optional<std::string> text = bagSlotText(bag, slot);
        std::optional<Item> item = text ? stringToItem(*text) : std::nullopt;
        // Locked items stay in the bag even when selected.
        if (!item || item->locked.value_or(0) != 0) continue;
        const auto free = std::ranges::find_if(inputs, [](const BagInputSlot& input) {
            return input.advbox && (*input.advbox)[input.slotString].toText().empty();
        });
        if (free == inputs.end()) break;
        const int count = item->count.value_or(1);
        // Choosing 4 of a stack of 10 leaves 6 in the bag and puts 4 into the input slot. A
        // partial count of 0 or less, or one that covers the stack, moves it whole.
        if (partial && partial->slot == slot && partial->count > 0 && partial->count < count) {
            item->count = count - partial->count;
            bag.set(slotKey(slot), itemToString(*item));
            item->count = partial->count;
            free->advbox->set(free->slotString, itemToString(*item));
        } else {
            free->advbox->set(free->slotString, *text);
            bag.set(slotKey(slot), {});
        }
        moved.push_back(slot);
    }
    return moved;
}

}  // namespace drunvald
