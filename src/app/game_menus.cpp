#include "app/game_menus.h"

#include "online/ui/language_popup.h"

namespace drunvald {

void GameMenus::openSettings(Group& /*parent*/) {
    frame_.engine.system.log.error("The settings popup is asked for, but the game offers none yet");
}

void GameMenus::openLanguages(Group& parent) {
    parent.add<LanguagePopup>(frame_).show();
}

}  // namespace drunvald
