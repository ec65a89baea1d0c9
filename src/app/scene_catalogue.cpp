#include "app/scene_catalogue.h"

#include "app/application.h"
#include "app/campaign_menus.h"
#include "campaign/ui/world_map_scene.h"
#include "frame/ui/loading_scene.h"
#include "online/requests.h"
#include "online/ui/login_scene.h"

namespace drunvald {

void defineScenes(Scenes& scenes, Frame& frame, Requests& requests, LoginMenus& menus) {
    scenes.define<LoadingScene>(LoadingScene::kName, frame);
    scenes.define<LoginScene>(Application::kFirstScene, frame, requests, menus);
    auto campaign = std::make_shared<CampaignMenus>(frame);
    scenes.define(WorldMapScene::kName, [&frame, &requests, campaign](Group& parent) -> Scene& {
        return parent.add<WorldMapScene>(frame, requests, *campaign);
    });
}

}  // namespace drunvald
