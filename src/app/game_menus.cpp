#include "app/game_menus.h"

#include "items/catalogue.h"
#include "online/ui/language_popup.h"
#include "online/ui/settings_popup.h"

namespace drunvald {

void GameMenus::openSettings(Group& parent) {
    parent.add<SettingsPopup>(frame_, links_).show();
}

void GameMenus::openLanguages(Group& parent) {
    parent.add<LanguagePopup>(frame_).show();
}

bool GameMenus::isItemConverterValid() const {
    return checkConverterValidity();
}

// In the order in which the end of a level sent them, so that the result carries the placement version that the
// confirmed consumables gave it the first time.
void GameMenus::sendPendingReports() {
    items_.sendUsedConsumables();
    levelResults_.sendLevelSuccessMessage();
}

}  // namespace drunvald
