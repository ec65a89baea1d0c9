/*
 * Runs the shared parts of one battle: sounds, pools, and the tick, pause and resume of its
 * effects. The effect lists hold references that become empty when an entry ends, and they are
 * pruned after each walk.
 */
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
    projectiles.cleanup();
}

namespace {

/// Whoever acts may add to or end the list's entries, so a tick walks a copy and then drops those that are gone.
template <class Entry>
void forEachLiving(std::vector<Ref<Entry>>& list, void (Entry::*action)()) {
    const std::vector<Ref<Entry>> walked = list;
    for (const Ref<Entry>& entry : walked) {
        // An entry may have been ended by one that acted before it in the same walk.
        if (Entry* living = entry.get()) (living->*action)();
    }
    std::erase_if(list, [](const Ref<Entry>& entry) { return !entry; });
}

}  // namespace

void Battlefield::performEffects() {
    forEachLiving(collisionProjectiles, &Projectile::performAction);
    // Copied only after the projectiles have acted, so a ground effect that one of them adds to
    // the list acts in this same tick.
    forEachLiving(groundEffects, &GroundEffect::performAction);
    std::erase_if(deflectableList, [](const Ref<Deflectable>& entry) { return !entry; });
}

void Battlefield::pauseEffects() {
    // Flights are paused through their transition tag, so the projectiles need no walk.
    transitions().pause(kFlightTag);
    forEachLiving(groundEffects, &GroundEffect::pause);
}

void Battlefield::resumeEffects() {
    transitions().resume(kFlightTag);
    forEachLiving(groundEffects, &GroundEffect::resume);
}

}  // namespace drunvald
