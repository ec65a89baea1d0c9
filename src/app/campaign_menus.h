/*
 * Implements the world map's menu interface on top of the menus, the account's services and the
 * bag, so that the map depends on that interface alone.
 */
#pragma once

#include "app/game_menus.h"
#include "campaign/ui/world_map_menus.h"
#include "online/account_services.h"

namespace drunvald {

// A declaration is enough here, since this header only keeps a reference.
class BagOpener;

/// What the world map reaches of the rest of the game.
class CampaignMenus final : public WorldMapMenus {
public:
    CampaignMenus(Frame& frame, GameMenus& menus, AccountServices& account, BagOpener& bag)
        : frame_(frame), menus_(menus), account_(account), bag_(bag) {}

    bool offersSettings() const override { return true; }
    void openSettings(Group& parent) override;
    void openEncyclopaedia(Group& parent) override;
    void addNavigationColumn(Group& parent, AdventureId adventure, Statusbar& statusbar) override;
    void reportUsedItems(const std::string& uses) override;
    void checkAchievements(StorageBox& adventure) override;
    void showScores(std::string_view fields, StorageBox& adventure) override;
    void sendLevelSuccessMessage(Group& group, bool fetchAdventures, std::function<void()> onAnswered) override;
    void itemRequestAllowed(Group& group, bool quiet, std::function<void()> onAnswered) override;

private:
    // None of the four is owned. They are references, so each must outlive this object and cannot
    // be exchanged later.
    Frame& frame_;
    GameMenus& menus_;
    AccountServices& account_;
    BagOpener& bag_;
};

}  // namespace drunvald
