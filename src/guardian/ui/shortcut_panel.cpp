#include "guardian/ui/consumable_bar.h"

namespace drunvald {
namespace {

constexpr double kPanelLift = 5.3;        // slots above the bar's centre
constexpr double kCrossSide = 1.5;        // slots
constexpr double kArrowDistance = 1.3;    // slots from a cross's centre
constexpr double kKeyDistance = 2.08;     // slots from a cross's centre
constexpr double kGuardianCross = 6;      // slots left of the camera cross
constexpr double kWideBelowPortrait = 3;  // slots
constexpr double kWideRowStep = 1.05;     // slots
constexpr double kWideColumnStep = 3.85;  // slots
constexpr double kSquareKeySide = 0.75;   // slots
/// Wide enough for the longest caption at the panel's font size, between the picture's end caps.
constexpr double kWideWidth = 3.75;  // slots
constexpr double kWideWritableSpace = 0.74;
/// The panel shows while the battle is paused, beside the pause menu, which covers the left sixth of the screen.
constexpr double kPauseMenuShare = 1.0 / 6;
constexpr double kPauseMenuGap = 0.01;  // of the screen's width

/// The portrait of the adventure's guardian. Only the three paths and the two genders reach the file name; anything
/// else in the box, such as another player's snapshot, gives the Fighter and the male portrait.
std::string portraitFile(const StorageBox& adventure) {
    const GuardianPath path = parseGuardianPath(adventure["guardianPath"].stringOr("")).value_or(GuardianPath::Fighter);
    const Gender gender =
        adventure["gender"].stringOr("") == genderName(Gender::Female) ? Gender::Female : Gender::Male;
    return "images/guardian/" + std::string(guardianPathName(path)) + "_portrait_" + std::string(genderName(gender)) +
           ".png";
}

}  // namespace

void ConsumableBar::buildPanel() {
    panel_ = &add<Group>();
    const Vec2 camera{slotCentre(2).x, -kPanelLift * s_};
    addPanelImage("images/buttons/map_deselected.png", camera, kCrossSide * s_);
    addArrows(camera);
    addPanelKey("key_direction1", camera + Vec2{-kKeyDistance * s_, 0});
    addPanelKey("key_direction2", camera + Vec2{kKeyDistance * s_, 0});
    addPanelKey("key_direction3", camera + Vec2{0, -kKeyDistance * s_});
    addPanelKey("key_direction4", camera + Vec2{0, kKeyDistance * s_});

    const Vec2 guardian = camera - Vec2{kGuardianCross * s_, 0};
    portrait_ = &addPanelImage(portraitFile(services_.adventure), guardian, kCrossSide * s_);
    addArrows(guardian);
    addPanelKey("guardian_left", guardian + Vec2{-kKeyDistance * s_, 0});
    addPanelKey("guardian_right", guardian + Vec2{kKeyDistance * s_, 0});
    addPanelKey("guardian_up", guardian + Vec2{0, -kKeyDistance * s_});
    addPanelKey("guardian_down", guardian + Vec2{0, kKeyDistance * s_});
    addPanelKey("key_sel_guardian", guardian + Vec2{kCrossSide / 2 * s_, kCrossSide / 2 * s_}, 0.3);

    const Vec2 deselect = guardian + Vec2{0, kWideBelowPortrait * s_};
    const Vec2 refill = deselect - Vec2{kWideColumnStep * s_, 0};
    addWideKey("key_deselect_element", "Deselect Building:", deselect);
    addWideKey("key_change_speed", "Change Monster Speed:", deselect + Vec2{0, kWideRowStep * s_});
    addWideKey("key_refill_bombs", "Refill Bombs:", refill);
    addWideKey("key_next_wave", "Call next wave:", refill - Vec2{0, kWideRowStep * s_});
    addWideKey("key_hide_chat", "Show/Hide Chat:", refill + Vec2{0, kWideRowStep * s_});
    panel_->isVisible = false;
}

/// A narrow screen, such as 4:3, leaves less room than the panel's width between the pause menu and the bar; the panel
/// then shrinks towards the bar. It shows only in the change mode, which moves the bar one slot to the left.
void ConsumableBar::fitPanel() {
    panel_->setScale(1);
    const double reach = -panel_->localBounds().xMin;
    const double room = origX_ - s_ - (kPauseMenuShare + kPauseMenuGap) * frame_.screen.width();
    if (reach > room && room > 0) panel_->setScale(room / reach);
}

Image& ConsumableBar::addPanelImage(std::string_view file, Vec2 at, double side, double rotation) {
    Image& image = panel_->add<Image>(file, square(side), at);
    image.rotation = rotation;
    return image;
}

void ConsumableBar::addArrows(Vec2 centre) {
    constexpr std::array<std::pair<Vec2, double>, 4> kArrows{
        {{{-1, 0}, 180}, {{1, 0}, 0}, {{0, -1}, 270}, {{0, 1}, 90}}};
    for (const auto& [direction, turn] : kArrows) {
        addPanelImage("images/buttons/arrow_right.png", centre + direction * (kArrowDistance * s_), s_, turn);
    }
}

void ConsumableBar::addPanelKey(std::string bindingKey, Vec2 at, double fontShare) {
    const std::string key = bindingKey;
    Button& button = panel_->add<Button>(frame_, {.position = at,
                                                  .size = square(kSquareKeySide * s_),
                                                  .defaultFile = "images/buttons/shortcut_background.png",
                                                  .label = "",
                                                  .labelShadow = kBlack,
                                                  .fontSize = fontShare * s_,
                                                  .writableSpace = 0.8,
                                                  .onRelease = [this, key] {
                                                      services_.keys.capture(key);
                                                      update();
                                                  }});
    panelLabels_.push_back({.bindingKey = std::move(bindingKey), .button = &button});
}

void ConsumableBar::addWideKey(std::string bindingKey, std::string caption, Vec2 at) {
    const std::string key = bindingKey;
    Button& button = panel_->add<Button>(frame_, {.position = at,
                                                  .size = {kWideWidth * s_, s_},
                                                  .defaultFile = "images/buttons/play2.png",
                                                  .label = "",
                                                  .labelShadow = kBlack,
                                                  .fontSize = 0.25 * s_,
                                                  .writableSpace = kWideWritableSpace,
                                                  .onRelease = [this, key] {
                                                      services_.keys.capture(key);
                                                      update();
                                                  }});
    // The captions of one panel show at one size, whichever language makes one of them long.
    if (lastWideKey_) lastWideKey_->addLabelDependency(button);
    lastWideKey_ = &button;
    panelLabels_.push_back(
        {.bindingKey = std::move(bindingKey), .caption = frame_.translate(caption), .button = &button});
}

void ConsumableBar::updatePanel() {
    for (const PanelLabel& label : panelLabels_) refreshLabel(*label.button, label.bindingKey, label.caption);
    panel_->isVisible = showsKeys();
    if (panel_->isVisible) panel_->toFront();
}

Button* ConsumableBar::panelLabel(std::string_view bindingKey) const {
    for (const PanelLabel& label : panelLabels_) {
        if (label.bindingKey == bindingKey) return label.button;
    }
    return nullptr;
}

}  // namespace drunvald
