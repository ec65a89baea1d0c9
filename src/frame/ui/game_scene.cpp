/*
 * Prepares each scene on entry and reads back what an earlier one kept.
 */
#include "frame/ui/game_scene.h"

namespace drunvald {

GameScene::GameScene(Group& parent, Frame& gameFrame) : Scene(parent), frame(gameFrame) {}

void GameScene::create() {
    frame.popups.clear();
    builtSize_ = frame.screen.size();
    if (DeviceSettings* device = frame.engine.system.device) device->setImmersiveSticky();
}

const Value& GameScene::keptInputOnEntry() const {
    // Static, so that the returned reference outlives the call.
    static const Value none;
    const Value* entry = params<Value>();
    return entry ? (*entry)[kKeptInputKey] : none;
}

}  // namespace drunvald
