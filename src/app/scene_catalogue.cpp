#include "app/scene_catalogue.h"

#include "app/application.h"
#include "app/game_menus.h"
#include "campaign/ui/world_map_scene.h"
#include "frame/ui/loading_scene.h"
#include "online/requests.h"
#include "online/ui/adventure_slots_scene.h"
#include "online/ui/guardian_creation_scene.h"
#include "online/ui/login_scene.h"
#include "online/ui/main_menu_scene.h"

namespace drunvald {

void defineScenes(Scenes& scenes, Frame& frame, Requests& requests, GameMenus& menus, WorldMapMenus& campaign) {
    scenes.define<LoadingScene>(LoadingScene::kName, frame);
    scenes.define<LoginScene>(Application::kFirstScene, frame, requests, static_cast<LoginMenus&>(menus));
    scenes.define<MainMenuScene>(std::string(MainMenuScene::kName), frame, requests, static_cast<MenuServices&>(menus));
    scenes.define<AdventureSlotsScene>(std::string(AdventureSlotsScene::kName), frame, requests);
    scenes.define<GuardianCreationScene>(std::string(GuardianCreationScene::kName), frame, requests);
    scenes.define(WorldMapScene::kName, [&frame, &requests, &campaign](Group& parent) -> Scene& {
        return parent.add<WorldMapScene>(frame, requests, campaign);
    });
}

}  // namespace drunvald
