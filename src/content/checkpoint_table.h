#pragma once

#include <optional>
#include <string>
#include <vector>

#include "board/grid/board_plan.h"

namespace drunvald {

class TableNode;

/// One button of a checkpoint's level popup.
struct CheckpointLevel {
    std::string id;  ///< The town's is "0".
    std::optional<std::string> label;
    bool noshadow = false;
    std::optional<int> min_lvl;
    std::optional<int> max_lvl;
};

/// The campaign's checkpoint tables are numbered from 0 up to this one, those past the world map's own flags included.
inline constexpr int kLastCheckpoint = 22;

/// A flag on the world map, the levels that are played there, and what their battles share.
struct CheckpointTable {
    std::string title;  ///< A translation key, as the next.
    std::string description;
    double x_p = 0;  ///< Fractions of the world map.
    double y_p = 0;
    std::optional<double> x;  ///< Where a dotted path starts while the flag is not drawn, in pixels.
    std::optional<double> y;
    std::optional<int> group;
    std::vector<CheckpointLevel> levels;
    std::optional<std::string> bossrun;
    std::vector<int> requirements;
    std::optional<std::vector<std::string>> special_reqs;  ///< Replaces `requirements`.
    std::vector<int> connections;
    std::string music = "menu_music";
    std::optional<int> map;
    std::optional<BoardPlan> board;
    bool town = false;
    std::optional<std::string> flag;
    std::optional<std::string> flagfile;
    double flagSizeMulti = 1;
    double fontSizeMulti = 1;
    bool scoreboard = false;
    bool unlocked_levels = false;
    std::optional<int> version;
};

CheckpointTable readCheckpoint(const TableNode& table);

}  // namespace drunvald
