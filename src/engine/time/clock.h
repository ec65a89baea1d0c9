#pragma once

#include <algorithm>
#include <cstdint>

namespace drunvald {

inline constexpr int kFramesPerSecond = 30;
inline constexpr double kFrameTime = 1000.0 / kFramesPerSecond;

/// A frame does not last a whole number of milliseconds, so times closer than this count as the same.
inline constexpr double kTimeTolerance = 1e-6;

/// The factor by which a game speed shortens durations. Nothing runs slower than at half speed.
constexpr double effectiveGameSpeed(double speedMode) {
    return std::max(0.5, speedMode);
}

/// The game's running time. It moves in whole frames and only when told to, so a run is the same at any speed.
class Clock {
public:
    /// Milliseconds since the start.
    double now() const { return static_cast<double>(frame_) * 1000 / kFramesPerSecond; }
    std::int64_t frame() const { return frame_; }

    void advance() { ++frame_; }

private:
    std::int64_t frame_ = 0;
};

}  // namespace drunvald
