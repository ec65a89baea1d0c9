/*
 * Decides which bag items a selection list offers and which of them may go into the target slot.
 * listSelectableItems walks the tabs and puts each item through three steps: the type test, the
 * merging of kinds already taken, and the remaining filters. What is left becomes an entry, and
 * itemMayGoIntoSlot then decides only whether its button works. So an item can be listed and still
 * be barred, for instance by the guardian's level.
 */
#include <algorithm>

#include "frame/state/game_state.h"
#include "items/bag.h"
#include "items/item_string.h"
#include "items/slot_range.h"
#include "items/ui/item_selection_popup.h"

namespace drunvald {
namespace {

// An item without a subtype or a recipe gives an empty creator, so it fails a restriction that
// names one.
std::string_view creatorOf(const Item& item) {
    const ItemSubTypeRow* subType = item.subType();
    return subType && subType->recipe ? subType->recipe->creator : std::string_view{};
}

std::string_view elementOf(const Item& item) {
    const ItemSubTypeRow* subType = item.subType();
    return subType ? subType->element : std::string_view{};
}

// A string that cannot be parsed matches no item.
bool isOfKind(const Item& item, const std::string& itemString) {
    const std::optional<Item> other = stringToItem(itemString);
    return other && isSameKind(item, *other);
}

/// A box without a path, such as the town's, takes only what no class restricts.
bool fitsBoxGuardian(const Item& item, const StorageBox& advbox, std::optional<int> level) {
    const std::optional<GuardianPath> path = parseGuardianPath(advbox["guardianPath"].toText());
    // Without a level only the path is tested.
    if (path) return itemFitsGuardian(item, *path, level);
    const ItemSubTypeRow* subType = item.subType();
    const bool unrestricted = !subType || subType->classes.empty();
    return unrestricted && (!level || *level >= levelRestriction(item));
}

// `changeType` must be set, as it is read unchecked; listSelectableItems returns early without it.
bool isCandidate(const Item& item, const SelectionFilter& filter) {
    if (item.type().name != *filter.changeType) return false;
    return !filter.changeSubType || item.subTypeID == filter.changeSubType;
}

bool passesFilters(const Item& item, const StorageBox& advbox, const SelectionFilter& filter) {
    if (filter.recipeCreatorRestriction && creatorOf(item) != *filter.recipeCreatorRestriction) return false;
    // The limit itself still passes: with 3, an alloyID of 3 is listed and 4 is not.
    if (filter.recipeCreatorLvlRestriction && item.alloyID > *filter.recipeCreatorLvlRestriction) return false;
    if (filter.minimumRarity && item.rarityID < *filter.minimumRarity) return false;
    if (filter.onlySameItems && !isOfKind(item, *filter.onlySameItems)) return false;
    if (filter.element && item.type().itemClass == ItemClass::Rune && elementOf(item) != *filter.element) return false;
    // The level is left out on purpose of the listing: an item above the guardian's level gets a
    // row, and itemMayGoIntoSlot disables its button.
    return fitsBoxGuardian(item, advbox, std::nullopt);
}

/// The walk's memory of the kinds already taken: the caller's own entries first, then one per merged row.
struct DuplicateKinds {
    // Runs parallel to `rows`; both must grow together.
    std::vector<std::string> strings;
    std::vector<std::optional<size_t>> rows;  ///< The entry of this walk that each string belongs to.

    /// True when the item is of a kind already taken; its count then joins that kind's row, if this walk made it.
    bool absorb(const Item& item, std::vector<SelectionEntry>& entries) const {
        for (size_t index = 0; index < strings.size(); ++index) {
            if (!isOfKind(item, strings[index])) continue;
            // A kind from the caller's own list has no row here, so its items are dropped without
            // being counted.
            if (rows[index]) {
                std::optional<int>& count = entries[*rows[index]].duplicateCount;
                // An item without a count stands for one: after a first stack of 3, a single item
                // and a stack of 5 bring the row to 4 and then 9.
                count = count.value_or(0) + item.count.value_or(1);
            }
            return true;
        }
        return false;
    }
};

}  // namespace

bool itemMayGoIntoSlot(const Item& item, const StorageBox& advbox, const SlotLimits& limits) {
    // A box without a numeric level sets no level limit at all, rather than a limit of 0.
    const std::optional<int> level =
        advbox["guardianLevel"].isNumber() ? std::optional<int>(advbox["guardianLevel"].intOr(0)) : std::nullopt;
    if (!fitsBoxGuardian(item, advbox, level)) return false;
    // A lower tier lifts `maxrank` but not `maxRarity`. With a restriction of 3 and a `maxrank` of
    // 2, an item of rarity 4 passes this test at alloyID 2 and fails at alloyID 3.
    const bool lowerTier = limits.recipeCreatorLvlRestriction && item.alloyID < *limits.recipeCreatorLvlRestriction;
    if (limits.maxrank && item.rarityID > *limits.maxrank && !lowerTier) return false;
    return !limits.maxRarity || item.rarityID <= *limits.maxRarity;
}

SelectionList listSelectableItems(GameState& state, const StorageBox& advbox, const SelectionFilter& filter) {
    SelectionList list;
    if (!filter.changeType) return list;
    DuplicateKinds kinds;
    if (filter.avoidDuplicates) {
        kinds.strings = *filter.avoidDuplicates;
        kinds.rows.assign(kinds.strings.size(), std::nullopt);
    }
    for (int tab = 1; tab <= state.globalData.bagTabCount; ++tab) {
        StorageBox& box = state.localStorage.bagTab(tab);
        const SlotRange range{box, "bS", box["bagSpace"].intOr(kDefaultSpaceToSearch), "overfilledBagSpace"};
        for (int slot = 1; slot <= range.size(); ++slot) {
            if (range.isEmpty(slot)) continue;
            const std::optional<Item> item = range.itemAt(slot);
            if (!item || !isCandidate(*item, filter)) continue;
            // Merging comes before the filters, but a kind is remembered only once an item of it
            // has passed them. The row keeps the tab and slot of that first item, and its button
            // acts on them.
            if (filter.avoidDuplicates && kinds.absorb(*item, list.entries)) continue;
            if (!passesFilters(*item, advbox, filter)) continue;

            // Counts rows, not stacks: items merged into an earlier row never get here.
            ++list.itemCount;
            SelectionEntry entry{.tab = tab,
                                 .slot = slot,
                                 .itemString = box["bS" + std::to_string(slot)].toText(),
                                 .item = *item,
                                 .mayGoIntoSlot = itemMayGoIntoSlot(*item, advbox, filter.limits)};
            if (!entry.mayGoIntoSlot && filter.recipeCreatorRestriction) list.hasHighLevelRecipes = true;
            if (filter.avoidDuplicates) {
                entry.duplicateCount = item->count.value_or(1);
                kinds.strings.push_back(entry.itemString);
                // The index is noted before the entry is pushed, when the size is exactly the
                // place it will take. An index also stays valid when the vector reallocates, which
                // a pointer would not.
                kinds.rows.push_back(list.entries.size());
            }
            list.entries.push_back(std::move(entry));
        }
    }
    return list;
}

// `recipeCreatorLvlRestriction` goes in twice, as the ceiling of the listing and as the tier below
// which `maxrank` is lifted. With 3, tier 4 is not listed, tier 3 must keep to `maxrank` and tier
// 2 need not.
SelectionFilter ItemSelectionParams::filter() const {
    return {.changeType = changeType,
            .changeSubType = changeSubType,
            .element = element,
            .minimumRarity = minimumRarity,
            .onlySameItems = onlySameItems,
            .recipeCreatorRestriction = recipeCreatorRestriction,
            .recipeCreatorLvlRestriction = recipeCreatorLvlRestriction,
            .limits = {.maxrank = maxrank,
                       .maxRarity = maxRarity,
                       .recipeCreatorLvlRestriction = recipeCreatorLvlRestriction},
            .avoidDuplicates = avoidDuplicates};
}

}  // namespace drunvald
