#include "board/grid/board_plan.h"

namespace drunvald {

const BoardCell* BoardPlan::find(GridPos cell) const {
    if (cell.j < 1 || cell.j > height || cell.j > std::ssize(rows)) return nullptr;
    const auto& row = rows[cell.j - 1];
    return cell.i >= 1 && cell.i <= width && cell.i <= std::ssize(row) ? &row[cell.i - 1] : nullptr;
}

void BoardPlan::placeBuildings(std::span<const TownBuildingRecord> buildings) {
    for (const TownBuildingRecord& building : buildings) {
        if (!find(building.cell)) continue;
        rows[building.cell.j - 1][building.cell.i - 1] = {
            .base = {.id = building.id}, .rank = building.rank, .lvl = building.lvl};
    }
}

}  // namespace drunvald
