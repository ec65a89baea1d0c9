/*
 * Lays out a column over the left 30% of the menu's panel and fills its list with the rows that
 * statRows returns for the selected tab. The constructor works out the tab size, places the group
 * and builds the fixed parts; the list itself does not exist until the first rebuildRows call. A
 * tapped tab stores its choice in selected_ and then runs the menu's callback, because selectTab
 * by itself leaves the old rows standing. Rows are measured from statBackground_, so that image
 * has to exist before rows are built.
 */
#include "guardian/menu/stat_panel.h"

#include "frame/state/string_operations.h"
#include "frame/ui/alert_popup.h"

namespace drunvald {
namespace {

constexpr double kColumnShare = 0.3;
// Half of kColumnShare: the group's origin lies on the middle line of the column, so its children
// are placed round x = 0.
constexpr double kColumnCentreShare = 0.15;
constexpr double kTabRows = 12;
constexpr double kHeaderFont = 0.4;
constexpr double kTabFont = 0.25;
constexpr Color kSelectedTabLabel{1, 1, 0.8};
constexpr Color kTabLabel{1, 1, 0.6};
constexpr double kListWidth = 0.95;
constexpr double kListHeight = 0.99;
constexpr double kRowFont = 0.06;
constexpr double kRowHeight = 2.5;
constexpr double kRowSpacing = 1.05;
constexpr double kRowWidth = 0.9;
constexpr double kTextInset = 0.42;
/// A label may take this share of its row; a much longer one is broken into two lines.
constexpr double kLabelRoom = 0.6;
constexpr double kBreakAbove = 1.2;
constexpr double kBrokenFont = 0.9;
constexpr int kShrinkSteps = 5;

}  // namespace

StatPanel::StatPanel(Group& parent, Frame& frame, Params params)
    : Group(parent), frame_(frame), params_(std::move(params)) {
    const Bounds& panel = params_.panel;
    // The add methods below read both tab sizes, so these are set first. A panel 1600 wide and 900
    // high gives tabs of 0.3 * 1600 / 4 = 120 by 900 / 12 = 75.
    tabWidth_ = kColumnShare * panel.width() / kStatTabs.size();
    tabHeight_ = panel.height() / kTabRows;
    setPosition({panel.xMin + kColumnCentreShare * panel.width(), panel.yMin});
    addHeader();
    addTabs();
    addStatBackground();
}

void StatPanel::addHeader() {
    const double width = kStatTabs.size() * tabWidth_;
    add<Image>("images/background/generalBackground.png", Size{width, tabHeight_}, Vec2{0, tabHeight_ / 2});
    add<Text>({.text = frame_.translate("STATS"),
               .position = {0, tabHeight_ / 2},
               .font = kButtonFont,
               .fontSize = kHeaderFont * tabHeight_,
               .color = kFontColor,
               .align = TextAlign::Center});
}

void StatPanel::addTabs() {
    Button* first = nullptr;
    for (StatTab tab : kStatTabs) {
        // Centres the tabs on x = 0: index 0 gives -1.5 tab widths and index 3 gives +1.5. The 2.5
        // is the middle of the numbers 1 to 4, so it has to change with the number of tabs.
        const double offset = static_cast<double>(index(tab)) + 1 - 2.5;
        Button::Params look{.position = {tabWidth_ * offset, 1.5 * tabHeight_},
                            .size = {tabWidth_, tabHeight_},
                            .label = frame_.translate(statTabName(tab)),
                            .font = kButtonFont,
                            .fontSize = kTabFont * tabWidth_,
                            .onRelease = [this, tab] {
                                // The choice is stored first, so a callback that asks for
                                // selectedTab() gets the new tab.
                                selectTab(tab);
                                if (params_.onTabChosen) params_.onTabChosen();
                            }};
        look.defaultFile = "images/buttons/tab-over.png";
        look.labelColor = kSelectedTabLabel;
        Tab& entry = tabs_[index(tab)];
        entry.selected = &add<Button>(frame_, look);
        look.defaultFile = "images/buttons/tab.png";
        look.labelColor = kTabLabel;
        entry.unselected = &add<Button>(frame_, look);
        if (!first) first = entry.selected;
        first->addLabelDependency(*entry.selected);
        first->addLabelDependency(*entry.unselected);
    }
    // Needs tabs_ to be filled, because toggleButton dereferences its pointers. The direct call
    // sets the first look without running onTabChosen.
    selectTab(selected_);
}

void StatPanel::addStatBackground() {
    // The list gets what the header, the tabs and the bottom bar leave over. With a height of 900,
    // a bar of 90 and tabs of 75 that is 660, centred at 150 + 330 = 480.
    const double height = params_.panel.height() - params_.bottomBarHeight - 2 * tabHeight_;
    statBackground_ = &add<Image>("images/background/transparentBG.png", Size{kStatTabs.size() * tabWidth_, height},
                                  Vec2{0, 2 * tabHeight_ + height / 2});
}

void StatPanel::selectTab(StatTab tab) {
    selected_ = tab;
    // Hiding the upper button uncovers the selected look beneath it; the other three stay covered.
    for (StatTab other : kStatTabs) toggleButton(other).isVisible = other != tab;
}

void StatPanel::rebuildRows(const StatFigure& figure) {
    if (scrollView_) scrollView_->remove();
    // These pointers lead to buttons of the list just removed, so they must go with it.
    rowButtons_.clear();
    const Size size = statBackground_->size();
    scrollView_ = &add<WheelScrollView>(ScrollView::Params{.position = statBackground_->position(),
                                                           .size = {kListWidth * size.width, kListHeight * size.height},
                                                           .horizontalScrollDisabled = true});
    // Must match the height that addRow computes, or the rows would overlap or drift apart. A
    // background 400 wide gives 2.5 * 0.06 * 400 = 60; the first row starts at 1.5, half a gap,
    // and the second at 64.5.
    const double rowHeight = kRowHeight * kRowFont * size.width;
    double top = (kRowSpacing - 1) * rowHeight / 2;
    for (const StatPanelRow& row : statRows(selected_, figure)) {
        rowButtons_.push_back(&addRow(row, figure, top));
        top += kRowSpacing * rowHeight;
    }
}

Button& StatPanel::addRow(const StatPanelRow& row, const StatFigure& figure, double top) {
    const Size background = statBackground_->size();
    const double font = kRowFont * background.width;
    const Size size{kRowWidth * background.width, kRowHeight * font};
    // Built once and copied into the tap handler, so the alert needs neither row nor figure after
    // this call.
    std::string description =
        statDescription(row, figure, [this](std::string_view key) { return frame_.translate(key); });
    Group* alertParent = params_.alertParent ? params_.alertParent : parent();
    Button& button = scrollView_->content().add<Button>(
        frame_,
        Button::Params{.position = {kListWidth * background.width / 2, top + size.height / 2},
                       .size = size,
                       .defaultFile = "images/background/stat_background.png",
                       .tooltip = description,
                       .onRelease = [this, alertParent, description] {
                           alertParent->add<AlertPopup>(frame_, AlertPopup::Params{.alertText = description}).show();
                       }});
    Text& label = button.add<Text>({.text = frame_.translate(row.labelKey),
                                    .position = {-kTextInset * size.width, 0},
                                    .font = kDescriptionFont,
                                    .fontSize = font,
                                    .color = kFontColor});
    label.setAnchor(0, 0.5);
    Text& value = button.add<Text>({.text = row.value,
                                    .position = {kTextInset * size.width, 0},
                                    .font = kDescriptionFont,
                                    .fontSize = font,
                                    .color = kFontColor});
    value.setAnchor(1, 0.5);
    fitLabel(label, value, kLabelRoom * size.width);
    return button;
}

// With a limit of 100, a label 90 wide stays as it is, one of 110 is shrunk, and one of 130 is
// first offered to insertNewline. If that finds no place to break, the long label is shrunk too.
void StatPanel::fitLabel(Text& label, Text& value, double limit) const {
    const double width = label.size().width;
    if (width <= limit) return;
    if (width >= kBreakAbove * limit) {
        if (const std::optional<std::string> broken = insertNewline(label.text())) {
            label.setText(*broken);
            label.setFontSize(kBrokenFont * label.fontSize());
            return;
        }
    }
    // The label is measured anew at each step, as a text's width need not follow its font size
    // exactly. The value takes the same size so that both ends of the row match.
    for (int step = 0; step < kShrinkSteps; ++step) {
        const double fontSize = label.fontSize() * limit / label.size().width;
        label.setFontSize(fontSize);
        value.setFontSize(fontSize);
    }
}

}  // namespace drunvald
