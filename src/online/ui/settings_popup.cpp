/*
 * Lets the player change the settings, most of which are written to the databox the moment a
 * control is used. The constructor stacks the rows in a scroll view from top to bottom: each add
 * method gets the top of its row and returns the top of the next, and the last value is the scroll
 * height. On/off settings are pairs of buttons on one spot, of which `refresh` shows the one that
 * fits the stored value, so it has to follow every such change. Sliders and dropdowns work on
 * their own keys, while music, sound and window mode also act on the running game.
 */
#include "online/ui/settings_popup.h"

#include "engine/core/numbers.h"
#include "engine/stage/image.h"
#include "frame/state/terms_of_use.h"
#include "frame/ui/alert_popup.h"
#include "frame/ui/scroll_popup.h"
#include "online/ui/info_popups.h"
#include "online/ui/language_popup.h"

namespace drunvald {
namespace {

constexpr double kWidthShare = 0.6;
/// A mouse points more finely than a finger, so the other devices get smaller controls than phones.
constexpr double kDesktopScale = 0.65;
/// Shares of the screen's height, at a phone's sizes.
constexpr double kBarShare = 0.15;
constexpr double kTextShare = 0.05;
constexpr double kRowShare = 0.11;
constexpr double kSliderWidthShare = 0.7;
constexpr double kWideButtonShare = 0.42;
constexpr int kSliderMax = 100;
// Settings other than the two volumes are stored only at multiples of this.
constexpr int kSliderStep = 5;
// Where a slider stands while its setting has no stored number, unless its row names another
// start.
constexpr int kUntouchedSlider = 50;

constexpr std::string_view kRestartKey = "Restart_Settings";

// Each frame is given by its left, top, right and bottom edges. The first four are 36 wide and the
// last, from 168 to 232, is 64 wide.
ImageSheet sliderSheet(std::string file) {
    return {.path = std::move(file),
            .frameSize = {36, 64},
            .frames = {{0, 0, 36, 64}, {40, 0, 76, 64}, {80, 0, 116, 64}, {124, 0, 160, 64}, {168, 0, 232, 64}}};
}

}  // namespace

// Width depends on the screen alone, while bars, text and rows also shrink with the device's
// scale. A desktop screen of 1600 x 1000 gives bars of 97.5, a view of 960 x 805, text of 32.5 and
// rows of 71.5. The view takes the height that the two bars leave.
SettingsPopup::Layout SettingsPopup::layoutFor(const Frame& frame) {
    const Size screen = frame.screen.size();
    const double scale = frame.state.system.platform == Platform::Android ? 1 : kDesktopScale;
    const double bar = kBarShare * screen.height * scale;
    return {.scale = scale,
            .bar = bar,
            .view = {kWidthShare * screen.width, screen.height - 2 * bar},
            .textSize = kTextShare * screen.height * scale,
            .rowHeight = kRowShare * screen.height * scale};
}

SettingsPopup::SettingsPopup(Group& parent, Frame& frame, OutsideLinks links)
    : Popup(parent, frame.screen, frame.popups), frame_(frame), links_(std::move(links)), layout_(layoutFor(frame)) {
    add<Image>("images/background/townBG_down.png", layout_.view);
    view_ = &add<WheelScrollView>(ScrollView::Params{.size = layout_.view, .horizontalScrollDisabled = true});
    const bool isAndroid = frame.state.system.platform == Platform::Android;
    // From here on `top` runs through the rows, so the order of these calls is the order on the
    // screen. A row's returned value must be kept, or the next row would be drawn over it.
    double top = addHint(0);
    top = addScreenModeDropdown(top);
    top = addSoundSwitches(top);
    top = addSlider(top, {"Music", "musicValue", "images/buttons/musicslider.png", 100});
    top = addSlider(top, {"Sound", "soundValue", "images/buttons/soundslider.png", 100});
    top = addSlider(top, {"Default Zoom", "zoomValue", "images/buttons/zoomslider.png", kUntouchedSlider});
    const std::string touch = "images/buttons/touchslider.png";
    top = addSlider(top, {"Touch Duration (Autocast)", "AutoCastTouchDurValue", touch, kUntouchedSlider});
    top = addSlider(top, {"Touch Duration (Multi Selection)", "TouchDurationValue", touch, kUntouchedSlider});
    top = addSlider(top, {"Chat Font Size", "chatFontSize", touch, kUntouchedSlider});
    // The second entry has no label, so `addButtonPair` leaves the right half of the row empty.
    top = addButtonPair(top, {{{"Language", "images/buttons/language_2.png"}, {}}},
                        {[this] { add<LanguagePopup>(frame_).show(); }, {}});
    top = addCheckBox(top, "MoveCamToSpawn", "goToNewSpawnPoints");
    top = addCheckBox(top, "Display Tower Damage", "isTowerDamageOn");
    top = addCheckBox(top, "Display Guardian Damage", "isHeroDamageOn");
    top = addCheckBox(top, "Display Affliction Damage", "isAfflictionDamageOn");
    top = addCheckBox(top, "Enable Monster Animations", "isMonsterAnimeOn");
    top = addCheckBox(top, "AutoLockMats", "isLockMaterialsOn");
    top = addCheckBox(top, "EnableAutocast", "autoCastEnabled");
    top = addCheckBox(top, "MoveRiClick", "moveOnrightClick");
    top = addCheckBox(top, "UseSpellsR", "spellOnrightClick");
    // On Android the row is left out and `top` stays as it is, so the following rows move up
    // without a gap.
    if (!isAndroid) top = addAutocastDropdown(top);
    top = addCheckBox(top, "MovCamOnBorders", "moveCamWithMouse");
    top = addCheckBox(top, "ShowInGameChat", "showIngameChat");
    top = addSlider(top, {"ChatTransparency", "chatAlpha", touch, kUntouchedSlider});
    top = addSlider(top, {"ChatSize", "chatSize", touch, kUntouchedSlider});
    top = addCheckBox(top, "ShowJoystick", "showJoystick");
    top = addCheckBox(top, "LockJoystickPos", "lockJoystickPosition");
    top = addCheckBox(top, "JoystickLockOnGuardian", "lockCameraJoystick");
    top = addSlider(top, {"JoystickSize", "joystickSize", touch, kUntouchedSlider});
    top = addSlider(top, {"JoystickTrans", "joystickTransparency", touch, kSliderMax});
    top = addSlider(top, {"JoystickXPos", "joystickXpos", touch, 0});
    top = addSlider(top, {"JoystickYPos", "joystickYpos", touch, 0});
    // Both buttons are always there, but support is enabled only with an address, and the
    // community button only when its popup has something to offer.
    top = addButtonPair(top,
                        {{{"SettingsSupport", "images/buttons/support.png"}, {"Community", "images/buttons/home.png"}}},
                        {[this] { showSupport(); }, [this] { add<CommunityPopup>(frame_, links_).show(); }},
                        {!links_.supportAddress.empty(), CommunityPopup::offersAny(frame.engine.window, links_)});
    top = addButtonPair(top, {{{"Credits", "images/buttons/credits.png"}, {"TOS", "images/buttons/terms.png"}}},
                        {[this] { add<CreditsPopup>(frame_).show(); }, [this] { showTerms(); }});
    // After the last row `top` is the sum of all row heights. A row added below this line would
    // lie beyond the scroll range.
    view_->setScrollHeight(top);
    // It gates the server's informational alerts, which nothing turns on again.
    frame.state.databox.set("showServerMessageOn", nullptr);
    addBars();
    frame.engine.window.resized.add(*this, [this] { followWindowMode(); });
    // Until this first call both buttons of each on/off pair are visible on top of each other.
    refresh();
}

// The bars lie directly against the view, above and below it. With a view 805 high and bars of
// 97.5 their centres are at -451.25 and 451.25, and their outer edges at 500 from the middle, so
// the three parts fill a screen 1000 high.
void SettingsPopup::addBars() {
    const Size bar{layout_.view.width, layout_.bar};
    const double barY = (layout_.view.height + bar.height) / 2;
    add<Image>("images/background/bottomBarBackground.png", bar, Vec2{0, -barY});
    add<Text>({.text = frame_.translate("Settings"),
               .position = {0, -barY},
               .font = kHeadingFont,
               .fontSize = 1.5 * layout_.textSize,
               .color = kFontColor,
               .align = TextAlign::Center});
    add<Image>("images/background/bottomBarBackground.png", bar, Vec2{0, barY});
    add<Button>(frame_, {.position = {0, barY},
                         .size = {0.3 * bar.width, 0.6 * bar.height},
                         .defaultFile = "images/buttons/play2.png",
                         .overFile = "images/buttons/play2-over.png",
                         .label = frame_.translate("Close"),
                         .fontSize = layout_.textSize,
                         .onRelease = [this] { hide(); }});
}

// Content coordinates start at the view's left edge, unlike the popup's own, which are counted
// from its centre. Hence the middle of a row is at half the view's width.
double SettingsPopup::addHint(double top) {
    auto& hint = view_->content().add<Text>({.text = frame_.translate("ScrollDown"),
                                             .position = {layout_.view.width / 2, top + layout_.rowHeight / 2},
                                             .font = kInfotextFont,
                                             .fontSize = 0.8 * layout_.textSize,
                                             .color = kFontColor,
                                             .align = TextAlign::Center});
    hint.shrinkToFit({0.9 * layout_.view.width, 0});
    return top + layout_.rowHeight;
}

double SettingsPopup::addScreenModeDropdown(double top) {
    StorageBox& settings = frame_.state.databox;
    // The window may have changed its mode since the setting was stored, so the real mode is
    // written before the dropdown is built on this key.
    settings.set("windowMode", std::string(windowModeName(frame_.engine.window.mode())));
    const double width = 0.5 * layout_.view.width;
    resolutionDropdown_ = &view_->content().add<Dropdown>(
        frame_, Dropdown::Params{.width = width,
                                 .height = 0.75 * layout_.rowHeight,
                                 .position = {layout_.view.width / 2, top + layout_.rowHeight / 2},
                                 .box = &settings,
                                 .boxKey = "windowMode",
                                 .defaultText = frame_.translate("Screen_Mode"),
                                 .list = {{frame_.translate("Fullscreen"), "fullscreen"},
                                          {frame_.translate("Windowed"), "normal"},
                                          {frame_.translate("Maximized"), "maximized"}},
                                 .onRelease = [this](const Value& mode) { return onScreenModeChosen(mode); }});
    // A phone has one window mode: the dropdown is there, but neither shown nor given room.
    if (frame_.state.system.platform == Platform::Android) {
        resolutionDropdown_->isVisible = false;
        return top;
    }
    return top + layout_.rowHeight;
}

// Each label names the present state and each press leads to the other one: "Music On" is seen
// while music plays and turns it off. The value given to `addToggle` must therefore equal the one
// that the button's action sets.
double SettingsPopup::addSoundSwitches(double top) {
    const double y = top + layout_.rowHeight / 2;
    const double offset = 0.25 * layout_.view.width;
    const Vec2 left{layout_.view.width / 2 - offset, y};
    const Vec2 right{layout_.view.width / 2 + offset, y};
    addToggle(addWideButton(left, "Music On", "images/buttons/music_on.png", [this] { setMusic(false); }), "isMusicOn",
              false);
    addToggle(addWideButton(left, "Music Off", "images/buttons/music_off.png", [this] { setMusic(true); }), "isMusicOn",
              true);
    addToggle(addWideButton(right, "Sound On", "images/buttons/sounds_on.png", [this] { setSound(false); }),
              "isSoundOn", false);
    addToggle(addWideButton(right, "Sound Off", "images/buttons/sounds_off.png", [this] { setSound(true); }),
              "isSoundOn", true);
    return top + layout_.rowHeight;
}

Button& SettingsPopup::addWideButton(Vec2 position, std::string_view labelKey, std::string_view icon,
                                     Button::Callback onRelease) {
    const Size size{kWideButtonShare * layout_.view.width, 0.8 * layout_.rowHeight};
    auto& button = view_->content().add<Button>(frame_, {.position = position,
                                                         .size = size,
                                                         .defaultFile = "images/buttons/play2.png",
                                                         .overFile = "images/buttons/play2-over.png",
                                                         .label = frame_.translate(labelKey),
                                                         .fontSize = layout_.textSize,
                                                         .labelOffset = {0.06 * size.width, 0},
                                                         .writableSpace = 0.58,
                                                         .onRelease = std::move(onRelease)});
    // The icon is a square of 0.7 of the button's height, centred 0.75 of the height from the left
    // edge, so 0.4 of the height stays free before it. The label is shifted to the right and
    // limited to 0.58 of the width to keep clear of it.
    auto& picture =
        button.add<Image>(std::string(icon), square(0.7 * size.height), Vec2{0.75 * size.height - size.width / 2, 0});
    button.addSensitivityElement(picture);
    return button;
}

// Side 0 is centred at a quarter of the view's width and side 1 at three quarters. An entry with
// an empty label gets no button and its action is dropped, but the row keeps its full height.
double SettingsPopup::addButtonPair(double top,
                                    std::array<std::pair<std::string_view, std::string_view>, 2> labelsAndIcons,
                                    std::array<Button::Callback, 2> actions, std::array<bool, 2> enabled) {
    const double y = top + layout_.rowHeight / 2;
    const double offset = 0.25 * layout_.view.width;
    for (int side = 0; side < 2; ++side) {
        const auto& [label, icon] = labelsAndIcons[side];
        if (label.empty()) continue;
        Button& button = addWideButton({layout_.view.width / 2 + (side == 0 ? -offset : offset), y}, label, icon,
                                       std::move(actions[side]));
        button.setEnabled(enabled[side]);
    }
    return top + layout_.rowHeight;
}

// `value` is the state that a press of this button leads to. `refresh` hides the button while the
// setting already has that value, which leaves its counterpart visible.
void SettingsPopup::addToggle(Button& button, std::string key, bool value) {
    buttons_.push_back({.button = button, .databoxIdentifier = std::move(key), .databoxValue = value});
}

// A check box is two buttons on one spot: the ticked one stores false, the empty one true. A
// setting that was never stored reads as false and so shows the empty box.
double SettingsPopup::addCheckBox(double top, std::string_view labelKey, std::string key) {
    const double side = 0.7 * layout_.rowHeight;
    const Vec2 place{0.12 * layout_.view.width, top + layout_.rowHeight / 2};
    Group& content = view_->content();
    // The key is copied into each button's action, because both buttons need it and the actions
    // run long after this method has returned.
    const auto box = [&](const char* file, bool value) {
        auto& button = content.add<Button>(frame_, {.position = place,
                                                    .size = square(side),
                                                    .defaultFile = file,
                                                    .overIntensity = 0.3,
                                                    .onRelease = [this, key, value] {
                                                        frame_.state.databox.set(key, value);
                                                        refresh();
                                                    }});
        addToggle(button, key, value);
    };
    box("images/buttons/checkboxSelected.png", false);
    box("images/buttons/checkboxUnselected.png", true);
    auto& label = content.add<Text>({.text = frame_.translate(labelKey),
                                     .position = place + Vec2{0.8 * side, 0},
                                     .font = kInfotextFont,
                                     .fontSize = layout_.textSize,
                                     .color = kFontColor});
    label.anchorX = 0;
    // The label starts at its left edge and may take the rest of the view's width except 5 percent
    // at the right; a longer translation is shrunk to fit.
    label.shrinkToFit({layout_.view.width - label.x - 0.05 * layout_.view.width, 0});
    return top + layout_.rowHeight;
}

// Volumes are stored as 0 to 1 and shown as 0 to 100, so a stored 0.6 puts the slider at 60; an
// unset volume counts as 1, and a larger one is cut to 1. The other settings store the slider's
// own number and use `row.start` when there is none. `onSliderChange` must apply the same two
// scales in reverse.
double SettingsPopup::addSlider(double top, const SliderRow& row) {
    Group& content = view_->content();
    const double width = kSliderWidthShare * layout_.view.width;
    const double height = 0.45 * layout_.rowHeight;
    const double left = (layout_.view.width - width) / 2;
    auto& label = content.add<Text>({.text = frame_.translate(row.labelKey),
                                     .position = {left, top + 0.3 * layout_.rowHeight},
                                     .font = kInfotextFont,
                                     .fontSize = 0.85 * layout_.textSize,
                                     .color = kFontColor});
    label.anchorX = 0;
    label.shrinkToFit({width, 0});
    const Value& stored = frame_.state.databox[row.key];
    const bool isVolume = row.key == "musicValue" || row.key == "soundValue";
    int start = row.start;
    if (isVolume)
        start = roundToInt(kSliderMax * std::min(stored.numberOr(1), 1.0));
    else if (const auto value = stored.asNumber())
        start = roundToInt(*value);
    // The callback holds its own copy of the row, since the one passed in is a temporary of the
    // constructor's call.
    auto& slider = content.add<Slider>(Slider::Params{
        .position = {layout_.view.width / 2, top + 0.78 * layout_.rowHeight},
        .size = {width, height},
        .sheet = sliderSheet(row.sheetFile),
        .value = start,
        .onChange = [this, row](int value) { onSliderChange(row, value); },
    });
    // Sliders are found by label key, so two rows with the same label would leave only the later
    // one within reach of `slider`.
    sliders_[row.labelKey] = &slider;
    // The slider is centred at 0.78 of a row height and is 0.45 high, so it ends just past 1. The
    // extra 0.15 separates it from the next row.
    return top + 1.15 * layout_.rowHeight;
}

Slider* SettingsPopup::slider(std::string_view labelKey) const {
    const auto found = sliders_.find(labelKey);
    return found == sliders_.end() ? nullptr : found->second;
}

// A value equal to the stored one is dropped, which avoids needless writes and sound updates. An
// unset setting equals no number, so its first change is stored.
void SettingsPopup::onSliderChange(const SliderRow& row, int value) {
    StorageBox& settings = frame_.state.databox;
    if (row.key == "musicValue" || row.key == "soundValue") {
        // Volumes take every step, not just multiples of five: 37 becomes 0.37 and is passed on to
        // the sounds at once.
        const double volume = value / static_cast<double>(kSliderMax);
        if (settings[row.key].asNumber() == volume) return;
        settings.set(row.key, volume);
        frame_.state.sounds.setSoundLevels();
        return;
    }
    // A value of 52 is ignored and 55 is stored. A drag that ends between two steps thus keeps the
    // last multiple of five that it reported.
    if (value % kSliderStep != 0 || settings[row.key].asNumber() == value) return;
    settings.set(row.key, value);
    // Only the two touch durations are applied to the state here; for the other sliders the stored
    // number is all that changes.
    if (row.key == "AutoCastTouchDurValue" || row.key == "TouchDurationValue") frame_.state.applySettings();
}

// The first text of each entry is translated for display, the second is what the setting stores.
// The stored texts don't depend on the language, and changing one would leave earlier stored
// choices without a matching entry.
double SettingsPopup::addAutocastDropdown(double top) {
    const double width = 0.5 * layout_.view.width;
    autocastDropdown_ = &view_->content().add<Dropdown>(
        frame_, Dropdown::Params{.width = width,
                                 .height = 0.75 * layout_.rowHeight,
                                 .position = {layout_.view.width / 2, top + layout_.rowHeight / 2},
                                 .box = &frame_.state.databox,
                                 .boxKey = "autoCast",
                                 .defaultText = frame_.translate("AutocastDisabled"),
                                 .list = {{frame_.translate("AutocastDisabled"), "Autocast Disabled"},
                                          {frame_.translate("Autocast"), "Autocast"},
                                          {frame_.translate("DelayedAutocast"), "Delayed Autocast"}},
                                 .onRelease = [](const Value&) { return true; }});
    return top + layout_.rowHeight;
}

// The sounds object holds the real music and sound flags, so they are copied into the box before
// the buttons are compared with it. With music on, "Music On" carries false and is shown, while
// "Music Off" carries true and is hidden.
void SettingsPopup::refresh() {
    StorageBox& settings = frame_.state.databox;
    settings.set("isMusicOn", frame_.state.sounds.isMusicOn);
    settings.set("isSoundOn", frame_.state.sounds.isSoundOn);
    for (const ToggleButton& toggle : buttons_) {
        if (toggle.button) {
            toggle.button->isVisible = settings[toggle.databoxIdentifier].boolOr(false) != toggle.databoxValue;
        }
    }
}

// The flag has to change before `refresh`, which copies it from the sounds into the settings.
// Writing only the setting would be undone by the next `refresh`.
void SettingsPopup::setMusic(bool on) {
    Sounds& sounds = frame_.state.sounds;
    sounds.isMusicOn = on;
    refresh();
    if (on) {
        sounds.playStream("menu_music");
    } else {
        sounds.stop();
    }
}

// Unlike the music, this starts and stops nothing; it changes the flag and the visible button.
void SettingsPopup::setSound(bool on) {
    frame_.state.sounds.isSoundOn = on;
    refresh();
}

// The mode is set at once, whatever the player answers. The question concerns only the restart:
// Yes asks the window to exit, and nothing here starts the game again.
bool SettingsPopup::onScreenModeChosen(const Value& mode) {
    frame_.engine.window.setMode(windowModeNamed(mode.toText()));
    auto& alert = add<AlertPopup>(frame_, {.alertText = frame_.translate(kRestartKey),
                                           .onButtonYes = [this] { frame_.engine.window.requestExit(); }});
    alert.show();
    return true;
}

/// The window keys change the mode without the popup; the dropdown follows.
void SettingsPopup::followWindowMode() {
    if (!resolutionDropdown_) return;
    StorageBox& settings = frame_.state.databox;
    const std::string actual(windowModeName(frame_.engine.window.mode()));
    // A stored mode that already matches isn't written again, and an unset one stays unset. The
    // label is renewed in either case.
    if (settings["windowMode"].isSet() && settings["windowMode"].toText() != actual) settings.set("windowMode", actual);
    resolutionDropdown_->updateLabel();
}

// The address is put into the translated text as its value. The button that leads here is disabled
// while the address is empty.
void SettingsPopup::showSupport() {
    auto& alert =
        add<AlertPopup>(frame_, {.alertText = frame_.translate("SettingsSupportText", {.val = links_.supportAddress})});
    alert.show();
}

// The terms are taken from the loaded texts at each opening, and a new popup is built for them.
void SettingsPopup::showTerms() {
    add<ScrollPopup>(frame_, ScrollPopup::Params{.textTable = termsOfUse(frame_.state.texts)}).show();
}

}  // namespace drunvald
