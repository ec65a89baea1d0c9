#include "frame/ui/game_scene.h"

namespace drunvald {

GameScene::GameScene(Group& parent, Frame& gameFrame) : Scene(parent), frame(gameFrame) {}

void GameScene::create() {
    frame.popups.clear();
    builtSize_ = frame.screen.size();
    if (DeviceSettings* device = frame.engine.system.device) device->setImmersiveSticky();
}

}  // namespace drunvald
