#pragma once

#include <gtest/gtest.h>

#include "frame/ui/frame.h"
#include "tests/support/test_driver.h"

namespace drunvald {

/// A driver with the game's state and frame, for tests of screens. They link `frame_ui`.
class FrameTest : public testing::Test, public TestDriver {
protected:
    ~FrameTest() override { engine.shutDown(); }

    GameState state{fakes.system};
    Frame frame{engine, state};
};

}  // namespace drunvald
