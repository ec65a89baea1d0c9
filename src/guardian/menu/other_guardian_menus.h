#pragma once

#include "guardian/menu/guardian_menu.h"
#include "online/character_snapshot.h"

namespace drunvald {

/// Shows another player's guardian read-only over whatever scene is current, from the adventure box it was written
/// into. Leaving it, by the back button or the deselect key, removes the menu and then runs the caller's `onBack`.
class OtherGuardianMenus final : public GuardianMenus {
public:
    OtherGuardianMenus(Frame& frame, MenuPopups& popups) : frame_(frame), popups_(popups) {}

    void showOtherGuardian(AdventureId adventure, std::function<void()> onBack) override;

    /// The menu on show, if any.
    GuardianMenu* menu() const { return menu_.get(); }

private:
    Frame& frame_;
    MenuPopups& popups_;
    Ref<GuardianMenu> menu_;
};

}  // namespace drunvald
