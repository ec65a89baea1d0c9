#pragma once

// What the encyclopaedia's files share: the popup's sizes.

#include "encyclopaedia/wiki_popup.h"

namespace drunvald::wiki {

// Shares of the screen.
inline constexpr double kColumnShare = 0.09;
inline constexpr double kStripShare = 0.1;
// Of the content width, right of the tab column.
inline constexpr double kPanelShare = 0.43;
// Of the monster panel's width.
inline constexpr double kStatTextShare = 0.05;
/// Of a toggled button's exposure: lit, with its picture still readable.
inline constexpr double kToggleLight = 0.35;

}  // namespace drunvald::wiki

namespace drunvald {

/// The popup's sizes, all derived from the screen.
struct WikiPopup::Layout {
    Size screen;
    double column;
    double strip;
    double left;
    double top;
    double contentWidth;
    Size panel;
    double panelGap;

    explicit Layout(Size size)
        : screen(size),
          column(wiki::kColumnShare * size.width),
          strip(wiki::kStripShare * size.height),
          left(-size.width / 2),
          top(-size.height / 2),
          contentWidth(size.width - column),
          panel{wiki::kPanelShare * contentWidth, size.height - 2 * strip},
          panelGap((contentWidth - 2 * panel.width) / 3) {}

    double contentCentreX() const { return left + column + contentWidth / 2; }
    Vec2 panelCentre(int index) const {
        return {left + column + panelGap * (index + 1) + panel.width * (index + 0.5), top + strip + panel.height / 2};
    }
    double textHeight() const { return wiki::kStatTextShare * panel.width; }
};

}  // namespace drunvald
