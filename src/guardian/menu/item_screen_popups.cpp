/*
 * Translates the equipment screen's requests into the parameters of the concrete item, talent and
 * skill popups. Each method builds its popup from the context and shows it, except the probe,
 * which only asks. The context's `update` travels along with each popup that is shown, so that a
 * change made there reaches the menu. The encyclopaedia and the check of worn gear go to optional
 * functions in the services instead.
 */
#include "guardian/menu/item_screen_popups.h"

#include "guardian/skills/skills_popup.h"
#include "items/ui/item_selection_popup.h"

namespace drunvald {

// Answers by building the same selection popup that the player would see, with `noShow` set and
// without a call to `show`, so the mark on a slot and the list behind it rest on the same item
// search. No `update` is passed, because nothing is chosen here.
bool ItemScreenPopups::itemsAvailable(const MenuPopupContext& context, const CandidateProbe& probe) {
    ItemSelectionPopup& popup = newItemSelectionPopup(services_.items, ItemSelectionParams{
                                                                           .g = context.view,
                                                                           .adventureID = context.adventureID,
                                                                           .changeType = probe.changeType,
                                                                           .changeSubType = probe.changeSubType,
                                                                           .slot = probe.slotKey,
                                                                           .minimumRarity = probe.minimumRarity,
                                                                           .noShow = true,
                                                                           .guardian = &context.guardian,
                                                                       });
    return popup.itemsAvailable(true);
}

// `changeable` decides two things at once: whether the item can be removed and whether a change
// type is given. For another player's guardian it is false, so `removable` is false and
// `changeType` keeps its default.
void ItemScreenPopups::openItemPopup(const MenuPopupContext& context, const EquippedItemRequest& request) {
    ItemPopupParams params{.g = context.view,
                           .item = request.item,
                           .adventureID = context.adventureID,
                           .guardian = &context.guardian,
                           .update = context.update,
                           .slot = request.slot.key,
                           .slotbox = &request.slotbox,
                           .removable = request.changeable,
                           .confirmSell = true,
                           .upgradeAvailable = request.upgradeAvailable};
    if (request.changeable) params.changeType = request.slot.changeType;
    newItemPopup(services_.items, std::move(params)).show();
}

void ItemScreenPopups::openItemSelection(const MenuPopupContext& context, const MenuSlot& slot) {
    newItemSelectionPopup(services_.items,
                          ItemSelectionParams{.g = context.view,
                                              .adventureID = context.adventureID,
                                              .changeType = slot.changeType,
                                              .slot = slot.key,
                                              .update =
                                                  [update = context.update](const std::optional<ItemChoice>&) {
                                                      // Calling an empty `std::function` throws, hence the
                                                      // test.
                                                      if (update) update();
                                                  },
                                              .guardian = &context.guardian})
        .show();
}

void ItemScreenPopups::openTalents(const MenuPopupContext& context) {
    TalentPopup* popup =
        newTalentPopup(services_.talents, TalentPopupParams{.g = &context.view,
                                                            .adventureID = context.adventureID,
                                                            .guardian = &context.guardian,
                                                            .otherPlayerStats = context.otherPlayerStats,
                                                            .update = context.update});
    // The talent popup comes as a pointer and may be null, in which case nothing opens.
    if (popup) popup->show();
}

void ItemScreenPopups::openSkills(const MenuPopupContext& context) {
    newAbilityselectionPopup(services_.items, SkillsPopupParams{.g = context.view,
                                                                .adventureID = context.adventureID,
                                                                .guardian = context.guardian,
                                                                .update = context.update,
                                                                .otherPlayerStats = context.otherPlayerStats})
        .show();
}

void ItemScreenPopups::openEncyclopaedia(Group& view) {
    if (services_.openEncyclopaedia) services_.openEncyclopaedia(view);
}

// Reached through the figure's host after each totalling of the gear, not just after a change by
// the player, so the function behind it has to cope with repeated calls for the same gear.
void ItemScreenPopups::gearTotalled(const Guardian& guardian) {
    if (services_.checkWornGear) services_.checkWornGear(guardian);
}

}  // namespace drunvald
