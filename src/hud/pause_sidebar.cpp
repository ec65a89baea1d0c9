/*
 * Builds the whole pause menu once, hidden beyond the left edge, and afterwards only shows, hides
 * and relabels it. The constructor adds the row buttons, the panel above the play field and the
 * level line; the last two stand in the view beside the sidebar, so show, hide and onRemoved
 * handle them separately. The sound switches and the target mode are written to the settings box
 * first, and the buttons and labels are then set to match. The scene pointer may be null, and each
 * use of it is checked.
 */
#include "hud/pause_sidebar.h"

#include "board/grid/targeting_mode.h"
#include "engine/core/numbers.h"
#include "frame/ui/alert_popup.h"
#include "frame/ui/loading_scene.h"

namespace drunvald {
namespace {

// Of the screen's width: a screen 1200 wide gets a panel of 200.
constexpr double kPanelShare = 1.0 / 6;
// Of the screen's height, not the panel's width: 100 on a screen 750 high.
constexpr double kButtonShare = 1 / 7.5;
// One row for each button or on/off pair that addButtons can make. A new row there needs a higher
// count here, or it runs past the bottom margin.
constexpr int kLevelRows = 6;
// Music, sounds and the encyclopaedia take the first three rows; the fourth stays empty and only
// sets the spacing.
constexpr int kPlainRows = 4;
/// Of the panel's height, free above the first row and below the last.
constexpr double kRowMargin = 0.05;
/// Of the panel's width, left of its centre line.
constexpr double kButtonShift = 0.005;

constexpr double kTopPanelWidthShare = 0.3;
constexpr double kTopPanelHeightShare = 0.2;
/// In the panel's heights.
constexpr double kTopPanelDrop = 0.6;
constexpr double kTopPanelFont = 0.3;
// The target mode button is measured in the top panel's heights, its drop from centre to centre.
// With a height of 72 it is 252 wide and its centre lies 79.2 lower, which leaves a gap of 7.2.
constexpr double kTargetingWidth = 3.5;
constexpr double kTargetingDrop = 1.1;
constexpr double kTargetingFont = 0.2;
constexpr double kTargetingPressedExposure = 0.3;
constexpr double kTargetingPressedSize = 0.99;
constexpr double kDictionaryPressedExposure = -0.5;
constexpr double kDictionaryPressedSize = 0.95;

constexpr double kLevelLineFont = 10;
constexpr double kLevelLineLift = 10;
constexpr double kLevelLineShare = 0.25;

constexpr const char* kMenuMusic = "menu_music";
constexpr const char* kDefaultMode = "Random";

}  // namespace

// The row count reads params_ and not params, which has been moved from by then; this relies on
// params_ being declared before rowCount_. In the body, saveSwitches needs the button pairs from
// addButtons, and relayout needs the panel from addTopPanel.
PauseSidebar::PauseSidebar(Group& g, Frame& frame, SidebarHost* scene, Params params)
    : Group(g),
      frame_(frame),
      view_(g),
      scene_(scene),
      params_(std::move(params)),
      rowCount_(params_.levelId ? kLevelRows : kPlainRows) {
    const Size screen = frame.screen.size();
    add<Image>("images/sidebar2.png", Size{panelWidth(), screen.height});
    addButtons();
    addTopPanel();
    addLevelLine();
    saveSwitches();
    isVisible = false;
    // The sidebar is placed by its centre, so at minus one panel width it lies wholly off screen,
    // with half a width to spare. show() slides it to plus half a width, flush with the left edge:
    // from -200 to 100 for a panel of 200.
    x = -panelWidth();
    relayout();
    frame.screen.relayout.add(*this, [this] { relayout(); });
}

void PauseSidebar::onRemoved() {
    // Each part may be missing: there is no backdrop before the first show() and no level line
    // outside a level.
    for (const Ref<DisplayObject>& part :
         {Ref<DisplayObject>(shade_), Ref<DisplayObject>(topPanel_), Ref<DisplayObject>(levelText_)}) {
        if (DisplayObject* shown = part.get()) shown->remove();
    }
    Group::onRemoved();
}

double PauseSidebar::panelWidth() const {
    return kPanelShare * frame_.screen.width();
}

Button& PauseSidebar::addRowButton(int row, std::string file, std::string overFile, Button::Callback onRelease) {
    const double height = frame_.screen.height();
    const double rowHeight = (1 - 2 * kRowMargin) * height / rowCount_;
    const Vec2 place{-kButtonShift * panelWidth(), -height / 2 + kRowMargin * height + (row + 0.5) * rowHeight};
    Button::Params look{.position = place,
                        .size = square(kButtonShare * height),
                        .defaultFile = std::move(file),
                        .overFile = std::move(overFile),
                        .onRelease = std::move(onRelease)};
    // Without a pressed picture of its own, the button darkens and shrinks a little.
    if (look.overFile.empty()) {
        look.overIntensity = kDictionaryPressedExposure;
        look.overSizeMulti = kDictionaryPressedSize;
    }
    return add<Button>(frame_, std::move(look));
}

// Hands out the rows from top to bottom with a running number, so a group of buttons that is left
// out moves the later ones up instead of leaving a gap.
void PauseSidebar::addButtons() {
    int row = 0;
    if (params_.levelId) {
        resume_ = &addRowButton(row++, "images/buttons/resume.png", "images/buttons/resume-over.png", [this] {
            // On Android the immersive mode is set again on the way back into the battle, before
            // the menu goes.
            const System& system = frame_.engine.system;
            if (DeviceSettings* device = system.device; device && system.platform == Platform::Android) {
                device->setImmersiveSticky();
            }
            hide();
        });
        restart_ = &addRowButton(row++, "images/buttons/restart.png", "images/buttons/restart-over.png",
                                 [this] { askRestart(); });
        worldMap_ = &addRowButton(row++, "images/buttons/menu.png", "images/buttons/menu-over.png", [this] {
            frame_.engine.scenes.gotoScene("level_select", {.params = params_.adventureID});
        });
    }
    // Puts two buttons on the same place in one row, of which saveSwitches shows one. The picture
    // tells the present state and a press asks for the opposite: releasing the "_on" button of the
    // music calls setMusic(false). The row number goes up once for the pair.
    const auto pair = [this, &row](std::array<Button*, 2>& buttons, std::string_view name, auto toggle) {
        const std::string base = "images/buttons/sidebar_" + std::string(name);
        for (const bool on : {false, true}) {
            const std::string file = base + (on ? "_on" : "_off");
            buttons[on ? 1 : 0] =
                &addRowButton(row, file + ".png", file + "-over.png", [this, on, toggle] { (this->*toggle)(!on); });
        }
        ++row;
    };
    pair(music_, "music", &PauseSidebar::setMusic);
    pair(sound_, "sounds", &PauseSidebar::setSound);
    if (scene_) {
        encyclopaedia_ = &addRowButton(row++, "images/buttons/dictionary.png", "", [this] {
            if (scene_) scene_->openEncyclopaedia();
        });
    }
}

void PauseSidebar::addTopPanel() {
    // On a screen 1200 wide the panel is 360 by 72 with its centre at 43.2, so its top edge lies
    // 7.2 below the screen's.
    const double width = kTopPanelWidthShare * frame_.screen.width();
    const double h = kTopPanelHeightShare * width;
    Group& panel = view_.add<Group>(Vec2{frame_.screen.centre().x, kTopPanelDrop * h});
    topPanel_ = &panel;
    levelTextButton_ =
        &panel.add<Button>(frame_, Button::Params{.size = {width, h},
                                                  .defaultFile = "images/background/generalBackground.png",
                                                  .label = frame_.translate("Current Monster Lvl: None"),
                                                  .fontSize = kTopPanelFont * h});
    targetingModeButton_ = &panel.add<Button>(frame_, Button::Params{.position = {0, kTargetingDrop * h},
                                                                     .size = {kTargetingWidth * h, h},
                                                                     .defaultFile = "images/buttons/play2.png",
                                                                     .overIntensity = kTargetingPressedExposure,
                                                                     .overSizeMulti = kTargetingPressedSize,
                                                                     .label = targetingLabel(),
                                                                     .fontSize = kTargetingFont * h,
                                                                     .onRelease = [this] { nextTargetingMode(); }});
    panel.isVisible = false;
}

void PauseSidebar::addLevelLine() {
    // Both the id and the difficulty are needed. Without them levelText_ stays null, which show()
    // and hide() check for.
    if (!params_.levelId || !params_.difficulty) return;
    levelText_ = &view_.add<Text>({.text = params_.levelName.value_or(*params_.levelId) + ", " +
                                           frame_.translate("Difficulty:") + " " + numberText(*params_.difficulty),
                                   .font = kButtonFont,
                                   .fontSize = kLevelLineFont,
                                   .color = kFontColor,
                                   .align = TextAlign::Center});
    levelText_->isVisible = false;
}

// The order of the calls makes the stacking: the new backdrop comes on top of the view, and the
// log, the sidebar, the level line and the top panel are then raised above it in turn. Whatever is
// not raised here stays under the backdrop.
void PauseSidebar::show() {
    // Calling show() twice without a hide() between replaces the backdrop, so two never darken the
    // view together.
    if (Shade* old = shade_.get()) old->hide();
    Shade& shade = view_.add<Shade>(frame_.screen, Shade::Params{});
    shade_ = shade;
    if (DisplayObject* log = params_.logOutput.get()) log->toFront();
    isVisible = true;
    toFront();
    if (levelText_) {
        const Size screen = frame_.screen.size();
        // Placed at each show, from the screen's size at that moment; relayout does not touch it.
        // With a screen of 1200 by 750 that is x = 100 + 300 and y = 740.
        levelText_->setPosition({panelWidth() / 2 + kLevelLineShare * screen.width, screen.height - kLevelLineLift});
        levelText_->isVisible = true;
        levelText_->toFront();
    }
    refreshMonsterLevel();
    topPanel_->isVisible = true;
    topPanel_->toFront();
    if (params_.levelId) frame_.state.databox.set("isHelpShown", true);
    // A slide out may still be running, and two transitions would pull at the same x.
    slide_.cancel();
    slide_ = transitionTo({.time = kSlideTime, .x = panelWidth() / 2, .easing = Easing::OutExpo});
}

// isShown() turns false at once, but `onHide` follows only when the slide of kSlideTime ends. Code
// that relies on the battle running again must wait for the callback, not for isShown().
void PauseSidebar::hide() {
    if (Shade* shade = shade_.get()) shade->hide();
    shade_ = {};
    isVisible = false;
    if (levelText_) levelText_->isVisible = false;
    topPanel_->isVisible = false;
    slide_.cancel();
    slide_ = transitionTo({.time = kSlideTime, .x = -panelWidth(), .easing = Easing::OutExpo, .onComplete = [this] {
                               if (params_.onHide) params_.onHide();
                           }});
}

// Only moves things to the new screen's centre lines. The sidebar's own x belongs to show() and
// hide(), and the sizes stay as they were built.
void PauseSidebar::relayout() {
    y = frame_.screen.centre().y;
    topPanel_->x = frame_.screen.centre().x;
}

// The question is put up in the scene's view, so it is asked only while there is a scene that has
// not begun to close; otherwise the restart goes ahead directly.
void PauseSidebar::askRestart() {
    if (!scene_ || !scene_->isAlive()) {
        restartLevel();
        return;
    }
    view_
        .add<AlertPopup>(frame_,
                         {.alertText = frame_.translate("pop_restartLvl"), .onButtonYes = [this] { restartLevel(); }})
        .show();
}

void PauseSidebar::restartLevel() {
    frame_.engine.scenes.gotoScene(LoadingScene::kName, {.params = params_.originalEventData});
}

void PauseSidebar::setMusic(bool on) {
    Sounds& sounds = frame_.state.sounds;
    // Set before saveSwitches, which reads the flag both for the settings and for the choice of
    // the visible button.
    sounds.isMusicOn = on;
    saveSwitches();
    if (on) {
        sounds.playStream(params_.musicstream.empty() ? kMenuMusic : params_.musicstream, true);
    } else {
        sounds.stop();
    }
}

void PauseSidebar::setSound(bool on) {
    frame_.state.sounds.isSoundOn = on;
    saveSwitches();
}

// The constructor calls it too, to bring the freshly made pairs, all visible until then, in line
// with the current switches.
void PauseSidebar::saveSwitches() {
    StorageBox& settings = frame_.state.databox;
    const Sounds& sounds = frame_.state.sounds;
    // Both values are put in without saving, so that the single saveBox writes them together.
    settings.addToBoxNoSaving("isSoundOn", sounds.isSoundOn);
    settings.addToBoxNoSaving("isMusicOn", sounds.isMusicOn);
    settings.saveBox();
    music_[1]->isVisible = sounds.isMusicOn;
    music_[0]->isVisible = !sounds.isMusicOn;
    sound_[1]->isVisible = sounds.isSoundOn;
    sound_[0]->isVisible = !sounds.isSoundOn;
}

// Without a level the label is left alone: it reads "None" from the start, and later keeps the
// last level it was given.
void PauseSidebar::refreshMonsterLevel() {
    const std::optional<int> level = scene_ ? scene_->currentMonsterLevel() : std::nullopt;
    if (level) levelTextButton_->setLabel(frame_.translate("Current Monster Lvl:") + " " + numberText(*level));
}

// The setting holds the mode's untranslated name, with "Random" standing in when none is stored;
// translation happens only here, for display.
std::string PauseSidebar::targetingLabel() const {
    const std::string mode = frame_.state.databox["defaultTargetingMode"].asString().value_or(kDefaultMode);
    return frame_.translate("Default Sniper Targeting") + ":\n" + frame_.translate(mode);
}

void PauseSidebar::nextTargetingMode() {
    StorageBox& settings = frame_.state.databox;
    const std::string stored = settings["defaultTargetingMode"].asString().value_or(kDefaultMode);
    const std::optional<TargetingMode> mode = parseTargetingMode(stored);
    // A stored name that does not parse starts again at "Random". The namespace is spelled out
    // because this method has the same name as the free function and would hide it.
    const std::string_view next = mode ? targetingModeName(drunvald::nextTargetingMode(*mode)) : kDefaultMode;
    settings.set("defaultTargetingMode", std::string(next));
    // The label is read back from the settings, so the new mode must be stored first.
    targetingModeButton_->setLabel(targetingLabel());
}

}  // namespace drunvald
