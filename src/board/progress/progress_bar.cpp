#include "board/progress/progress_bar.h"

namespace drunvald {

ProgressBar::ProgressBar(Group& parent, Params params)
    : Group(parent),
      params_(std::move(params)),
      background_(addStrip(params_.bgColor)),
      fill_(addStrip(params_.fgColor)) {
    fill_.xScale = params_.startPosition;
}

Rect& ProgressBar::addStrip(Color color) {
    Rect& strip = add<Rect>(Vec2{-params_.width / 2, params_.width / 2}, Size{params_.width, params_.height}, color);
    strip.setAnchor(0, 0);
    return strip;
}

void ProgressBar::goTo(double fraction, double ms, std::function<void()> onComplete) {
    transition_.cancel();
    onComplete_ = onComplete ? std::move(onComplete) : params_.onComplete;
    start_ = fill_.xScale;
    target_ = fraction;
    duration_ = ms;
    fillOver(ms);
}

void ProgressBar::reduceByPercent(double percent) {
    if (!transition_.isPending() || target_ == start_) return;
    transition_.cancel();
    double done = (fill_.xScale - start_) / (target_ - start_);
    done += (1 - done) * percent / 100;
    fill_.xScale = start_ + (target_ - start_) * done;
    fillOver(duration_ * (1 - done));
}

void ProgressBar::fillOver(double ms) {
    transition_ = fill_.transitionTo({.time = ms,
                                      .xScale = target_,
                                      .easing = params_.easing,
                                      .tag = params_.tag,
                                      .onComplete = onComplete_,
                                      .onCancel = params_.onCancel});
}

void ProgressBar::reset() {
    transition_.cancel();
    events(Event::Reset);
    fill_.xScale = 0;
}

void ProgressBar::pause() {
    transition_.pause();
    events(Event::Paused);
}

void ProgressBar::resume() {
    transition_.resume();
    events(Event::Resumed);
}

void ProgressBar::setVisible(bool shown) {
    background_.isVisible = fill_.isVisible = shown;
    shown ? toFront() : toBack();
}

}  // namespace drunvald
