#pragma once

#include <string>

#include <gtest/gtest.h>

#include "frame/ui/frame.h"
#include "frame/ui/game_scene.h"
#include "tests/support/test_driver.h"

namespace drunvald {

/// A driver with the game's state and frame, for tests of screens. They link `frame_ui`.
class FrameTest : public testing::Test, public TestDriver {
protected:
    ~FrameTest() override { engine.shutDown(); }

    /// Goes to an empty game scene of that name, on which the screen under test can stand.
    void openGameScene(const std::string& name) {
        engine.scenes.define(name, [this](Group& parent) -> Scene& { return parent.add<GameScene>(frame); });
        engine.scenes.gotoScene(name);
        tick();
    }

    GameState state{fakes.system};
    Frame frame{engine, state};
};

}  // namespace drunvald
