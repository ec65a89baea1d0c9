#include "combat/world/battlefield.h"

namespace drunvald {

Battlefield::Battlefield(Services outside, Layers groups, Params params)
    : services(outside),
      layers(groups),
      blockSize(params.blockSize),
      actionInterval(params.actionInterval),
      host(params.host),
      board(params.board) {}

void Battlefield::playSound(std::string_view key, Vec2 point) const {
    if (host && host->isOnScreen(point)) services.sounds.play(key);
}

void Battlefield::cleanup() {
    looks.cleanup();
    puffs.cleanup();
}

}  // namespace drunvald
