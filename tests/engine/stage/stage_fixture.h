#pragma once

#include <gtest/gtest.h>

#include "engine/stage/engine.h"
#include "engine/stage/shape.h"
#include "tests/fakes/fake_system.h"
#include "tests/fakes/fake_window.h"

namespace drunvald {

/// An engine with no assets, one unit to a pixel, and a list in which a test notes what happened.
class StageTest : public testing::Test {
protected:
    using Notes = std::vector<std::string>;

    void tick(int frames = 1) {
        while (frames-- > 0) engine.tick();
    }
    void click(Vec2 position) {
        engine.input.sendTouch(TouchPhase::Began, position);
        engine.input.sendTouch(TouchPhase::Ended, position);
    }
    std::function<void()> note(std::string what) {
        return [this, what] { notes.push_back(what); };
    }

    Notes notes;
    FakeSystem outside;
    FakeWindow host;
    Engine engine{outside.system, host, {1280, 960}};
    Group& root = engine.root;
};

}  // namespace drunvald
