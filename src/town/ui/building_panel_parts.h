#pragma once

// What the building panel's files share: its buttons' pictures, its limits and its sizes.

#include <algorithm>
#include <string_view>

#include "engine/stage/shape.h"
#include "town/ui/building_panel.h"

namespace drunvald::building_panel {

inline constexpr std::string_view kPanelButton = "images/buttons/play2.png";
inline constexpr std::string_view kPanelButtonOver = "images/buttons/play2-over.png";
inline constexpr int kMostInProcess = 10;

}  // namespace drunvald::building_panel

namespace drunvald {

/// The sizes of the panel, all derived from its background.
struct BuildingPanelView::Layout {
    explicit Layout(Size screen)
        : width(screen.width * kBuildingPanelWidthShare),
          height(screen.height * kBuildingPanelHeightShare),
          font(std::min(0.05 * height, 0.05 * width)),
          buttonWidth(width / 3),
          buttonHeight(buttonWidth / 3),
          buttonFont(0.09 * buttonWidth),
          slot(std::min(0.95 * width / 8, 0.95 * height / 9)) {}

    double width, height, font, buttonWidth, buttonHeight, buttonFont, slot;
    double titleY = 0, rankY = 0, headerBottom = 0, upperBottom = 0, textY = 0;

    double top() const { return -height / 2; }
    double rowY() const { return height / 2 - buttonHeight / 2; }
    double cellX(int k) const { return (buttonWidth - width) / 2 + k * buttonWidth; }
    double leftColumnX() const { return -width / 2 - width / 4; }
    double rightColumnX() const { return width / 2 + width / 8; }
};

}  // namespace drunvald
