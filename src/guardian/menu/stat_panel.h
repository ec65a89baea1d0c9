#pragma once

#include <array>
#include <functional>

#include "frame/ui/button.h"
#include "frame/ui/wheel_scroll_view.h"
#include "guardian/menu/stat_rows.h"

namespace drunvald {

/// The left column of the equipment screen: the "STATS" header, four tabs and a list of the figure's stats, each row
/// with its tooltip and, when tapped, an alert with its description. The list is thrown away and made anew at every
/// update of the menu, so it always shows the latest equipment.
class StatPanel final : public Group {
public:
    struct Params {
        /// The menu's panel in the coordinates of the parent group.
        Bounds panel;
        /// The menu's bottom bar, on which the list ends.
        double bottomBarHeight = 0;
        /// Runs after a tab was chosen; the menu then updates and has the rows rebuilt.
        std::function<void()> onTabChosen;
        /// Where the alerts of tapped rows go.
        Group* alertParent = nullptr;
    };

    StatPanel(Group& parent, Frame& frame, Params params);

    StatTab selectedTab() const { return selected_; }
    void selectTab(StatTab tab);
    /// Replaces the list by the rows of the selected tab.
    void rebuildRows(const StatFigure& figure);

    /// The tabs' two buttons: the selected look beneath, the unselected look above it.
    Button& tabButton(StatTab tab) const { return *tabs_[index(tab)].selected; }
    Button& toggleButton(StatTab tab) const { return *tabs_[index(tab)].unselected; }
    WheelScrollView* scrollView() const { return scrollView_; }
    /// The rows as the list shows them, from the top.
    const std::vector<Button*>& rowButtons() const { return rowButtons_; }
    const DisplayObject& statBackground() const { return *statBackground_; }

private:
    struct Tab {
        Button* selected = nullptr;
        Button* unselected = nullptr;
    };

    static size_t index(StatTab tab) { return static_cast<size_t>(tab) - 1; }

    void addHeader();
    void addTabs();
    void addStatBackground();
    Button& addRow(const StatPanelRow& row, const StatFigure& figure, double top);
    void fitLabel(Text& label, Text& value, double limit) const;

    Frame& frame_;
    Params params_;
    /// The width of a tab and the height of the header and the tabs.
    double tabWidth_ = 0;
    double tabHeight_ = 0;
    std::array<Tab, kStatTabs.size()> tabs_{};
    DisplayObject* statBackground_ = nullptr;
    WheelScrollView* scrollView_ = nullptr;
    std::vector<Button*> rowButtons_;
    StatTab selected_ = StatTab::Offense;
};

}  // namespace drunvald
