/*
 * Passes the world map's requests on to the parts of the game that answer them. Settings and item
 * reports go to the game's menus, achievements and level results to the account's services, and
 * the encyclopaedia and navigation column are made here on the group given. Callbacks are moved
 * along, not run here.
 */
#include "app/campaign_menus.h"

#include "encyclopaedia/wiki_popup.h"
#include "online/ui/navigation_overlay.h"

namespace drunvald {

void CampaignMenus::openSettings(Group& parent) {
    menus_.openSettings(parent);
}

void CampaignMenus::openEncyclopaedia(Group& parent) {
    newWikiPopup({.frame = frame_, .multipliers = account_.multipliers}, {.g = &parent});
}

void CampaignMenus::addNavigationColumn(Group& parent, AdventureId adventure, Statusbar& statusbar) {
    newNavigationOverlay(frame_, {.g = parent,
                                  .adventureID = adventure,
                                  .statusbar = &statusbar,
                                  .parentScene = std::string(navigation_places::kWorldMap),
                                  .bag = &bag_});
}

// The text is not passed on; the call only tells the menus to send the used consumables.
void CampaignMenus::reportUsedItems(const std::string& /*uses*/) {
    menus_.sendUsedConsumables();
}

void CampaignMenus::checkAchievements(StorageBox& adventure) {
    account_.achievements.checkForCompletedAchievements(adventure);
}

void CampaignMenus::showScores(std::string_view fields, StorageBox& adventure) {
    account_.levelResults.checkForLeaderBoard(fields, adventure);
}

// `fetchAdventures` decides whether the answer brings a full refresh, and `onAnswered` travels as
// the message's `update`. The group is not used.
void CampaignMenus::sendLevelSuccessMessage(Group& /*group*/, bool fetchAdventures, std::function<void()> onAnswered) {
    account_.levelResults.sendLevelSuccessMessage({.fullRefresh = fetchAdventures, .update = std::move(onAnswered)});
}

void CampaignMenus::itemRequestAllowed(Group& /*group*/, bool quiet, std::function<void()> onAnswered) {
    menus_.resendItemJournal(quiet, std::move(onAnswered));
}

}  // namespace drunvald
