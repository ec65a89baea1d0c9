#include "engine/stage/engine.h"

#include "engine/stage/sprite.h"

namespace drunvald {

Engine::Engine(System& outside, WindowHost& host, Size windowPixels)
    : system(outside),
      images(outside.resources, outside.log),
      fonts(outside.resources, outside.log),
      window(host, windowPixels) {}

Engine::~Engine() {
    shutDown();
}

void Engine::tick() {
    clock.advance();
    system.poll();
    // Movement comes first, so that what a timer or a listener starts has its first step in the next frame.
    transitions.advance(kFrameTime);
    advanceSprites();
    timers.fireDue();
    enterFrame();
    scenes.makeRequestedChange();
    input.dropHiddenKeyboardFocus();
    freeRemoved();
}

void Engine::shutDown() {
    overlay.removeChildren();
    scenes.stage().removeChildren();
    while (root.childCount() > 1) (root.topChild() == &scenes.stage() ? root.bottomChild() : root.topChild())->remove();
    freeRemoved();
}

void Engine::advanceSprites() {
    std::erase_if(playingSprites_, [](const Ref<Sprite>& sprite) {
        if (sprite) sprite->isEnlisted_ = sprite->isPlaying_;
        return !sprite || !sprite->isEnlisted_;
    });
    // By index and up to the count from before: a sprite that starts while the others advance is appended, and waits
    // for the next frame.
    for (std::size_t i = 0, count = playingSprites_.size(); i < count; ++i) {  // NOLINT(modernize-loop-convert)
        if (Sprite* sprite = playingSprites_[i].get(); sprite && sprite->isPlaying_) sprite->advance(kFrameTime);
    }
}

void Engine::freeRemoved() {
    // A destructor may remove further objects.
    while (!removed_.empty()) std::exchange(removed_, {}).clear();
}

}  // namespace drunvald
