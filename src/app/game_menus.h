#pragma once

#include "items/item_requests.h"
#include "online/adventure_sync.h"
#include "online/level_results.h"
#include "online/ui/login_scene.h"
#include "online/ui/main_menu_scene.h"
#include "online/ui/outside_links.h"

namespace drunvald {

/// The popups that the login and the menu open, and what the menu brings into step with the server.
class GameMenus final : public LoginMenus, public MenuServices {
public:
    GameMenus(Frame& frame, ItemRequests& items, AdventureSync& adventures, LevelResults& levelResults,
              OutsideLinks links = {})
        : frame_(frame),
          items_(items),
          adventures_(adventures),
          levelResults_(levelResults),
          links_(std::move(links)) {}

    bool offersSettings() const override { return true; }
    void openSettings(Group& parent) override;
    void openLanguages(Group& parent) override;
    std::string storePage() const override { return links_.storePage; }
    const OutsideLinks& links() const { return links_; }

    bool isItemConverterValid() const override;
    void sendPendingReports() override;
    void fetchAdvTable() override { adventures_.fetchAdvTable({.waitsForTurn = true}); }
    void sendUsedConsumables() { items_.sendUsedConsumables(); }
    /// Sends the first item journal that waits, or says that one is open.
    bool resendItemJournal(bool quiet, std::function<void()> onAnswered = {}) {
        return items_.itemRequestAllowed(quiet, std::move(onAnswered));
    }

private:
    Frame& frame_;
    ItemRequests& items_;
    AdventureSync& adventures_;
    LevelResults& levelResults_;
    OutsideLinks links_;
};

}  // namespace drunvald
