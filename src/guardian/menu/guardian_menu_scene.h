#pragma once

#include "frame/ui/journal_resender.h"
#include "guardian/menu/guardian_menu.h"
#include "hud/statusbar.h"
#include "online/ui/navigation_overlay.h"
#include "online/ui/online_scene.h"

namespace drunvald {

/// "guardian_menu": the player's own guardian's equipment screen over the whole screen, with the status bar of
/// experience, level and diamonds, the navigation column and, while a journal waits for the server, the sync button.
/// Its parameter is the adventure slot; the back button leads to that slot's world map.
class GuardianMenuScene final : public OnlineScene, public PlacementScreen {
public:
    static constexpr const char* kName = "guardian_menu";
    static constexpr double kStatusbarShift = 0.05;

    struct Services {
        MenuPopups& popups;
        JournalResender& journals;
        /// The bag behind the navigation column's bag button.
        BagOpener* bag = nullptr;
    };

    GuardianMenuScene(Group& parent, Frame& frame, Requests& requests, Services services);

    /// The sync button while a journal waits, else the diamonds counter. The menu calls it after every change.
    void update() override;
    bool gotoPreviousScene() override;
    std::optional<int> adventureID() const override { return adventureID_; }

    GuardianMenu* menu() const { return menu_.get(); }
    Statusbar* statusbar() const { return statusbar_; }
    NavigationOverlay* navigationOverlay() const { return navigationOverlay_; }
    Button* syncButton() const { return syncButton_.get(); }

protected:
    void create() override;
    void didShow() override;
    void willHide() override;

private:
    void addStatusbar();
    void showItemsTutorial();

    Services services_;
    AdventureId adventureID_ = 1;
    Statusbar* statusbar_ = nullptr;
    NavigationOverlay* navigationOverlay_ = nullptr;
    Ref<GuardianMenu> menu_;
    Ref<Button> syncButton_;
};

}  // namespace drunvald
