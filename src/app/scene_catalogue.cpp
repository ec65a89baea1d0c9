#include "app/scene_catalogue.h"

#include "app/application.h"
#include "frame/ui/loading_scene.h"
#include "online/requests.h"
#include "online/ui/adventure_slots_scene.h"
#include "online/ui/guardian_creation_scene.h"
#include "online/ui/login_scene.h"

namespace drunvald {

void defineScenes(Scenes& scenes, Frame& frame, Requests& requests, LoginMenus& menus) {
    scenes.define<LoadingScene>(LoadingScene::kName, frame);
    scenes.define<LoginScene>(Application::kFirstScene, frame, requests, menus);
    scenes.define<AdventureSlotsScene>(std::string(AdventureSlotsScene::kName), frame, requests);
    scenes.define<GuardianCreationScene>(std::string(GuardianCreationScene::kName), frame, requests);
}

}  // namespace drunvald
