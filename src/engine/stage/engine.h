#pragma once

#include "engine/graphics/fonts.h"
#include "engine/graphics/images.h"
#include "engine/stage/input.h"
#include "engine/stage/scenes.h"
#include "engine/stage/window.h"
#include "engine/system/system.h"

namespace drunvald {

class Sprite;

/// Everything that a screen stands on, and the step that moves it on by one frame. It draws nothing itself and reads no
/// device: a host feeds it input, calls `tick` and has the tree under `root` rendered, so it runs as well in a test.
class Engine {
public:
    Engine(System& outside, WindowHost& host, Size windowPixels);
    ~Engine();

    System& system;
    Images images;
    Fonts fonts;
    Window window;
    Clock clock;
    Timers timers{clock};
    Transitions transitions;
    Input input{*this};
    /// Called once a frame, after the timers, transitions and sprites have moved on.
    Listeners<void()> enterFrame;

private:
    Group top_{*this};

public:
    /// The game's part of the tree. The scenes' stage is its first child; what is added to it lies over every scene.
    Group& root = top_.add<Group>();
    /// Alerts lie here, over everything else, and take all input while there is one.
    Group& overlay = top_.add<Group>();
    Scenes scenes{root.add<Group>()};

    /// What the renderer draws: `root` and `overlay`.
    const Group& tree() const { return top_; }

    void tick();
    /// Removes every object, so that none outlives the services that it was given. The game's owner calls this first
    /// when it goes down.
    void shutDown();

private:
    friend class DisplayObject;
    friend class Sprite;

    void advanceSprites();
    void freeRemoved();

    std::vector<Ref<Sprite>> playingSprites_;
    std::vector<std::unique_ptr<DisplayObject>> removed_;
};

}  // namespace drunvald
