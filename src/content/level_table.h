#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/grid/board_plan.h"
#include "content/waves.h"

namespace drunvald {

class TableNode;

/// A level as it is authored. Each battle takes a copy and lays the server's start data over it.
struct LevelTable {
    std::optional<int> map;
    /// Absent for a level that is played on its checkpoint's board.
    std::optional<BoardPlan> board;
    std::optional<int> width;
    std::optional<int> height;
    int money = 20;
    int lifes = 3;
    bool town = false;
    MonsterGroups types;
    std::vector<MainWave> waves;
    std::vector<WaveRecipe> wavegenerator;
    std::optional<int> startTimeLineIndex;
    std::vector<int> useTimelineChanges;
    int useTimelineOffset = 0;
    /// Kept only so that the level editor can write them back.
    std::optional<int> map_level;
    std::optional<int> blocksize;
    std::optional<int> avgLvl;
};

LevelTable readLevel(const TableNode& table);

/// The highest timeline index whose cell states a board reads: the number of the level's recipes, or of its main
/// waves when it has none. A later index that the level or the server names changes nothing on the board.
int timelineBound(const LevelTable& level);

/// Reads the `width`, `height` and `board` of a level or a checkpoint.
BoardPlan readBoard(const TableNode& table);

/// A level's file within the content folder. Throws a `ContentError` for an id that could name any other file.
std::string levelFileName(std::string_view levelId);

}  // namespace drunvald
