/*
 * Decides from stored values alone when the menu shows an exclamation mark or the items tutorial.
 */
#include "guardian/menu/menu_marks.h"

#include "items/item_string.h"
#include "items/ui/bag_rules.h"

namespace drunvald {
namespace {

/// Rarities from this one up are never marked for a better item.
constexpr int kMarkedRarityBelow = 2;

}  // namespace

std::optional<BetterItemQuery> betterItemQuery(int slot, std::string_view slotString) {
    if (!isItemSlotText(slotString)) return BetterItemQuery{.slot = slot};
    const std::optional<Item> item = stringToItem(slotString);
    // Text that does not parse as an item gets no query. A rarity of 1 asks for at least 2, while
    // a rarity of 2 ends here.
    if (!item || item->rarityID >= kMarkedRarityBelow) return std::nullopt;
    return BetterItemQuery{.slot = slot, .minimumRarity = item->rarityID + 1};
}

bool talentsMarkShown(const StorageBox& adventure) {
    // With level 5, 4 used points show the mark and 5 hide it; an empty box compares 0 with 1 and
    // shows it.
    return adventure["usedTalentPoints"].numberOr(0) < adventure["guardianLevel"].numberOr(1);
}

bool itemsTutorialDue(const StorageBox& adventure, const StorageBox& settings) {
    return adventure["spidercaves1d0"].numberOr(0) > 0 && !adventure["spidercaves3d0"].isSet() &&
           !settings["tut_items2_shown"].isSet();
}

}  // namespace drunvald
