#pragma once

#include "frame/state/game_state.h"
#include "tests/board/stage/board_fixture.h"
#include "tests/support/test_driver.h"

namespace drunvald {

/// What a board needs to be drawn through the real renderer with the real art: the battlefield's services and the
/// doubles of the scene, the guardian, the overlay and the status bar.
class DrawnBoardTest : public testing::Test, public TestDriver {
protected:
    DrawnBoardTest() { multipliers.update({}); }

    GameState state{fakes.system};
    SpriteCatalogue sprites;
    ServerMultipliers multipliers;
    FakeHost host;
    RecordingLauncher launcher;
    FakeOwner owner;
    FakeBoardHost boardHost;
    FakeSelection selection;
    CounterLog counters;
    Listeners<void()> relayout;
    int serial = 0;
};

}  // namespace drunvald
