#pragma once

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "board/grid/board_plan.h"

namespace drunvald {

/// A board drawn in a test: '.' open, 'S' spawn, 'E' exit, 'o' building spot, 't' town spot, anything else darkness.
inline BoardPlan sketch(const std::vector<std::string_view>& lines) {
    const auto idOf = [](char mark) {
        switch (mark) {
            case '.': return kEmptyCellId;
            case 'S': return -10;
            case 'E': return -20;
            case 'o': return kBuildingSpotId;
            case 't': return kTownSpotId;
            default: return kDarknessId;
        }
    };
    BoardPlan plan = {.height = static_cast<int>(lines.size())};
    for (const std::string_view line : lines) {
        plan.width = std::max(plan.width, static_cast<int>(line.size()));
        plan.rows.emplace_back();
        for (const char mark : line) plan.rows.back().push_back({.base = {.id = idOf(mark)}});
    }
    return plan;
}

}  // namespace drunvald
