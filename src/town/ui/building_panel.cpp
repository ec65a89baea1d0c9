/*
 * Sets up a building's panel once, hidden, and then refills the same controls for whichever
 * building is selected. The constructor runs build(), which works out positions in layout_ and
 * creates the columns, buttons, fusion group and progress bar. After that buildingSelected()
 * copies the selection into row_, building_ and kind_ and runs the fill steps, whose order matters
 * because work in progress hides parts that earlier steps may have shown. The town box holds the
 * working state, read through keys made from the selected building's name. shade_ tells a first
 * opening from a refresh, and releaseShade() ends that opening.
 */
#include "town/ui/building_panel.h"

#include <algorithm>

#include "board/grid/element_ids.h"
#include "board/stage/board_element.h"
#include "engine/core/numbers.h"
#include "engine/stage/image.h"
#include "engine/stage/scroll_view.h"
#include "engine/stage/shape.h"
#include "engine/stage/text.h"
#include "frame/ui/alert_popup.h"
#include "frame/ui/button.h"
#include "frame/ui/description_popup.h"
#include "frame/ui/frame.h"
#include "frame/ui/wheel_scroll_view.h"
#include "items/bag.h"
#include "online/account_mirror.h"
#include "town/rules/town_box.h"
#include "town/ui/building_panel_parts.h"

namespace drunvald {

using namespace building_panel;

namespace {

constexpr std::string_view kColumnBackdrop = "images/background/buildingItemScrollBackground.png";
constexpr std::string_view kPanelFont = "duality.ttf";
// Sizes both the dark underlay and the height of the scroll view, so the two must change together:
// a column 1000 high scrolls its rows within 900.
constexpr double kUnderlayShare = 0.9;
constexpr Color kColumnUnderlay{0.16, 0.09, 0.04, 0.75};

}  // namespace

// The base class takes the screen from the parameter because services_ is not yet initialised at
// that point. build() reads layout_, so the layout has to exist before the body runs.
BuildingPanelView::BuildingPanelView(Group& view, BuildingPanelServices services, BuildingPanelParams params)
    : Group(view, services.frame.screen.centre()),
      services_(services),
      params_(std::move(params)),
      layout_(std::make_unique<Layout>(services.frame.screen.size())) {
    build();
    isVisible = false;
    services.frame.screen.keepShare(*this);
}

// Defined here, where Layout is a complete type, which the unique_ptr in layout_ needs in order to
// delete it.
BuildingPanelView::~BuildingPanelView() = default;

// --- Building the controls once
// -------------------------------------------------------------------------------------

void BuildingPanelView::build() {
    // Coordinates start at the panel's centre and y grows downwards, so the lower edge is height /
    // 2. The reference matters: the values worked out below are written back into layout_.
    Layout& l = *layout_;
    add<Rect>(Vec2{}, Size{l.width, l.height}, kTransparent);
    add<Image>("images/background/townBG_down.png", Size{l.width, l.height});
    title_ = &add<Text>({.position = {0, l.top() + 0.05 * l.height},
                         .font = kPanelFont,
                         .fontSize = 1.6 * l.font,
                         .color = kFontColor,
                         .align = TextAlign::Center});
    const double titleHeight = 1.6 * l.font * 1.2;
    l.rankY = title_->position().y + titleHeight;
    rank_ = &add<Text>({.position = {0, l.rankY},
                        .font = kPanelFont,
                        .fontSize = 1.2 * l.font,
                        .color = kFontColor,
                        .align = TextAlign::Center});
    const double rankHeight = 1.2 * l.font * 1.2;
    l.headerBottom = l.rankY + 0.8 * rankHeight;
    // What lies below the header is split 60 to 40, and the lower part gives up one button height.
    // With height 1000, headerBottom -400 and buttons 80 high, 900 remain: the upper background
    // takes 540 and ends at 140, the lower takes 280 and ends at 420, which leaves 80 for a strip
    // of buttons. The button height must stay below 40% of the remainder, or lowerHeight turns
    // negative.
    const double remaining = l.height / 2 - l.headerBottom;
    const double upperHeight = 0.6 * remaining;
    l.upperBottom = l.headerBottom + upperHeight;
    upperBackground_ = &add<Image>("images/background/townBG_up.png", Size{l.width, upperHeight},
                                   Vec2{0, l.headerBottom + upperHeight / 2});
    const double lowerHeight = 0.4 * remaining - l.buttonHeight;
    add<Image>("images/background/townBG_down.png", Size{l.width, lowerHeight},
               Vec2{0, l.upperBottom + lowerHeight / 2});

    l.textY = l.rankY + 1.7 * rankHeight;
    const auto upperText = [&](double y) -> Text& {
        Text& text = add<Text>({.position = {0, y},
                                .font = kPanelFont,
                                .fontSize = l.font,
                                .color = kFontColor,
                                .width = 0.8 * l.width,
                                .align = TextAlign::Center});
        // The anchor is the top centre, so a text that wraps within its width grows downwards from
        // y and not up into the header.
        text.setAnchor(0.5, 0);
        return text;
    };
    // The description and the recipe name share one position, so just one of them may show at a
    // time; buildingSelected() hides both before the fill steps run. The select text sits 1.3 line
    // heights lower, which is 31.2 for a font of 20.
    description_ = &upperText(l.textY);
    recipeName_ = &upperText(l.textY);
    selectText_ = &upperText(l.textY + 1.3 * l.font * 1.2);

    // The input and recipe columns cover the same place on the left, so showing one calls for
    // hiding the other.
    input_ = makeColumn(l.width / 2, l.leftColumnX());
    recipes_ = makeColumn(l.width / 2, l.leftColumnX());
    output_ = makeColumn(l.width / 4, l.rightColumnX());
    // Shortcuts to the views inside the columns, not further views: a visibility change through
    // either pointer affects the same object.
    inputView_ = input_.view;
    recipeView_ = recipes_.view;
    outputView_ = output_.view;

    buildButtons();
    buildFusionGroup();
    buildProgressBar();
}

BuildingPanelView::Column BuildingPanelView::makeColumn(double width, double x) {
    Column column;
    column.backdrop = &add<Image>(kColumnBackdrop, Size{width, layout_->height}, Vec2{x, 0});
    column.underlay =
        &add<Rect>(Vec2{x, 0}, Size{kUnderlayShare * width, kUnderlayShare * layout_->height}, kColumnUnderlay);
    // The rows scroll on the darkened part alone: a row's frame lets the backdrop's wooden edge show through.
    const double inside = kUnderlayShare * layout_->height;
    column.view = &add<WheelScrollView>(
        ScrollView::Params{.position = {x, 0}, .size = {width, inside}, .horizontalScrollDisabled = true});
    // All three parts start hidden, and each has its own flag, so showing a column means switching
    // on backdrop, underlay and view together.
    column.backdrop->isVisible = column.underlay->isVisible = column.view->isVisible = false;
    return column;
}

void BuildingPanelView::buildButtons() {
    Layout& l = *layout_;
    Frame& frame = services_.frame;
    // The release handlers capture the panel itself, so they must not run after it is gone. The
    // lambda's own references to l and frame are used just while the buttons are being made.
    const auto button = [&](int cell, std::string label, std::function<void()> onRelease) -> Button& {
        return add<Button>(frame, {.position = {l.cellX(cell), l.rowY()},
                                   .size = {l.buttonWidth, l.buttonHeight},
                                   .defaultFile = std::string(kPanelButton),
                                   .overFile = std::string(kPanelButtonOver),
                                   .label = std::move(label),
                                   .fontSize = l.buttonFont,
                                   .onRelease = std::move(onRelease)});
    };
    // Learn and Claim share cell 0. leftButton() tells them apart by whether Claim is visible.
    learnButton_ = &button(0, frame.translate("LearnBP"), [this] { learnRecipe(); });
    disenchantButton_ = &button(0, frame.translate("Claim"), [this] { instantDisenchanting(); });
    // The extra line in the label lifts the caption and leaves room beneath it for the value line,
    // which lies a quarter of the button's height below the centre: 20 for a button 80 high.
    upgradeButton_ = &button(1, frame.translate("Upgrade Rank") + "\n ", [this] { upgrade(); });
    destroyButton_ = &button(2, frame.translate("Destroy Building"), [this] { destroy(); });
    const auto valueLine = [&](int cell, Text*& value, Image*& icon) {
        const double y = l.rowY() + l.buttonHeight / 4;
        value = &add<Text>(
            {.position = {l.cellX(cell), y}, .font = kButtonFont, .fontSize = l.buttonFont, .color = kFontColor});
        value->setAnchor(0, 0.5);
        icon = &add<Image>("images/icons/diamond.png", square(0.35 * l.buttonHeight), Vec2{l.cellX(cell), y});
    };
    valueLine(0, disenchantValue_, disenchantIcon_);
    valueLine(1, upgradeValue_, upgradeIcon_);

    intoBagButton_ = &add<Button>(frame, {.position = {l.rightColumnX(), l.rowY()},
                                          .size = square(l.buttonHeight),
                                          .defaultFile = "images/buttons/intoBag.png",
                                          .overFile = "images/buttons/intoBag-over.png",
                                          .onRelease = [this] { moveItemsToBag(); }});
    fusionButton_ = &button(0, frame.translate("Fusion Menu"), [this] { showFusionMenu(); });
    // Cell 0 was just a starting value for the helper; the button really belongs under the left
    // column.
    fusionButton_->setPosition({l.leftColumnX(), l.rowY()});
    // The switch gets no position here. While work is running, buildingSelected() has
    // placeSwitchBesideBar() place it.
    checkbox_ = &add<Button>(frame, {.size = {1.6 * l.buttonHeight, 0.8 * l.buttonHeight},
                                     .defaultFile = "images/buttons/mass_production.png",
                                     .toggleSizeMulti = 1.15,
                                     .tooltip = frame.translate("tooltip_massproduction"),
                                     .onRelease = [this] { toggleMassProduction(); }});
    checkbox_->isVisible = false;
}

void BuildingPanelView::buildFusionGroup() {
    Layout& l = *layout_;
    Frame& frame = services_.frame;
    fusionGroup_ = &add<Group>();
    // The slots have a group of their own, apart from Start and Clear, so emptying it leaves those
    // two buttons alone. Hiding fusionGroup_ hides everything together.
    fusionSlots_ = &fusionGroup_->add<Group>();
    const double y = 1.4 * l.buttonHeight;
    const Size size{0.75 * l.buttonWidth, 0.75 * l.buttonHeight};
    const auto button = [&](double x, std::string_view label, std::function<void()> onRelease) -> Button& {
        return fusionGroup_->add<Button>(frame, {.position = {x, y},
                                                 .size = size,
                                                 .defaultFile = std::string(kPanelButton),
                                                 .overFile = std::string(kPanelButtonOver),
                                                 .label = frame.translate(label),
                                                 .fontSize = 0.75 * l.buttonFont,
                                                 .onRelease = std::move(onRelease)});
    };
    // The spacing is that of full-size buttons although these are three quarters as large. With
    // width 600 and buttonWidth 160, Start is centred at -220 and Clear at -60; each is 120 wide,
    // so a gap of 40 remains between them.
    const double startX = -(l.width - l.buttonWidth) / 2;
    startFusionButton_ = &button(startX, "Start", [this] { startFusion(); });
    clearFusionButton_ = &button(startX + l.buttonWidth, "Clear", [this] { clearFusionMaterials(); });
    fusionGroup_->isVisible = false;
}

void BuildingPanelView::buildProgressBar() {
    Layout& l = *layout_;
    const Size bar{l.buttonWidth, l.buttonHeight / 2};
    // The bar's lower edge rests on the upper edge of the button row: with buttons 80 high the bar
    // is 40 high and its centre lies 60 above the row's centre.
    progressBar_ = &add<Group>(Vec2{l.cellX(1), l.rowY() - l.buttonHeight / 2 - bar.height / 2});
    progressBar_->add<Rect>(Vec2{}, bar, Color{0.1, 0.1, 0.1, 0.6});
    progressTube_ = &progressBar_->add<Image>("images/background/progressBarTube.png", bar, Vec2{-bar.width / 2, 0});
    // The left end is pinned, so a change of the tube's width moves its right end alone.
    progressTube_->setAnchor(0, 0.5);
    progressBar_->add<Image>("images/background/statusBarBox.png", bar);
    const auto timeText = [&](Vec2 offset, Color color) -> Text& {
        return progressBar_->add<Text>({.text = "0:00",
                                        .position = offset,
                                        .font = kInfotextFont,
                                        .fontSize = 0.6 * bar.height,
                                        .color = color,
                                        .align = TextAlign::Center});
    };
    // The shadow is a second text, one unit right and down, added first so that it lies beneath.
    // Whoever changes the time has to set both texts.
    progressShadow_ = &timeText({1, 1}, kBlack);
    progressText_ = &timeText({}, kFontColor);
    progressBar_->isVisible = false;
}

// --- The overlay's panel
// --------------------------------------------------------------------------------------------

void BuildingPanelView::buildingSelected(const BuildingSelection& selection) {
    // The panel keeps this pointer, here and in building_, after the call returns, so the row must
    // outlive the selection object.
    row_ = &selection.row;
    infoBox_ = selection.infoBox;
    // An element with rank or level 0 counts as 1, so later steps can rely on both being at least
    // 1.
    building_ = TownBuilding{.cell = selection.element.cell,
                             .row = row_,
                             .rank = std::max(1, selection.element.rank),
                             .lvl = std::max(1, selection.element.lvl)};
    kind_ = buildingKind(*row_);
    // Gives no index for an absent text or one that is not a number, so "nothing selected" stays
    // distinct from index 0.
    const auto index = [](const std::optional<std::string>& text) -> std::optional<int> {
        if (!text) return std::nullopt;
        const std::optional<double> number = Value(*text).toNumber();
        return number ? std::optional<int>(toInt(*number)) : std::nullopt;
    };
    selectedRecipe_ = index(selection.selectedRecipe);
    selectedSubRecipe_ = index(selection.selectedSubRecipe);
    isVisible = true;

    fillHeader();
    recipeName_->isVisible = selectText_->isVisible = description_->isVisible = false;
    checkbox_->isVisible = false;
    updateProgressBar();
    fillInputs();
    fillLeftButton();
    if (row_->id == kMarketId) {
        description_->setText(services_.frame.translate(row_->description));
        description_->isVisible = true;
    }
    fillFusion();
    fillOutputs();
    fillInProcess();
    fillRecipes();
    // This has to follow the fills, which may have made these parts visible. The three guarded
    // pointers can be null, while the texts and the fusion group exist since build().
    if (isProcessing()) {
        if (subselection_) subselection_->isVisible = false;
        if (materials_) materials_->isVisible = false;
        if (createButton_) createButton_->isVisible = false;
        recipeName_->isVisible = selectText_->isVisible = false;
        fusionGroup_->isVisible = false;
        placeSwitchBesideBar();
    }
    fillUpgrade();
    // Only a first fill comes to the front: a refresh under an open popup leaves the popup above.
    if (shade_) return;
    // Reached just when no shade is up, so the lesson is looked up once per opening and not on
    // each refresh.
    makeShade();
    showLesson();
}

void BuildingPanelView::showLesson() {
    const std::optional<BuildingLesson> lesson = takeBuildingLesson(services_.frame.state.databox, row_->id);
    if (!lesson) return;
    Frame& frame = services_.frame;
    // The popup goes into the surrounding view and not into the panel, so hiding the panel does
    // not take it along.
    params_.view
        .add<DescriptionPopup>(frame, DescriptionPopup::Params{.imagefile = std::string(lesson->image),
                                                               .imagefile2 = std::string(lesson->image2),
                                                               .noFinger = lesson->noFinger,
                                                               .alertText = frame.translate(lesson->text)})
        .show();
}

void BuildingPanelView::hide() {
    isVisible = false;
}

// Unlike releaseShade(), this keeps shade_ set, so the next buildingSelected() still counts as a
// refresh.
void BuildingPanelView::hideShade() {
    if (shade_) shade_->isVisible = false;
}

// Clearing shade_ is what makes the next selection a first opening again, with a new shade and a
// lesson check. The result tells whether there was a shade to take down, so a second call in a row
// gives false.
bool BuildingPanelView::releaseShade() {
    isVisible = false;
    if (!shade_) return false;
    shade_->hide();
    shade_ = {};
    return true;
}

// The touch must be in the same coordinates as position(). Edges count as inside: a panel 600 wide
// centred at x 500 covers 200 to 800. The side columns may reach beyond the body, so each is
// tested as well, but just while visible; a hidden panel contains nothing.
bool BuildingPanelView::contains(Vec2 touch) const {
    if (!isVisible) return false;
    const Layout& l = *layout_;
    const Vec2 centre = position();
    const auto inside = [&](double x, double width) {
        return std::abs(touch.x - (centre.x + x)) <= width / 2 && std::abs(touch.y - centre.y) <= l.height / 2;
    };
    if (inside(0, l.width)) return true;
    if (inputView_->isVisible && inside(l.leftColumnX(), l.width / 2)) return true;
    if (recipeView_->isVisible && inside(l.leftColumnX(), l.width / 2)) return true;
    return outputView_->isVisible && inside(l.rightColumnX(), l.width / 4);
}

// Learn is the fallback and is returned even when it is hidden itself, so the result says nothing
// about visibility.
const Button& BuildingPanelView::leftButton() const {
    return disenchantButton_->isVisible ? *disenchantButton_ : *learnButton_;
}

// --- Helpers
// --------------------------------------------------------------------------------------------------------

void BuildingPanelView::sync() {
    services_.mirror.updateLookUpTable();
}

void BuildingPanelView::refresh() {
    if (params_.refresh) params_.refresh();
}

// Takes a text key and translates it here, so callers must not pass text that is already
// translated.
void BuildingPanelView::alert(std::string_view key) {
    params_.view.add<AlertPopup>(services_.frame, AlertPopup::Params{.alertText = services_.frame.translate(key)})
        .show();
}

// Asked for anew on each call and possibly null, so callers have to check the result before using
// it.
TownHost* BuildingPanelView::host() const {
    return params_.host ? params_.host() : nullptr;
}

StorageBox& BuildingPanelView::townBox() const {
    return services_.frame.state.townbox;
}

// With no building selected the name part is empty, so the key does not lead to any selected
// building's entry.
std::string BuildingPanelView::key(std::string_view suffix, std::optional<int> slot) const {
    return TownBox::key(building_ ? building_->name() : std::string(), suffix, slot);
}

// The mere presence of a start time marks work, whatever its value. Work whose time has run out
// still counts until that entry is cleared.
bool BuildingPanelView::isProcessing() const {
    return building_ && !townBox()[key(building_keys::kStartTime)].isNull();
}

// Reads the same entry of bag tab 1 that the town requests write after a server reply; a missing
// balance counts as 0.
double BuildingPanelView::diamonds() const {
    return services_.frame.state.localStorage.bagTab(1)["diamonds"].numberOr(0);
}

}  // namespace drunvald
