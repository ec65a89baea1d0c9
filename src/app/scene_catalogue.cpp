#include "app/scene_catalogue.h"

#include "frame/ui/loading_scene.h"
#include "online/requests.h"

namespace drunvald {

void defineScenes(Scenes& scenes, Frame& frame, [[maybe_unused]] Requests& requests) {
    scenes.define<LoadingScene>(LoadingScene::kName, frame);
}

}  // namespace drunvald
