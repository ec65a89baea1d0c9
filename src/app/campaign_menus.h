#pragma once

#include "campaign/ui/world_map_menus.h"
#include "frame/ui/frame.h"

namespace drunvald {

/// What the world map reaches of the rest of the game. The settings, the encyclopaedia, the navigation column, the
/// item journals, the level-result sender and the achievements are still to be written; until then each of them says
/// in the log that it was asked for, and the map offers no settings button.
class CampaignMenus final : public WorldMapMenus {
public:
    explicit CampaignMenus(Frame& frame) : frame_(frame) {}

    bool offersSettings() const override { return false; }
    void openSettings(Group& parent) override;
    void openEncyclopaedia(Group& parent) override;
    void addNavigationColumn(Group& parent, AdventureId adventure, Statusbar& statusbar) override;
    void reportUsedItems(const std::string& uses) override;
    void checkAchievements(StorageBox& adventure) override;
    void showScores(std::string_view fields, StorageBox& adventure) override;
    void sendLevelSuccessMessage(Group& group, bool fetchAdventures, std::function<void()> onAnswered) override;
    void itemRequestAllowed(Group& group, bool quiet, std::function<void()> onAnswered) override;

private:
    void notYet(std::string_view what) const;

    Frame& frame_;
};

}  // namespace drunvald
