/*
 * Reads and edits an authored board whose rows may be shorter than its stated size. Access goes
 * through `find`, which checks both the size and the stored rows before it turns positions counted
 * from 1 into indices.
 */
#include "board/grid/board_plan.h"

#include <algorithm>

namespace drunvald {

const BoardCell* BoardPlan::find(GridPos cell) const {
    if (cell.j < 1 || cell.j > height || cell.j > std::ssize(rows)) return nullptr;
    const auto& row = rows[cell.j - 1];
    return cell.i >= 1 && cell.i <= width && cell.i <= std::ssize(row) ? &row[cell.i - 1] : nullptr;
}

int BoardPlan::lastTimelineIndex() const {
    int last = 0;
    for (int j = 1; j <= height; ++j) {
        for (int i = 1; i <= width; ++i) {
            const BoardCell* cell = find({i, j});
            // The map is sorted by index, so its last key is the cell's highest.
            if (cell && !cell->variants.empty()) last = std::max(last, cell->variants.rbegin()->first);
        }
    }
    return last;
}

void BoardPlan::placeBuildings(std::span<const TownBuildingRecord> buildings) {
    for (const TownBuildingRecord& building : buildings) {
        if (!find(building.cell)) continue;
        // The whole cell is replaced, so its variants and overlays go too.
        rows[building.cell.j - 1][building.cell.i - 1] = {
            .base = {.id = building.id}, .rank = building.rank, .lvl = building.lvl};
    }
}

}  // namespace drunvald
