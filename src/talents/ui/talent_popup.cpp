/*
 * Builds the full-screen talent popup and redraws it from its TalentSheet. The constructor lays
 * out the fixed parts once, with sizes taken from the screen, and keeps pointers to the texts,
 * buttons and grids that change. After that the sheet holds the state, and refresh copies it into
 * those widgets: the labels, the one visible grid, the level counts and the description panel.
 * newTalentPopup makes the adventure active before construction, because the sheet is filled from
 * the active box; later reads and writes go to the box with the popup's own adventure number.
 */
#include "talents/ui/talent_popup.h"

#include <algorithm>

#include "engine/core/numbers.h"
#include "engine/stage/shape.h"
#include "frame/ui/wheel_scroll_view.h"
#include "guardian/guardian.h"

namespace drunvald {
namespace {

// Shares of the screen.
constexpr double kTopBarShare = 0.11;
// The two bars take 0.27 of the height together and leave 0.73 to the tree, the sub-path column
// and the panel: 657 of a screen 900 high.
constexpr double kBottomBarShare = 0.16;
// The column and the panel leave 0.57 of the width to the tree, which is 912 of a screen 1600
// wide.
constexpr double kColumnShare = 0.09;
constexpr double kPanelShare = 0.34;
constexpr double kIconShare = 0.13;
/// A touch on an icon that moves this far scrolls the tree instead.
constexpr double kIconDragDistance = 40;
constexpr double kTextShare = 0.032;
// Of an icon's side.
constexpr double kCellPitchX = 1.75;
// The part above 1 is the gap between rows, 0.3 of an icon, and it is where the requirement lines
// run.
constexpr double kCellPitchY = 1.3;
constexpr double kCountHeight = 0.32;
constexpr double kCountWidthPerCharacter = 0.16;
constexpr double kCountMinWidth = 0.42;
constexpr double kTreeLabelHeight = 0.55;
constexpr double kRequirementLineWidth = 2;
constexpr double kSelectionFrameSize = 1.28;
// Of the panel's text size and height.
constexpr double kPanelTextShare = 0.9;
// The description starts 0.2 down the panel and the requirements 0.7 down, so at 0.46 it ends at
// 0.66 at the latest. Raising this to 0.5 or more lets the two texts meet.
constexpr double kDescriptionShare = 0.46;
constexpr double kNameTextShare = 1.3;
/// From the reset's cost's anchor to its diamond, of the text size: a text's box ends a little beyond its anchor.
constexpr double kCostIconGap = 0.7;

Color colourOf(LevelColour colour) {
    switch (colour) {
        case LevelColour::Standard: return kFontColor;
        case LevelColour::Available: return kAvailableLevelColor;
        case LevelColour::Unavailable: return kUnavailableLevelColor;
    }
    // Reached only by a value outside the enumerators. Without a default case the compiler can
    // still warn when a new LevelColour is not handled.
    return kFontColor;
}

// The shown sub-path has the plain picture and the others the "-over" one. The sub-path's name is
// part of the file name, so renaming a sub-path means renaming its pictures too.
std::string subPathButtonFile(const TalentSubPath& subPath, bool isShown) {
    return "images/buttons/" + std::string(subPath.name) + (isShown ? ".png" : "-over.png");
}

/// Where each talent of a sub-path stands in its grid: its row and its place in the row, from 0.
struct GridPlace {
    const TalentCell* talent;
    int row;
    int column;
};

// Counts the columns by position: a cell of the same row as the one before goes one column
// further, another row starts again at 0. Rows 1, 1, 2 give the places (0, 0), (0, 1), (1, 0).
// Gaps are kept, since they push the talents after them to the right. The cells of a row must
// stand together, or its column count would restart. The pointers lead into the sub-path's own
// cells and are valid as long as those are.
std::vector<GridPlace> gridPlaces(const TalentSubPath& subPath) {
    std::vector<GridPlace> places;
    int row = 0;
    int column = 0;
    for (const TalentCell& cell : subPath.cells) {
        column = cell.row == row ? column + 1 : 0;
        row = cell.row;
        places.push_back({&cell, row - 1, column});
    }
    return places;
}

}  // namespace

// The popup's measurements, worked out once from the screen size. Positions count from the middle
// of the screen with y growing downwards, so the top left corner is at minus half the width and
// height. Members are initialised in the order of their declaration, and tree and treeLeft are
// computed from members above them, so the bars, the column and the panel must stay first.
struct TalentPopup::Layout {
    Size screen;
    double topBar;
    double bottomBar;
    double column;
    double panel;
    Size tree;
    double treeLeft;
    double icon;
    double textSize;

    explicit Layout(Size size)
        : screen(size),
          topBar(kTopBarShare * size.height),
          bottomBar(kBottomBarShare * size.height),
          column(kColumnShare * size.width),
          panel(kPanelShare * size.width),
          tree{size.width - column - panel, size.height - topBar - bottomBar},
          treeLeft(column - size.width / 2),
          icon(kIconShare * size.height),
          textSize(kTextShare * size.height) {}

    // The upper edge of the area between the bars. On a screen 1000 high the top bar is 110, so
    // this is -390, and with a tree 730 high middleY is -25.
    double middleTop() const { return topBar - screen.height / 2; }
    double middleY() const { return middleTop() + tree.height / 2; }
};

// Runs before any widget exists, while the members are being initialised. The points come from the
// active adventure and not from params.adventureID, so that adventure must already be the active
// one. Without a guardian itemBonus stays empty; with one, each talent gets an entry and gaps get
// none.
TalentSheet::Params TalentPopup::sheetParams(const TalentPopupServices& services, const TalentPopupParams& params,
                                             GuardianPath path) {
    TalentSheet::Params sheet{
        .path = path,
        .points = TalentSheet::pointsOf(services.frame.state.advbox.active(), services.frame.state.globalData.testMode),
        .readOnly = params.otherPlayerStats};
    if (!params.guardian) return sheet;
    for (const TalentSubPath& subPath : talentTree(path)) {
        for (const TalentCell& cell : subPath.cells) {
            if (!cell.isEmpty()) sheet.itemBonus[cell.name] = params.guardian->itemStats[cell.name];
        }
    }
    return sheet;
}

TalentPopup::TalentPopup(Group& parent, const TalentPopupServices& services, const TalentPopupParams& params,
                         GuardianPath path)
    : Popup(parent, services.frame.screen, services.frame.popups),
      services_(services),
      params_(params),
      sheet_(sheetParams(services, params, path), services.frame.state.advbox.active()),
      layout_(std::make_unique<Layout>(services.frame.screen.size())) {
    // The order matters. addDescriptionPanel ends in clearDescription, which hides the selection
    // frame that addTree makes. refresh uses the grids, the sub-path buttons and the texts of the
    // panel and the bottom bar, so it has to come last.
    addBackground();
    addTree();
    addSubPathButtons();
    addDescriptionPanel();
    addTopBar();
    addBottomBar();
    refresh();
}

// Looks the box up by number each time, so the popup keeps writing to its own adventure even if
// another one becomes active.
StorageBox& TalentPopup::adventure() const {
    return services_.frame.state.advbox.slot(params_.adventureID);
}

void TalentPopup::addBackground() {
    add<Image>("images/background/townBG_down.png", layout_->screen);
    const double panelX = layout_->screen.width / 2 - layout_->panel / 2;
    add<Image>("images/background/StatInfoBackground.png", Size{layout_->panel, layout_->tree.height},
               Vec2{panelX, layout_->middleY()});
}

void TalentPopup::addTopBar() {
    const double y = -layout_->screen.height / 2 + layout_->topBar / 2;
    add<Image>("images/background/bottomBarBackground.png", Size{layout_->screen.width, layout_->topBar}, Vec2{0, y});
    Frame& frame = services_.frame;
    auto& title =
        add<Text>({.text = frame.translate("XXpathXX_path", {.path = frame.translate(guardianPathName(sheet_.path()))}),
                   .position = {0, y},
                   .font = kHeadingFont,
                   .fontSize = 1.6 * layout_->textSize,
                   .color = kFontColor,
                   .align = TextAlign::Center});
    title.shrinkToFit({0.8 * layout_->screen.width, 0.8 * layout_->topBar});
}

void TalentPopup::addBottomBar() {
    const Layout& l = *layout_;
    const double y = l.screen.height / 2 - l.bottomBar / 2;
    add<Image>("images/background/bottomBarBackground.png", Size{l.screen.width, l.bottomBar}, Vec2{0, y});
    const double left = -0.46 * l.screen.width;
    // Fills both members through their addresses; refresh sets the texts. The offsets put the
    // points spent above the middle of the bar and the points left below it, both starting at the
    // same left edge.
    for (const auto& [label, offset] : {std::pair{&pointsSpent_, -0.2}, std::pair{&pointsLeft_, 0.2}}) {
        *label = &add<Text>({.position = {left, y + offset * l.bottomBar},
                             .font = kInfotextFont,
                             .fontSize = l.textSize,
                             .color = kFontColor});
        (*label)->setAnchor(0, 0.5);
    }
    Frame& frame = services_.frame;
    // In a read-only popup resetButton_, cost_ and costIcon_ stay null, so code that uses them
    // must check first, as refresh does for the cost.
    if (!sheet_.isReadOnly()) {
        resetButton_ = &add<Button>(frame, {.position = {0, y - 0.15 * l.bottomBar},
                                            .size = {0.2 * l.screen.width, 0.48 * l.bottomBar},
                                            .defaultFile = "images/buttons/play2.png",
                                            .overFile = "images/buttons/play2-over.png",
                                            .label = frame.translate("Reset"),
                                            .fontSize = l.textSize,
                                            .onRelease = [this] { pressReset(); }});
        const double costRight = -0.01 * l.screen.width;
        cost_ = &add<Text>({.position = {costRight, y + 0.3 * l.bottomBar},
                            .font = kInfotextFont,
                            .fontSize = l.textSize,
                            .color = kFontColor,
                            .align = TextAlign::Right});
        // The cost ends where it ends on every window; on a squarer one the diamond moves right to stay beside it.
        const double iconSide = 0.3 * l.bottomBar;
        // The larger of two places wins. At 1600 by 900 the text ends at -16 and the diamond needs
        // 20.16 + 21.6 beyond it, which is 25.76, so the fixed 32 holds. At 1200 by 900 the fixed
        // place is only 24, and the diamond goes to 29.76 instead.
        const double iconX = std::max(0.02 * l.screen.width, costRight + kCostIconGap * l.textSize + 0.5 * iconSide);
        costIcon_ = &add<Image>("images/icons/diamond.png", square(iconSide), Vec2{iconX, y + 0.3 * l.bottomBar});
    }
    add<Button>(frame, {.position = {0.38 * l.screen.width, y},
                        .size = {0.16 * l.screen.width, 0.55 * l.bottomBar},
                        .defaultFile = "images/buttons/play2.png",
                        .overFile = "images/buttons/play2-over.png",
                        .label = frame.translate("OK"),
                        .fontSize = l.textSize,
                        .onRelease = [this] { exitTalentPopup(); }});
}

void TalentPopup::addSubPathButtons() {
    const Layout& l = *layout_;
    const auto subPaths = sheet_.subPaths();
    // The buttons divide the whole height of the column evenly, so there must be at least one
    // sub-path. They are all made with the picture of a hidden one, and the first refresh corrects
    // the shown one.
    const double height = l.tree.height / static_cast<double>(subPaths.size());
    for (size_t index = 0; index < subPaths.size(); ++index) {
        const Vec2 centre{-l.screen.width / 2 + l.column / 2,
                          l.middleTop() + (static_cast<double>(index) + 0.5) * height};
        // The index caught here is the one that sheet_.subPaths(), subPathButtons_ and grids_ have
        // in common; the three must keep the same order.
        subPathButtons_.push_back(
            &add<Button>(services_.frame, {.position = centre,
                                           .size = {0.92 * l.column, 0.96 * height},
                                           .defaultFile = subPathButtonFile(subPaths[index], false),
                                           .overIntensity = 0.3,
                                           .onRelease = [this, index] { pressSubPath(index); }}));
    }
}

void TalentPopup::addTree() {
    const Layout& l = *layout_;
    auto& view = add<WheelScrollView>(
        ScrollView::Params{.position = {l.treeLeft + l.tree.width / 2, l.middleY()}, .size = l.tree});
    treeLabel_ = &view.content().add<Text>({.position = {l.tree.width / 2, kTreeLabelHeight * l.icon / 2},
                                            .font = kHeadingFont,
                                            .fontSize = 1.3 * l.textSize,
                                            .color = kFontColor,
                                            .align = TextAlign::Center});
    // All sub-paths share one scroll view, so it takes the widest and the tallest of them. The
    // width starts at the view's own, so a tree that fits has nothing to scroll sideways. With
    // icons of 117, four columns need 819 and fit in 912, while five need 1023.75.
    double width = l.tree.width;
    double height = 0;
    for (size_t index = 0; index < sheet_.subPaths().size(); ++index) {
        // The group has to be in grids_ before addSubPathGrid, which fetches it by index.
        grids_.push_back(&view.content().add<Group>());
        addSubPathGrid(index);
        for (const GridPlace& place : gridPlaces(sheet_.subPaths()[index])) {
            width = std::max(width, (place.column + 1) * kCellPitchX * l.icon);
            height = std::max(height, (kTreeLabelHeight + (place.row + 1) * kCellPitchY) * l.icon);
        }
    }
    view.setScrollWidth(width);
    view.setScrollHeight(height);
    selectionFrame_ =
        &view.content().add<Image>("images/talents/talentSelectionFrame.png", square(kSelectionFrameSize * l.icon));
    selectionFrame_->isVisible = false;
}

void TalentPopup::addSubPathGrid(size_t index) {
    const Layout& l = *layout_;
    const TalentSubPath& subPath = sheet_.subPaths()[index];
    const auto places = gridPlaces(subPath);
    // The widest row decides, gaps included. The sub-path must have at least one cell, as the
    // maximum of an empty range is undefined.
    const int columns = std::ranges::max(places, {}, &GridPlace::column).column + 1;
    // Centres a narrow grid and starts a wide one at the left edge, where scrolling can reach it.
    // Three columns of icons of 100 are 525 wide; in a view of 900 they start at 187.5, and the
    // first icon's centre is at 275.
    const double left = std::max(0.0, (l.tree.width - columns * kCellPitchX * l.icon) / 2);
    const auto centreOf = [&](const GridPlace& place) {
        return Vec2{left + (place.column + 0.5) * kCellPitchX * l.icon,
                    (kTreeLabelHeight + (place.row + 0.5) * kCellPitchY) * l.icon};
    };
    Group& grid = *grids_[index];
    for (const GridPlace& place : places) {
        // Only the first requirement is tested, so a talent with a single one must have it in the
        // first slot.
        if (!place.talent->hasRequirements()) continue;
        const Vec2 from = centreOf(place);
        for (const TalentRequirement& req : place.talent->reqs) {
            const auto required =
                std::ranges::find(places, req.name, [](const GridPlace& p) { return p.talent->name; });
            // Level 0 marks an unused slot. A requirement whose name is not in this sub-path gets
            // no line.
            if (req.lvl == 0 || required == places.end()) continue;
            const Vec2 to = centreOf(*required);
            // The line leaves from the top corner on the side of the required talent, or from the
            // middle of the top edge when both share a column, and ends at the middle of the
            // required icon's bottom edge. Comparing the doubles exactly works because equal
            // columns go through the same calculation. The required talent is taken to stand in a
            // higher row.
            const double side = to.x == from.x ? 0 : (to.x < from.x ? -0.5 : 0.5);
            grid.add<Line>(Vec2{from.x + side * l.icon, from.y - l.icon / 2}, Vec2{to.x, to.y + l.icon / 2},
                           kRequirementLineWidth, kUnavailableLevelColor);
        }
    }
    for (const GridPlace& place : places) {
        if (place.talent->isEmpty()) continue;
        const Vec2 centre = centreOf(place);
        Button& icon = addIcon(grid, *place.talent, centre);
        // The count is centred on the icon's right edge and its bottom lies level with the icon's.
        // For an icon of 100 the count is 32 high and its centre 34 below the icon's, so both end
        // at 50.
        const Vec2 corner = centre + Vec2{l.icon / 2, l.icon / 2 - kCountHeight * l.icon / 2};
        auto& background = grid.add<Image>("images/talents/talentCountBG.png",
                                           Size{kCountMinWidth * l.icon, kCountHeight * l.icon}, corner);
        auto& level = grid.add<Text>({.position = corner,
                                      .font = kButtonFont,
                                      .fontSize = 0.8 * l.textSize,
                                      .color = kFontColor,
                                      .align = TextAlign::Center});
        // Gaps never get here, so a lookup in cells_ finds talents only. The index tells later
        // which grid shows the cell.
        cells_.push_back({place.talent, index, &icon, &background, &level});
    }
}

// Looks for a picture in two places: first one made for this path, then the ability's of the same
// name. The button's callback keeps a view of the talent's name, so the text behind it must
// outlive the button.
Button& TalentPopup::addIcon(Group& grid, const TalentCell& talent, Vec2 centre) {
    const auto exists = [this](const std::string& file) { return services_.frame.engine.images.exists(file); };
    const std::string own =
        "images/talents/" + std::string(guardianPathName(sheet_.path())) + "/" + std::string(talent.name) + ".png";
    const std::string ability = "images/abilities/" + std::string(talent.name) + ".png";
    Button::Params params{.position = centre,
                          .size = square(layout_->icon),
                          .overIntensity = 0.3,
                          .dragDistance = kIconDragDistance,
                          .onRelease = [this, name = talent.name] { pressTalent(name); }};
    if (exists(own)) {
        params.defaultFile = own;
    } else if (exists(ability)) {
        params.defaultFile = ability;
    } else {
        Random& random = services_.frame.state.random;
        // With no picture the icon is a plain square of a random colour. The three draws come from
        // the game state's generator and so move its sequence on.
        params.defaultFill = Color{random.real(), random.real(), random.real()};
    }
    return grid.add<Button>(services_.frame, std::move(params));
}

void TalentPopup::addDescriptionPanel() {
    const Layout& l = *layout_;
    const double x = l.screen.width / 2 - l.panel / 2;
    const double width = 0.86 * l.panel;
    const double top = l.middleTop();
    name_ = &add<Text>({.position = {x, top + 0.12 * l.tree.height},
                        .font = kHeadingFont,
                        .fontSize = kNameTextShare * l.textSize,
                        .color = kFontColor,
                        .align = TextAlign::Center});
    description_ = &add<Text>({.position = {x - width / 2, top + 0.2 * l.tree.height},
                               .font = kInfotextFont,
                               .fontSize = kPanelTextShare * l.textSize,
                               .color = kFontColor,
                               .width = width});
    description_->setAnchor(0, 0);
    const double actionY = top + 0.86 * l.tree.height;
    upgradeButton_ = &add<Button>(services_.frame, {.position = {x, actionY},
                                                    .size = {0.6 * l.panel, 0.12 * l.tree.height},
                                                    .defaultFile = "images/buttons/play2.png",
                                                    .overFile = "images/buttons/play2-over.png",
                                                    .label = services_.frame.translate("Upgrade"),
                                                    .fontSize = l.textSize,
                                                    .onRelease = [this] { pressUpgrade(); }});
    requirement_ = &add<Text>({.position = {x - width / 2, top + 0.7 * l.tree.height},
                               .font = kInfotextFont,
                               .fontSize = kPanelTextShare * l.textSize,
                               .color = kUnavailableLevelColor,
                               .width = width});
    requirement_->setAnchor(0, 0);
    // Needs the four widgets made above and the selection frame, so it stays at the end.
    clearDescription();
}

// Brings every changing widget in line with the sheet. Call it after any change to the levels or
// to the shown sub-path; it can be repeated without harm to the layout.
void TalentPopup::refresh() {
    const auto subPaths = sheet_.subPaths();
    const size_t shown = sheet_.shownIndex();
    treeLabel_->setText(services_.frame.translate(sheet_.shown().name));
    for (size_t index = 0; index < subPaths.size(); ++index) {
        // The face is changed only if it is an image; a button with another kind of face is left
        // as it is.
        if (auto* face = dynamic_cast<Image*>(&subPathButtons_[index]->defaultButton()))
            face->setImage(subPathButtonFile(subPaths[index], index == shown));
        grids_[index]->isVisible = index == shown;
    }
    // Covers the hidden grids as well, so their counts and colours are current as soon as they are
    // shown.
    for (const Cell& cell : cells_) refreshCell(cell);
    // Each refresh passes the adventure's box on here, including the one in the constructor. A
    // read-only popup must not get this far, because its box belongs to a character that is only
    // being looked at.
    if (!sheet_.isReadOnly()) sheet_.markPending(adventure());
    if (sheet_.selected()) showTalent();
    Frame& frame = services_.frame;
    pointsSpent_->setText(frame.translate("pointsSpent") + std::to_string(sheet_.pointsSpent()));
    pointsLeft_->setText(frame.translate("pointsLeft") + std::to_string(sheet_.pointsLeft()));
    if (cost_) cost_->setText(numberText(getTalentResetCosts(adventure())));
}

void TalentPopup::refreshCell(const Cell& cell) {
    const TalentSubPath& subPath = sheet_.subPaths()[cell.subPath];
    const std::string text = sheet_.levelText(*cell.talent);
    cell.level->setText(text);
    cell.level->fillColor = (colourOf(sheet_.levelColour(subPath, *cell.talent)));
    // Widens the background for longer texts, with one character's width to spare. A text of three
    // characters takes 4 * 0.16 = 0.64 of an icon; a single one would take 0.32 and gets the
    // minimum of 0.42.
    const double width = std::max(kCountMinWidth, kCountWidthPerCharacter * static_cast<double>(text.size() + 1));
    // The measured width already contains the present scale, so the scale is multiplied back in.
    // From 42 wide at scale 1 to a target of 64 gives about 1.52, and the next refresh with the
    // same text gives 1.52 again.
    cell.countBackground->xScale = width * layout_->icon / cell.countBackground->width() * cell.countBackground->xScale;
}

// Needs a selected talent, since the selection is dereferenced unchecked; callers test it first.
void TalentPopup::showTalent() {
    const TalentCell& talent = *sheet_.selected();
    const Texts& texts = services_.frame.state.texts;
    name_->setText(texts.translate(talent.name));
    // Goes back to the full size before fitting. Otherwise a name that follows a long one would
    // keep the smaller font.
    name_->setFontSize(kNameTextShare * layout_->textSize);
    name_->shrinkToFit({0.9 * layout_->panel, 0});
    // A long description gets a smaller font rather than running into the requirements.
    description_->setFontSize(kPanelTextShare * layout_->textSize);
    description_->setText(sheet_.descriptionText(talent, texts));
    description_->shrinkToFit({0, kDescriptionShare * layout_->tree.height});
    const auto requirement = sheet_.requirementText(talent, texts);
    requirement_->setText(requirement.value_or(""));
    requirement_->isVisible = requirement.has_value();
    upgradeButton_->isVisible = sheet_.showsUpgrade(talent);
}

// Empties the panel only and leaves the sheet's selection alone. If the sheet still has one, the
// next refresh fills the panel again.
void TalentPopup::clearDescription() {
    selectionFrame_->isVisible = false;
    name_->setText(services_.frame.translate("NothingSelected"));
    description_->setText("");
    requirement_->setText("");
    upgradeButton_->isVisible = false;
}

void TalentPopup::show() {
    Popup::show();
}

TalentPopup* newTalentPopup(const TalentPopupServices& services, TalentPopupParams params) {
    AdventureBoxes& boxes = services.frame.state.advbox;
    // Must come before the path is read and the popup made, as both use the active box. The
    // adventure stays active even when null is returned.
    boxes.setAdvbox(params.adventureID);
    const Value& stored = boxes["guardianPath"];
    // A stored value decides alone: if it cannot be parsed, the path passed in is not tried and no
    // popup is made.
    const std::optional<GuardianPath> path = stored.isNull() ? params.guardianPath : parseGuardianPath(stored.toText());
    if (!path || !params.g) return nullptr;
    auto& popup = params.g->add<TalentPopup>(services, params, *path);
    popup.toBack();
    return &popup;
}

bool TalentPopupPreviews::showReadOnly(Group& view, AdventureId slot, GuardianPath path,
                                       const GuardianPreview& /*guardian*/) {
    // No guardian is passed, so the sheet gets no gear bonuses. The given path counts only if the
    // slot holds none of its own.
    TalentPopup* popup =
        newTalentPopup(services_, {.g = &view, .adventureID = slot, .guardianPath = path, .otherPlayerStats = true});
    if (!popup) return false;
    popup->show();
    return true;
}

}  // namespace drunvald
