/*
 * Collects frame times in a ring and judges them once per full window, so the mode can change only
 * at a window's end.
 */
#include "battle/scene/frame_rate_monitor.h"

#include <algorithm>
#include <numeric>

namespace drunvald {

void FrameRateMonitor::calcFPS(double frameTime, double playTime, double zoomFactor) {
    if (frameTime > kLongestFrame) return;
    // Runs 1 to 60 and back to 1; the slot is one less.
    fpsCount_ = fpsCount_ % kWindow + 1;
    fpsList_[fpsCount_ - 1] = frameTime;
    samples_ = std::min(samples_ + 1, kWindow);
    if (fpsCount_ == kWindow) judge(playTime, zoomFactor);
}

void FrameRateMonitor::judge(double playTime, double zoomFactor) {
    const double average = std::accumulate(fpsList_.begin(), fpsList_.begin() + samples_, 0.0) / samples_;
    // An average of 40 ms gives a rate of 25, a bad window; an average of 0 counts as good.
    const double rate = average > 0 ? 1000 / average : kLowestRate;
    if (rate < kLowestRate && playTime > kSettleTime) {
        if (!fpsMode_ && notice_) {
            notice_(true);
        }
        fpsMode_ = true;
        bad_fps_count_ = kGoodWindowsNeeded;
        return;
    }
    if (!fpsMode_) return;
    --bad_fps_count_;
    // The fifth good window brings the count to 0 and ends the mode at zoom 1 or more; below that
    // it must reach -11, at the sixteenth. A bad window in between starts the count again at 5.
    if (bad_fps_count_ <= 0 && (zoomFactor >= 1 || bad_fps_count_ < -kGoodWindowsAtAnyZoom)) {
        fpsMode_ = false;
        if (notice_) notice_(false);
    }
}

}  // namespace drunvald
