/*
 * Checks three desktop helpers without opening a window: names for keys, frame pacing from given
 * times, and stop signals that the caller polls for.
 */
#include <csignal>
#include <initializer_list>

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include "engine/desktop/frame_pacer.h"
#include "engine/desktop/key_names.h"
#include "engine/desktop/stop_signals.h"

namespace drunvald {
namespace {

TEST(KeyNames, WorkOnOtherLayouts) {
    EXPECT_EQ(keyNameOf('z', SDL_SCANCODE_Y), "z");
    EXPECT_EQ(keyNameOf('+', SDL_SCANCODE_RIGHTBRACKET), "+");
    EXPECT_EQ(keyNameOf('&', SDL_SCANCODE_1), "1");
    EXPECT_EQ(keyNameOf(U'ц', SDL_SCANCODE_W), "w");
    EXPECT_EQ(keyNameOf(U'ю', SDL_SCANCODE_PERIOD), ".");
    EXPECT_EQ(keyNameOf(SDLK_F10, SDL_SCANCODE_F10), "f10");
    EXPECT_EQ(keyNameOf(SDLK_MUTE, SDL_SCANCODE_MUTE), "");
}

TEST(FramePacer, KeepsThirtyFramesASecondAndForgetsAStall) {
    FramePacer pacer(0);
    int frames = 0;
    // Steps of 7 ms do not divide a frame evenly, so the pacer must carry remainders over: 143
    // calls still yield 30 frames.
    for (int now = 0; now < 1000; now += 7) frames += pacer.takeDueFrames(now);
    EXPECT_EQ(frames, 30);
    // The stall is capped, and the call 1 ms later gets 0 because the backlog is dropped.
    EXPECT_EQ(pacer.takeDueFrames(60'000), FramePacer::kMostFramesAtOnce);
    EXPECT_EQ(pacer.takeDueFrames(60'001), 0);
}

/// A kill or Ctrl+C must reach the main loop as a stop, not end the process nor pass for the player's choice.
TEST(StopSignals, AreCaughtAndTakenOnce) {
    catchStopSignals();
    EXPECT_FALSE(takeStopSignal());
    for (const int signal : {SIGTERM, SIGINT}) {
        // std::raise returns after the handler has run, so the stop can be asked for at once.
        ASSERT_EQ(std::raise(signal), 0);
        EXPECT_TRUE(takeStopSignal());
        EXPECT_FALSE(takeStopSignal());
    }
}

}  // namespace
}  // namespace drunvald
