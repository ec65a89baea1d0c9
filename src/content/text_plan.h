#pragma once

#include "board/grid/board_plan.h"

namespace drunvald {

class TableNode;

/// Reads a board that is drawn as text, one character a cell; content/README.md gives the legend. Each road takes
/// the shape that joins it to its neighbours, anew in every state of the timeline.
BoardPlan readTextPlan(const TableNode& board, int width, int height);

}  // namespace drunvald
