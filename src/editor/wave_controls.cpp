/*
 * Builds two counters over the battle, each a number on a backdrop with a plus button above it and
 * a minus button below. The numbers are not kept here: a button asks the level editor to take a
 * step, then refresh() reads both values back from it. What is shown is therefore what the editor
 * made of the step, not a sum worked out from the press.
 */
#include "editor/wave_controls.h"

#include "editor/level_editor.h"
#include "engine/stage/image.h"
#include "engine/stage/text.h"
#include "frame/ui/button.h"
#include "frame/ui/frame.h"

namespace drunvald {
namespace {

/// In pause button sides: the wave counter below the pause button, its steps above and below it, and the limit
/// counter beside it.
constexpr double kCounterDrop = 4.2;
// Centre to centre, so the square buttons stand a tenth of a side apart.
constexpr double kStepGap = 1.1;
constexpr double kLimitGap = 1.1;
constexpr double kCounterFontShare = 0.5;
constexpr double kStepFontShare = 0.5;
constexpr const char* kBackdrop = "images/icons/icon_background.png";

}  // namespace

WaveControls::WaveControls(Group& parent, Frame& frame, LevelEditor& editor, Params params)
    : Group(parent), frame_(frame), editor_(editor), params_(params) {
    const double h = params_.buttonSize;
    const Vec2 wave{params_.pauseButton.x, params_.pauseButton.y + kCounterDrop * h};
    const Vec2 limit{wave.x + kLimitGap * h, wave.y};
    waveText_ = &makeCounter(wave);
    limitText_ = &makeCounter(limit);
    waveUp_ = &makeStep("+", {wave.x, wave.y - kStepGap * h}, [this] { editor_.stepWave(1); });
    waveDown_ = &makeStep("-", {wave.x, wave.y + kStepGap * h}, [this] { editor_.stepWave(-1); });
    limitUp_ = &makeStep("+", {limit.x, limit.y - kStepGap * h}, [this] { editor_.stepMaxWaves(1); });
    limitDown_ = &makeStep("-", {limit.x, limit.y + kStepGap * h}, [this] { editor_.stepMaxWaves(-1); });
    // Has to come after both counters are made, since it writes through waveText_ and limitText_.
    refresh();
}

Text& WaveControls::makeCounter(Vec2 centre) {
    const double h = params_.buttonSize;
    add<Image>(kBackdrop, square(h), centre);
    return add<Text>({.position = centre,
                      .font = kButtonFont,
                      .fontSize = kCounterFontShare * h,
                      .color = kFontColor,
                      .align = TextAlign::Center});
}

Button& WaveControls::makeStep(const char* label, Vec2 centre, std::function<void()> onRelease) {
    const double h = params_.buttonSize;
    return add<Button>(frame_, Button::Params{.position = centre,
                                              .size = square(h),
                                              .defaultFile = kBackdrop,
                                              .label = std::string(label),
                                              .fontSize = kStepFontShare * h,
                                              .onRelease = [this, onRelease = std::move(onRelease)] {
                                                  // The step runs before the refresh; the other way
                                                  // round the counters would show the values from
                                                  // before the press.
                                                  onRelease();
                                                  refresh();
                                              }});
}

// Rewrites both counters whichever of them was stepped. A wave or limit changed in the editor by
// another route shows here once this is called.
void WaveControls::refresh() {
    waveText_->setText(std::to_string(editor_.wave()));
    limitText_->setText(editor_.maxWaves() ? std::to_string(*editor_.maxWaves()) : "-");
}

}  // namespace drunvald
