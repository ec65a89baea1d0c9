/*
 * Builds the buttons and notices over a battle's map and turns their releases into calls on the
 * battle controls and the zoom. The constructor runs its makers in a fixed order, because later
 * ones read what earlier ones left: the speed and zoom buttons are placed from the pause button,
 * the settings button from the lower zoom button. The monsters' pace lives in the shared global
 * data, where the constructor puts it back to 1 before the speed label is written.
 */
#include "battle/input/battle_hud.h"

#include "engine/core/numbers.h"
#include "frame/ui/quit_question.h"

namespace drunvald {
namespace {

constexpr const char* kNoticeBackground = "images/background/infoBG_rectangular.png";
constexpr const char* kSpeedButtonImage = "images/buttons/speed_button.png";
constexpr const char* kSpeedNoticeText = "Monster Speed set to:";

// Shares of the screen's height, unless they say otherwise.
constexpr double kCornerInset = 0.05;
constexpr double kEditorPauseY = 0.15;
constexpr double kNoticeGap = 0.075;
// A share of the screen's height like its neighbours, while the popup gets its text size relative
// to the notice. makeNotice therefore divides by kNoticeHeight: 0.04 / 0.15, about 0.27.
constexpr double kNoticeFont = 0.04;
// Measured against the height as well, so the notice keeps its shape on a screen of any width: at
// a height of 1000 it is 500 by 150.
constexpr double kNoticeWidth = 0.5;
constexpr double kNoticeHeight = 0.15;
/// Shares of the notice's height.
constexpr double kNoticeTitle = 0.22;
constexpr double kNoticeTitlePos = 0.2;
/// Of the notice's width: the text runs beside the picture.
constexpr double kNoticeTextWidth = 0.72;
constexpr double kTownZoomDrop = 0.02;
/// Of the status bar's height.
constexpr double kInfoButtonShare = 0.55;
/// Of the pause size: the gap to the next button, and the speed label's font.
constexpr double kButtonSpacing = 1.1;
constexpr double kSpeedLabelFont = 0.3;
// Shares of the screen's width.
constexpr double kSpeedNoticeWidth = 0.2;
constexpr double kSpeedNoticeHeight = 0.05;
constexpr double kSpeedNoticeFont = 0.015;
// In milliseconds. The notice stays opaque for the hold and then fades, so it is gone about two
// seconds after the last press.
constexpr double kSpeedNoticeHold = 1000;
constexpr double kSpeedNoticeFade = 1000;

std::string speedText(double factor) {
    return numberText(factor) + "x";
}

}  // namespace

BattleHud::BattleHud(Group& view, Services services, Params params)
    : Group(view), services_(services), params_(params) {
    // Has to run before makeSpeedControls, which puts the speed notice at the noticePosition_
    // computed here.
    makeNotice(view);
    if (!params_.town) makeInfoButton();
    // Comes after makeInfoButton so that the button's toggle agrees with the bar from the start.
    // In the town the bar is hidden whatever the setting says, and the setting itself is left as
    // it was.
    showInfobar(!params_.town && services_.frame.state.databox["infobar_isVisible"].boolOr(false));
    makePauseButton();
    services_.frame.state.globalData.monsterSpeed = 1;
    makeSpeedControls();
    makeZoomButtons();
    if (params_.town) makeSettingsButton();
}

double BattleHud::pauseSize() const {
    return kPauseSize * services_.frame.screen.height();
}

// Buttons become children of this group, while the notices go into the view around it. A button
// added some other way would miss the keepInPlace call.
Button& BattleHud::addButton(Button::Params params) {
    auto& button = add<Button>(services_.frame, std::move(params));
    services_.frame.screen.keepInPlace(button);
    return button;
}

void BattleHud::makeNotice(Group& view) {
    const Screen& screen = services_.frame.screen;
    const double height = screen.height();
    // The gap is half of kNoticeHeight, so a notice placed by its centre begins 2 units below the
    // bar. With the bar ending at 60 and a height of 1000, y is 60 + 75 + 2 = 137.
    noticePosition_ = {screen.centre().x, params_.statusbar.yMax + kNoticeGap * height + 2};
    auto& notice = view.add<DescriptionPopup>(
        services_.frame,
        DescriptionPopup::Params{
            .imagefile = "images/icons/exclamation.png",
            .noFinger = true,
            .title = services_.frame.translate("FPS Mode ON!"),
            .titleSize = kNoticeTitle,
            .titlePos = kNoticeTitlePos,
            .alertText = services_.frame.translate("(Turning off unnecessary display elements to maintain FPS rate)"),
            .textAlignment = TextAlign::Center,
            .textWidth = kNoticeTextWidth,
            .textSize = kNoticeFont / kNoticeHeight,
            .noButton = true,
            .background = kNoticeBackground,
            .size = Size{kNoticeWidth, kNoticeHeight} * height,
            .position = noticePosition_});
    // A notice stays off the popup stack: the deselect key would otherwise remove it for good.
    notice.show();
    notice.isVisible = false;
    notice_ = notice;
}

void BattleHud::makeInfoButton() {
    const Bounds& bar = params_.statusbar;
    const double size = kInfoButtonShare * bar.height();
    infoButton_ = addButton({.position = {bar.xMax, bar.centre().y},
                             .size = square(size),
                             .defaultFile = "images/buttons/infobutton.png",
                             .onRelease = [this] {
                                 // The stored setting is the state that gets flipped, so the
                                 // choice carries over to the next HUD. An unset value reads as
                                 // false, and the first press then shows the bar.
                                 StorageBox& settings = services_.frame.state.databox;
                                 const bool visible = !settings["infobar_isVisible"].boolOr(false);
                                 settings.set("infobar_isVisible", visible);
                                 showInfobar(visible);
                             }});
}

void BattleHud::showInfobar(bool visible) {
    services_.controls.showInfobar(visible);
    // In the town no info button was made, so the reference is empty and just the controls are
    // told.
    if (Button* button = infoButton_.get()) button->setToggle(visible);
}

void BattleHud::makePauseButton() {
    const double height = services_.frame.screen.height();
    // Both insets are taken from the height, which keeps the button equally far from both edges.
    // On a 1600 by 900 screen it stands at (1555, 45), and in editor mode at (45, 135).
    const Vec2 position = params_.editorMode
                              ? Vec2{kCornerInset * height, kEditorPauseY * height}
                              : Vec2{services_.frame.screen.width() - kCornerInset * height, kCornerInset * height};
    Button& pause = addButton({.position = position,
                               .size = square(pauseSize()),
                               .defaultFile = "images/buttons/pause.png",
                               .overFile = "images/buttons/pause-over.png",
                               .onRelease = [this] { pauseWithMenu(); }});
    // Hidden in the town but still created, because the speed and zoom buttons take their
    // positions from it.
    pause.isVisible = !params_.town;
    pauseButton_ = pause;
}

void BattleHud::makeSpeedControls() {
    const double size = pauseSize();
    const Vec2 buttonAt = pauseButton_->position() - Vec2{kButtonSpacing * size, 0};
    const double factor = services_.frame.state.globalData.monsterSpeed;
    // The label hangs directly under the speed button. For a size of 90 the button's lower edge is
    // 45 below its centre, and the label, 45 high, is centred 67.5 below it, so the two just
    // touch.
    speedLabel_ = addButton({.position = buttonAt + Vec2{0, size / 2 + size / 4},
                             .size = {size, size / 2},
                             .defaultFile = "images/buttons/checkboxUnselected.png",
                             .label = speedText(factor),
                             .fontSize = kSpeedLabelFont * size});

    const Screen& screen = services_.frame.screen;
    auto& notice = parent()->add<Group>(noticePosition_);
    notice.add<Image>(kNoticeBackground, Size{kSpeedNoticeWidth, kSpeedNoticeHeight} * screen.width());
    speedNoticeText_ = notice.add<Text>(Text::Params{.text = noticeOfSpeed(factor),
                                                     .font = kInfotextFont,
                                                     .fontSize = kSpeedNoticeFont * screen.width(),
                                                     .color = kFontColor,
                                                     .align = TextAlign::Center});
    notice.isVisible = false;
    speedNotice_ = notice;

    speedButton_ = addButton({.position = buttonAt,
                              .size = square(size),
                              .defaultFile = kSpeedButtonImage,
                              .overIntensity = -0.5,
                              .overSizeMulti = 0.95,
                              .onRelease = [this] { changeMonsterSpeed(); }});
}

void BattleHud::makeZoomButtons() {
    const double size = pauseSize();
    const double height = services_.frame.screen.height();
    Vec2 zoomInAt = pauseButton_->position() + Vec2{0, kButtonSpacing * size};
    // In the town only the height is derived from the hidden pause button; x moves to the left
    // edge. At a screen height of 1000 and without editor mode, y is 50 + 99 + 20 = 169 instead of
    // 149.
    if (params_.town) zoomInAt = {kCornerInset * height, zoomInAt.y + kTownZoomDrop * height};
    zoomIn_ = addButton({.position = zoomInAt,
                         .size = square(size),
                         .defaultFile = "images/buttons/button_up.png",
                         .overFile = "images/buttons/button_up-over.png",
                         .onRelease = [this] { services_.zoom.zoomIn(); }});
    zoomOut_ = addButton({.position = zoomInAt + Vec2{0, size + 1},
                          .size = square(size),
                          .defaultFile = "images/buttons/button_down.png",
                          .overFile = "images/buttons/button_down-over.png",
                          .onRelease = [this] { services_.zoom.zoomOut(); }});
}

void BattleHud::makeSettingsButton() {
    const double size = pauseSize();
    settingsButton_ = addButton({.position = zoomOut_->position() + Vec2{0, kButtonSpacing * size},
                                 .size = square(size),
                                 .defaultFile = "images/buttons/settings.png",
                                 .overFile = "images/buttons/settings-over.png",
                                 .onRelease = [this] { services_.controls.openSettings(); }});
}

std::optional<Vec2> BattleHud::placeUnderCornerButtons(Size control) const {
    if (params_.town || !zoomOut_) return std::nullopt;
    const double size = pauseSize();
    // Limits x so that a wide control does not run off the right edge: on a screen 1600 wide, a
    // control of width 200 is centred at 1500 at most.
    const double right = services_.frame.screen.size().width - control.width / 2;
    // Half the button spacing leaves a gap of 0.05 of the button size under the lower zoom button.
    // With that button at y 240, a size of 90 and a control 60 high, the result is 240 + 49.5 + 30
    // = 319.5.
    return Vec2{std::min(zoomOut_->x, right), zoomOut_->y + kButtonSpacing * size / 2 + control.height / 2};
}

void BattleHud::changeMonsterSpeed() {
    // A reference, so the steps below change the shared pace itself.
    double& factor = services_.frame.state.globalData.monsterSpeed;
    factor += kMonsterSpeedStep;
    // The comparison is strict, so 2 is still allowed and only 2.5 wraps round to 1. Steps of 0.5
    // are exact in floating point, so no rounding can upset the test.
    if (factor > kFastestMonsters) factor = 1;
    services_.controls.monsterSpeedChanged(factor);
    speedLabel_->setLabel(speedText(factor));
    speedNoticeText_->setText(noticeOfSpeed(factor));
    fadeSpeedNotice();
    if (!services_.frame.state.databox["tutMoSpeedShown"].isSet()) explainMonsterSpeed();
}

std::string BattleHud::noticeOfSpeed(double factor) const {
    return services_.frame.translate(kSpeedNoticeText) + " " + speedText(factor);
}

void BattleHud::fadeSpeedNotice() {
    // Both the running fade and the pending timer must go before the notice is shown again.
    // Otherwise a quick second press would leave an earlier fade free to dim or hide the notice in
    // the middle of its new hold.
    speedNoticeFade_.cancel();
    speedNoticeTimer_.cancel();
    Group& notice = *speedNotice_;
    notice.isVisible = true;
    notice.alpha = 1;
    notice.toFront();
    speedNoticeTimer_ = notice.after(kSpeedNoticeHold, [this, &notice] {
        speedNoticeFade_ = notice.transitionTo(
            {.time = kSpeedNoticeFade, .alpha = 0, .onComplete = [&notice] { notice.isVisible = false; }});
    });
}

void BattleHud::explainMonsterSpeed() {
    BattleControls& controls = services_.controls;
    controls.setIsPaused(true, true, false);
    // Recorded when the popup opens, not when it closes, so the explanation does not come up a
    // second time even if the battle ends first.
    services_.frame.state.databox.set("tutMoSpeedShown", true);
    // The popup belongs to the parent and may close after this HUD is gone, so the callback goes
    // through a reference it can test instead of through this.
    const Ref<BattleHud> hud = this;
    auto& popup = parent()->add<DescriptionPopup>(
        services_.frame, DescriptionPopup::Params{.imagefile = kSpeedButtonImage,
                                                  .alertText = services_.frame.translate("Tutorial_monster_speed"),
                                                  .onClose = [hud] {
                                                      if (hud) hud->services_.controls.setIsPaused(false, true, false);
                                                  }});
    popup.show();
}

void BattleHud::pauseWithMenu() {
    services_.controls.showPauseMenu();
    // The second argument is what sets this pause apart from externalPause, which passes true
    // there.
    services_.controls.setIsPaused(true, false, true);
}

void BattleHud::externalPause(bool fromKey) {
    BattleControls& controls = services_.controls;
    // Only the key leads to the question. A call from elsewhere during a pause goes on and shows
    // the pause menu again.
    if (fromKey && controls.isPaused()) return askToQuit(services_.frame);
    controls.showPauseMenu();
    controls.setIsPaused(true, true, true);
}

}  // namespace drunvald
