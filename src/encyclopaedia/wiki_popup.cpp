/*
 * Assembles the full-screen encyclopaedia and carries it from opening to closing. newWikiPopup()
 * adds the popup to the scene's group, and the constructor builds the background, both tabs and
 * the tab column, then makes the first choice of tab, tower and monster. After that the buttons
 * drive it: a tab button reaches pressTab(), which shows one tab's group and hides the other, and
 * the close button reaches hide(), which takes down the figure and the level field before the
 * popup itself.
 */
#include "encyclopaedia/wiki_popup.h"

#include <algorithm>

#include "combat/sprites/sprite_catalogue.h"
#include "encyclopaedia/wiki_layout.h"
#include "engine/stage/scroll_view.h"
#include "frame/ui/alert_popup.h"
#include "frame/ui/wheel_scroll_view.h"

namespace drunvald {

using namespace wiki;

namespace {

// Of the screen.
constexpr double kCloseShare = 0.105;
// Of a tab button's width.
constexpr double kTabButtonShare = 0.9;
constexpr double kTabIconShare = 0.8;
// Brings the monster's icon to 0.8 * 1.2 = 0.96 of the button's width, so it still fits inside.
constexpr double kMonsterTabIconFactor = 1.2;
constexpr int kTowerTabIconFrame = 1;
constexpr int kMonsterTabIconFrame = 24;

}  // namespace

WikiPopup::WikiPopup(Group& parent, const WikiServices& services, const WikiPopupParams& params)
    : Popup(parent, services.frame.screen, services.frame.popups),
      services_(services),
      params_(params),
      layout_(std::make_unique<Layout>(services.frame.screen.size())),
      sprites_(std::make_unique<SpriteCatalogue>()) {
    addFrame();
    addTowerTab();
    addBestiary();
    addTabColumn();
    addCloseButton();
    // Both tab groups must exist by now, because pressTab() dereferences them unchecked.
    pressTab(Tab::Towers);
    if (!towers_.empty()) pressBaseTower(0);
    if (!monsterButtons_.empty()) pressMonster(0, false);
    // Stays false during the constructor's own presses above.
    isAlive_ = true;
}

// Defined here because unique_ptr needs the complete Layout and SpriteCatalogue to delete them,
// and the header only declares both.
WikiPopup::~WikiPopup() = default;

const ImageSheet& WikiPopup::sheet(SpriteKind kind) {
    return sprites_->sheet(kind);
}

void WikiPopup::addFrame() {
    const Layout& l = *layout_;
    add<Image>("images/background/townBG_down.png", l.screen);
}

/// Last, above the tower trees' scroll view, which reaches into the corner and would take its touches.
void WikiPopup::addCloseButton() {
    const Layout& l = *layout_;
    const double side = kCloseShare * l.screen.height;
    // Positions count from the middle of the screen, so half the screen less half the side sets
    // the button flush into the corner.
    add<Button>(services_.frame, {.position = {l.screen.width / 2 - side / 2, l.screen.height / 2 - side / 2},
                                  .size = square(side),
                                  .defaultFile = "images/buttons/close.png",
                                  .overFile = "images/buttons/close-over.png",
                                  .onRelease = [this] { hide(); }});
}

void WikiPopup::addTabColumn() {
    const Layout& l = *layout_;
    auto& view = add<WheelScrollView>(ScrollView::Params{
        .position = {l.left + l.column / 2, 0}, .size = {l.column, l.screen.height}, .horizontalScrollDisabled = true});
    themeSelectionScrollview_ = &view;
    const double width = kTabButtonShare * l.column;
    const double height = 2 * width;
    const double stack = height * static_cast<double>(tabButtons_.size());
    // Centres the stack, or starts it at the top when it is taller than the screen. With a column
    // of 100 and a height of 1000, a button is 90 by 180, the stack 360, and the centres fall at
    // 410 and 590.
    const double first = std::max(0.0, (l.screen.height - stack) / 2);
    const std::array<std::tuple<Tab, SpriteKind, int, double>, 2> tabs{{
        {Tab::Towers, SpriteKind::DarkforestTowerLvl3, kTowerTabIconFrame, 1},
        {Tab::Monsters, SpriteKind::RakuiGeneral, kMonsterTabIconFrame, kMonsterTabIconFactor},
    }};
    for (const auto& [tab, kind, frame, factor] : tabs) {
        const auto index = static_cast<size_t>(tab);
        const Vec2 centre{l.column / 2, first + height * (static_cast<double>(index) + 0.5)};
        // The handler copies the tab, since the button outlives the local table that the loop
        // reads.
        Button& button =
            view.content().add<Button>(services_.frame, {.position = centre,
                                                         .size = {width, height},
                                                         .defaultFile = "images/background/StatInfoBackground.png",
                                                         .overIntensity = 0.3,
                                                         .toggleIntensity = kToggleLight,
                                                         .onRelease = [this, pressed = tab] { pressTab(pressed); }});
        // The icon is a sibling of the button, not its child, so it needs the same centre and has
        // to be registered with the button.
        Image& icon = newSheetImg(view.content(), sheet(kind), frame, square(kTabIconShare * width * factor));
        icon.setPosition(centre);
        button.addSensitivityElement(icon);
        tabButtons_[index] = &button;
    }
    view.setScrollHeight(std::max(l.screen.height, stack));
}

void WikiPopup::pressTab(Tab tab) {
    tab_ = tab;
    for (size_t index = 0; index < tabGroups_.size(); ++index) {
        const bool shown = index == static_cast<size_t>(tab);
        if (tabButtons_[index]) tabButtons_[index]->setToggle(shown);
        // Hiding the group also takes the keyboard from the level field.
        tabGroups_[index]->isVisible = shown;
    }
}

void WikiPopup::alert(const std::string& text) {
    params_.g->add<AlertPopup>(services_.frame, AlertPopup::Params{.alertText = text}).show();
}

void WikiPopup::show() {
    StorageBox& settings = services_.frame.state.databox;
    if (!settings["tutorialWikiShown"].isSet()) settings.set("tutorialWikiShown", true);
    Popup::show();
    toFront();
}

void WikiPopup::hide() {
    if (isClosed_) return;
    // Set before the teardown, so that a further hide() or dismiss() returns at once and nothing
    // is removed twice.
    isClosed_ = true;
    destroyFigure();
    if (levelField_) levelField_->remove();
    Popup::hide();
}

WikiPopup& newWikiPopup(const WikiServices& services, const WikiPopupParams& params) {
    // Checked before anything is built. The returned reference is good only until the popup is
    // closed, as closing removes it.
    if (!params.g) throw std::invalid_argument("the encyclopaedia needs a group");
    auto& popup = params.g->add<WikiPopup>(services, params);
    if (params.show) popup.show();
    return popup;
}

}  // namespace drunvald
