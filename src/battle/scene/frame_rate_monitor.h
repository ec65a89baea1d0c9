#pragma once

#include <array>
#include <functional>

namespace drunvald {

/// Watches the frame times of a battle and switches the frame-rate mode, in which the damage numbers stay hidden, on
/// while a window of 60 frames averages below 26 frames a second and off again after a run of good windows.
class FrameRateMonitor {
public:
    static constexpr int kWindow = 60;
    static constexpr double kLowestRate = 26;
    static constexpr double kLongestFrame = 2000;
    /// Seconds after the start of play before a bad window counts.
    static constexpr double kSettleTime = 10;
    static constexpr int kGoodWindowsNeeded = 5;
    /// At a zoom below 1, this many further good windows end the mode too.
    static constexpr int kGoodWindowsAtAnyZoom = 10;

    /// Shows the notice that the mode has just come on, or gone off.
    using Notice = std::function<void(bool fpsModeOn)>;

    explicit FrameRateMonitor(Notice notice) : notice_(std::move(notice)) {}

    /// One frame's time in ms; `playTime` is the seconds since play began.
    void calcFPS(double frameTime, double playTime, double zoomFactor);
    bool fpsMode() const { return fpsMode_; }

private:
    void judge(double playTime, double zoomFactor);

    Notice notice_;
    std::array<double, kWindow> fpsList_{};
    int fpsCount_ = 0;
    int samples_ = 0;
    int bad_fps_count_ = 0;
    bool fpsMode_ = false;
};

}  // namespace drunvald
