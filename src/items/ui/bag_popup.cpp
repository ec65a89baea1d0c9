/*
 * Builds the bag window and keeps it in step with the player's stored items. The constructor lays
 * out the grid, tabs, bottom bar and filter columns; from then on update() redraws the shown tab
 * from its StorageBox. Tab buttons, filter buttons and the settings popup change currentTab_,
 * filters_ or stored settings and then come back to update(). Closing runs through exitBagPopup(),
 * with dismiss() first moving the selection when input slots were given. Free functions at the end
 * create the popup and load its pictures ahead of time.
 */
#include "items/ui/bag_popup.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/stage/image.h"
#include "frame/ui/button.h"
#include "frame/ui/frame.h"
#include "frame/ui/wheel_scroll_view.h"
#include "hud/statusbar.h"
#include "items/bag.h"
#include "items/catalogue.h"
#include "items/item_icon.h"
#include "items/pictures/stack_badge.h"
#include "items/ui/bag_settings_popup.h"
#include "online/arrangement_upload.h"

namespace drunvald {
namespace {

// Shares of the screen.
constexpr double kGridShare = 0.8;
// The window is laid out around its centre, so a grid of 0.8 leaves 0.1 of the screen on each
// side. The tabs (0.05) above and the bar (0.08) below have to fit into that 0.1 of the height,
// and eight tabs of 0.1 fill the grid's width.
constexpr double kTabWidthShare = 0.1;
constexpr double kTabHeightShare = 0.05;
constexpr double kBarHeightShare = 0.08;

// Pixels of the grid.
constexpr double kGridMargin = 10;
constexpr double kLeastCell = 80;
constexpr double kContentSpare = 30;
constexpr double kFilterRowGap = 2;
constexpr double kFilterColumnInset = 6;
/// The longer filter column's 19 rows and one spare.
constexpr double kFilterRowsInHeight = 20;

constexpr double kTabFontShare = 0.5;
constexpr double kFilterFontShare = 0.55;
constexpr double kOkWidthShare = 0.12;  ///< Of the grid's width.
constexpr double kScrollTopTime = 100;
constexpr Color kInactiveLabel = Color::grey(0.6);

constexpr std::string_view kGridBackground = "images/background/infoBG.png";
constexpr std::string_view kTabPicture = "images/background/stat_background.png";
constexpr std::string_view kBarPicture = "images/background/bottomBarBackground.png";
constexpr std::string_view kActiveFilter = "images/buttons/chat-tab-over.png";
constexpr std::string_view kInactiveFilter = "images/buttons/chat-tab.png";
constexpr std::string_view kActionPicture = "images/buttons/play2.png";
constexpr std::string_view kActionPressed = "images/buttons/play2-over.png";
constexpr std::string_view kSettingsBackground = "images/items/bagIconBG.png";
constexpr std::string_view kSettingsIcon = "images/buttons/settings.png";
constexpr std::string_view kCellFrame = "images/items/itemBox.png";

/// A first tab that has never been told its size gets this many slots.
constexpr int kFirstTabSpace = 80;

}  // namespace

// limits_ takes its values from params_, so params_ has to stay declared before it. In the body
// addGrid() comes first because the other builders place themselves by gridSize_ and cellSize_,
// and update() follows them all because it uses the grid, the buttons and filterRows_.
BagPopup::BagPopup(Group& parent, BagPopupServices services, BagPopupParams params)
    : Popup(parent, services.frame.screen, services.frame.popups),
      services_(services),
      params_(std::move(params)),
      limits_{.minRarity = params_.minRarity,
              .maxRarity = params_.maxRarity,
              .maxTier = params_.maxTier,
              .allowedTypes = params_.allowedTypes},
      screen_(services.frame.screen.size()) {
    GameState& state = services_.frame.state;
    state.advbox.setAdvbox(params_.adventureID);
    StorageBox& first = state.localStorage.bagTab(1);
    if (first["bagSpace"].isNull()) first.set("bagSpace", kFirstTabSpace);
    addGrid();
    addSettingsButton();
    addTabButtons();
    addBottomBar();
    addFilterColumns();
    update();
    toBack();
}

StorageBox& BagPopup::shownBox() const {
    return services_.frame.state.localStorage.bagTab(currentTab_);
}

bool BagPopup::itemMatchesFilters(const std::optional<Item>& item) const {
    // The namespace is needed: the bare name would find this one-argument member and not the free
    // function.
    return drunvald::itemMatchesFilters(item, limits_, filters_);
}

void BagPopup::showBag() {
    show();
}

void BagPopup::dismiss() {
    if (!isVisible || isClosing_) return;
    // The selection moves before the close, so that onClose and update already find the input
    // slots filled.
    if (allowMultiselection()) transferSelection();
    exitBagPopup();
}

void BagPopup::exitBagPopup() {
    if (!isVisible || isClosing_) return;
    // Both flags are set before the callbacks run, so a callback that closes the popup again
    // returns at the guard and nothing runs twice.
    isClosing_ = true;
    isVisible = false;
    if (params_.onClose) params_.onClose();
    if (params_.update) params_.update();
    hide();
}

// Construction ---------------------------------------------------------------------------------------------------

void BagPopup::addGrid() {
    gridSize_ = Size{screen_.width * kGridShare, screen_.height * kGridShare};
    // For a screen 1000 wide the grid is 800 and 780 remain inside the margins: floor(780 / 80) =
    // 9 columns of 780 / 9 = 86.7 each. At least one column is kept, since columns_ is a divisor
    // here and in update().
    columns_ = std::max(1, static_cast<int>(std::floor((gridSize_.width - 2 * kGridMargin) / kLeastCell)));
    cellSize_ = (gridSize_.width - 2 * kGridMargin) / columns_;
    grid_ = &add<WheelScrollView>(ScrollView::Params{.size = gridSize_, .horizontalScrollDisabled = true});
    gridBackground_ = &grid_->content().add<Image>(kGridBackground, gridSize_);
    gridBackground_->setAnchor(0, 0);
}

Vec2 BagPopup::gridPlace(BagGridPlace place) const {
    return {kGridMargin + cellSize_ * (place.column + 0.5), kGridMargin + cellSize_ * (place.row + 0.5)};
}

void BagPopup::addSettingsButton() {
    Button& button =
        grid_->content().add<Button>(services_.frame, Button::Params{.size = square(cellSize_),
                                                                     .defaultFile = std::string(kSettingsBackground),
                                                                     .onRelease = [this] { openSettings(); }});
    const double icon = cellSize_ / 3;
    for (const double offset : {-icon / 2, icon / 2}) {
        Image& gear = button.add<Image>(kSettingsIcon, square(icon), Vec2{offset, offset});
        button.addSensitivityElement(gear);
    }
    button.add<Image>(kCellFrame, square(cellSize_));
    settingsButton_ = &button;
}

// A name stored in the databox wins. Without one, tab 1 gets the translated "Default", and tab 3
// gets the translated "Bag Tab " with its number appended.
std::string BagPopup::tabName(int tab) const {
    const StorageBox& settings = services_.frame.state.databox;
    if (settings["BagName" + std::to_string(tab)].isSet()) return bagTabName(settings, tab);
    if (tab == 1) return services_.frame.translate("Default");
    return services_.frame.translate("Bag Tab ") + std::to_string(tab);
}

void BagPopup::addTabButtons() {
    for (const Ref<Button>& button : tabButtons_) {
        if (button) button->remove();
    }
    tabButtons_.clear();
    const Size size{screen_.width * kTabWidthShare, screen_.height * kTabHeightShare};
    const int count = std::max(1, services_.frame.state.globalData.bagTabCount);
    for (int tab = 1; tab <= count; ++tab) {
        // Positions count from the centre, with y growing downwards. On a screen 1000 wide the
        // grid's left edge is at -400 and a tab is 100 wide, so tab 1 is centred at -350 and tab 2
        // at -250.
        Button& button = add<Button>(services_.frame, {.position = {-gridSize_.width / 2 + size.width * (tab - 0.5),
                                                                    -gridSize_.height / 2 - size.height / 2},
                                                       .size = size,
                                                       .defaultFile = std::string(kTabPicture),
                                                       .toggleFile = std::string(kTabPicture),
                                                       .label = tabName(tab),
                                                       .fontSize = kTabFontShare * size.height,
                                                       .onRelease = [this, tab] {
                                                           resetFilters();
                                                           changeTab(tab);
                                                       }});
        button.setToggle(tab == currentTab_);
        // Tab n has to land at index n - 1; changeTab and the rename callback count on it.
        tabButtons_.emplace_back(button);
    }
}

void BagPopup::addBottomBar() {
    const double height = screen_.height * kBarHeightShare;
    // The grid's lower edge is the bar's upper one: on a screen 1000 high the bar starts at 400
    // and, being 80 high, is centred at 440.
    const double top = gridSize_.height / 2;
    add<Image>(kBarPicture, Size{gridSize_.width, height}, Vec2{0, top + height / 2});
    const double okWidth = gridSize_.width * kOkWidthShare;
    add<Button>(services_.frame, {.position = {gridSize_.width / 2 - okWidth / 2 - kGridMargin, top + height / 2},
                                  .size = {okWidth, height * 0.7},
                                  .defaultFile = std::string(kActionPicture),
                                  .overFile = std::string(kActionPressed),
                                  .label = services_.frame.translate("OK"),
                                  .fontSize = height * 0.35,
                                  .onRelease = [this] { dismiss(); }});
    addActionButtons(top, height);
}

void BagPopup::addFilterColumns() {
    const double rowHeight = gridSize_.height / kFilterRowsInHeight;
    const double columnWidth = (screen_.width - gridSize_.width) / 2 - 2 * kFilterColumnInset;
    const auto rows = bagFilters();
    // One entry per row of bagFilters(), spacers included, so that an index means the same row
    // here, in counts_ and in the table.
    filterRows_.assign(rows.size(), {});
    for (size_t index = 0; index < rows.size(); ++index) addFilterRow(index, rows[index], rowHeight, columnWidth);
}

void BagPopup::addFilterRow(size_t index, const BagFilterRow& row, double rowHeight, double columnWidth) {
    const auto rows = bagFilters();
    // Finds where this row's column begins in the table, which makes place a count from 1 within
    // the column: if the right column started at index 19, index 21 would get place 3. The rows of
    // one column have to stand together for this.
    const auto first =
        std::ranges::find_if(rows, [&](const BagFilterRow& r) { return r.rightColumn == row.rightColumn; });
    const auto place = static_cast<double>(index - static_cast<size_t>(first - rows.begin()) + 1);
    // A spacer takes up its place but gets no buttons; its entry keeps null pointers, which
    // updateFilterButtons tests for.
    if (row.group == BagFilterGroup::Spacer) return;
    const double side = row.rightColumn ? 1 : -1;
    const Vec2 centre{side * (gridSize_.width / 2 + kFilterColumnInset + columnWidth / 2),
                      -gridSize_.height / 2 + place * (rowHeight + kFilterRowGap)};
    const std::string label = services_.frame.translate(row.label);
    // Both looks are built on the same spot, and updateFilterButtons shows one of them at most.
    // The callback keeps a reference to the row and filters_ stores its address, so the table must
    // outlive the popup.
    const auto make = [&](std::string_view picture, Color color, bool active) {
        return &add<Button>(services_.frame, {.position = centre,
                                              .size = {columnWidth, rowHeight},
                                              .defaultFile = std::string(picture),
                                              .label = label,
                                              .labelColor = color,
                                              .fontSize = kFilterFontShare * rowHeight,
                                              .onRelease = [this, &row, active] { tapFilter(row, active); }});
    };
    filterRows_[index] = {.active = make(kActiveFilter, kFontColor, true),
                          .inactive = make(kInactiveFilter, kInactiveLabel, false)};
}

std::pair<Button*, Button*> BagPopup::filterButtons(size_t row) const {
    return {filterRows_.at(row).active, filterRows_.at(row).inactive};
}

void BagPopup::tapFilter(const BagFilterRow& row, bool wasActive) {
    grid_->scrollToTop();
    if (wasActive) {
        filters_.clear(row.group);
    } else {
        filters_.set(row);
    }
    update();
}

void BagPopup::updateFilterButtons() {
    const auto rows = bagFilters();
    for (size_t index = 0; index < rows.size(); ++index) {
        const FilterRowButtons& buttons = filterRows_[index];
        if (!buttons.active) continue;
        const bool isActive = filters_.holds(rows[index]);
        // An active row stays visible even when it matches nothing, so the player can switch it
        // off. An inactive one with a count of 0 is hidden unless it is marked shownAlways.
        buttons.active->isVisible = isActive;
        buttons.inactive->isVisible = !isActive && (counts_[index] > 0 || rows[index].shownAlways);
    }
}

// Updating -------------------------------------------------------------------------------------------------------

void BagPopup::update(bool rebuildTabs) {
    if (!exists()) return;
    GameState& state = services_.frame.state;
    Bag(state, state.globalData.bagTabCount).tab(1).compact();
    if (rebuildTabs) addTabButtons();
    updateCells(rebuildTabs);
    layOutCells();
    if (params_.statusbar) {
        params_.statusbar->update(
            {.id = CounterId::Diamonds, .value = state.localStorage.bagTab(1)["diamonds"].numberOr(0)});
    }
    // Counts the items in cells_ after their redraw, and has to precede updateFilterButtons, which
    // hides rows by these counts.
    countFilterRows();
    // Rounds up to whole rows: 80 cells in 9 columns give (80 + 8) / 9 = 9. The height below never
    // drops under the grid's own, so the background fills the view even for a short tab.
    const int rows = (static_cast<int>(cells_.size()) + columns_ - 1) / columns_;
    const double height = std::max(gridSize_.height, cellSize_ * rows + kContentSpare);
    grid_->setScrollHeight(height);
    gridBackground_->setSize({gridSize_.width, height});
    updateFilterButtons();
    services_.upload.updateLookUpTable();
}

void BagPopup::countFilterRows() {
    const auto rows = bagFilters();
    counts_.assign(rows.size(), 0);
    for (const Ref<BagCell>& cell : cells_) {
        // Only the caller's limits are applied here, not the chosen filters, so a row's count
        // tells what it would match by itself.
        if (!cell || !cell->item || !itemFitsRequirements(cell->item, limits_, filterActive())) continue;
        for (size_t index = 0; index < rows.size(); ++index)
            counts_[index] += itemMatchesFilter(*cell->item, rows[index]);
    }
}

void BagPopup::changeTab(int tab) {
    for (size_t index = 0; index < tabButtons_.size(); ++index) {
        if (tabButtons_[index]) tabButtons_[index]->setToggle(static_cast<int>(index) + 1 == tab);
    }
    currentTab_ = tab;
    update();
}

void BagPopup::resetFilters() {
    filters_.clearAll();
    grid_->scrollToTop(kScrollTopTime);
    update();
}

void BagPopup::anyButtonPressed() {
    for (const auto& reset : resetFunctions_) reset();
}

void BagPopup::openSettings() {
    // The callbacks hold a Ref and not a bare this, because the bag can be gone by the time the
    // settings popup calls them.
    newBagSettingsPopup(*this, services_.frame,
                        {.onClose =
                             [self = Ref<BagPopup>(*this)] {
                                 if (self) self->update(true);
                             },
                         .onRename =
                             [self = Ref<BagPopup>(*this)](int tab, const std::string& name) {
                                 if (!self || tab < 1 || static_cast<size_t>(tab) > self->tabButtons_.size()) return;
                                 if (Button* button = self->tabButtons_[static_cast<size_t>(tab) - 1].get())
                                     button->setLabel(name);
                             }})
        .show();
}

std::vector<std::string_view> bagCellPictures();

std::vector<std::string_view> bagPictures() {
    std::vector<std::string_view> pictures{kGridBackground, kTabPicture,    kBarPicture,        kActiveFilter,
                                           kInactiveFilter, kActionPicture, kActionPressed,     kSettingsBackground,
                                           kSettingsIcon,   kCellFrame,     stackBadgePicture()};
    std::ranges::copy(bagCellPictures(), std::back_inserter(pictures));
    std::ranges::copy(itemIconPictures(), std::back_inserter(pictures));
    // Ids are tried from 1 until one is unknown, so the rarity ids must run without a gap; those
    // after a gap would be left out.
    for (int id = 1; const ItemRarityRow* rarity = findItemRarity(id); ++id) pictures.push_back(rarity->itemBG);
    return pictures;
}

void preloadBagPictures(Frame& frame, Group& g) {
    // Drawn this faintly, a dot changes no pixel of the screen; the renderer loads its picture all the same.
    constexpr double kFaint = 0.001;
    constexpr double kKeptFor = 500;  // ms: past the scene's first frame, however it was built
    Group& dots = g.add<Group>();
    for (const std::string_view picture : bagPictures()) {
        if (picture.empty()) continue;
        dots.add<Image>(picture, Size{1, 1}).alpha = kFaint;
    }
    frame.engine.timers.after(dots, kKeptFor, [&dots] { dots.remove(); });
}

BagPopup& newBagPopup(BagPopupServices services, BagPopupParams params) {
    Group& parent = params.g;
    return parent.add<BagPopup>(services, std::move(params));
}

}  // namespace drunvald
