#pragma once

#include <algorithm>

#include "engine/time/clock.h"

namespace drunvald {

/// Turns real time into whole frames. After a stall the game catches up by a few frames and lets the rest go, so a slow
/// computer slows the battle down and never falls ever further behind. Times are in milliseconds.
class FramePacer {
public:
    static constexpr int kMostFramesAtOnce = 4;

    explicit FramePacer(double now) : nextFrame_(now) {}

    int takeDueFrames(double now) {
        int count = 0;
        for (; nextFrame_ <= now && count < kMostFramesAtOnce; ++count) nextFrame_ += kFrameTime;
        if (nextFrame_ <= now) nextFrame_ = now + kFrameTime;
        return count;
    }

    double timeUntilNextFrame(double now) const { return std::max(0.0, nextFrame_ - now); }

private:
    double nextFrame_;
};

}  // namespace drunvald
