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

bool GameMenus::sendUsedConsumables(std::function<void()> onConfirmed) {
    return items_.sendUsedConsumables([onConfirmed = std::move(onConfirmed)](const std::optional<std::string>&) {
        if (onConfirmed) onConfirmed();
    });
}

}  // namespace drunvald
