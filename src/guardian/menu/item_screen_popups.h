#pragma once

#include "guardian/menu/menu_popups.h"
#include "items/ui/item_popup.h"
#include "talents/ui/talent_popup.h"

namespace drunvald {

/// The equipment screen's popups as the game has them: the item popup, the item selection list and its probe, the
/// talent tree and the skills list.
class ItemScreenPopups final : public MenuPopups {
public:
    struct Services {
        ItemPopupServices items;
        TalentPopupServices talents;
        /// Without one, the encyclopaedia button does nothing.
        std::function<void(Group& view)> openEncyclopaedia;
        /// The achievements of the worn gear, after each recomputation; may be empty.
        std::function<void(const Guardian& guardian)> checkWornGear;
    };

    explicit ItemScreenPopups(Services services) : services_(std::move(services)) {}

    bool itemsAvailable(const MenuPopupContext& context, const CandidateProbe& probe) override;
    void openItemPopup(const MenuPopupContext& context, const EquippedItemRequest& request) override;
    void openItemSelection(const MenuPopupContext& context, const MenuSlot& slot) override;
    void openTalents(const MenuPopupContext& context) override;
    void openSkills(const MenuPopupContext& context) override;
    void openEncyclopaedia(Group& view) override;
    void gearTotalled(const Guardian& guardian) override;

private:
    Services services_;
};

}  // namespace drunvald
