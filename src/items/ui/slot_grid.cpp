/*
 * Derives cell and row sizes from a scroll view's width and turns slot numbers, counted from 1,
 * into centres.
 */
#include "items/ui/slot_grid.h"

#include <algorithm>
#include <cmath>

namespace drunvald {

namespace {
constexpr int kRecipeRowAspect = 4;  // a recipe row is four times as wide as it is high
}

// A view too narrow for its gaps gets cells of 0, not negative ones.
SlotGrid slotGridFor(double viewWidth, int columns) {
    SlotGrid grid;
    grid.columns = columns > 0 ? columns : kDefaultGridColumns;
    const double free = viewWidth - static_cast<double>(grid.columns + 1) * kGridGap;
    grid.cell = std::max(0.0, std::round(free / static_cast<double>(grid.columns)));
    return grid;
}

// The leading 0.5 completes the one-pixel gap before the first cell. With 4 columns and cells of
// 81, slot 6 has index 5, so column 1 and row 1, centred at 0.5 + 82 * 1.5 = 123.5 both ways.
Vec2 gridSlotCentre(const SlotGrid& grid, int slot) {
    const int index = slot - 1;
    const int rowIndex = index / grid.columns;
    const double column = static_cast<double>(index % grid.columns);
    const double row = static_cast<double>(rowIndex);
    const double pitch = grid.cell + kGridGap;
    return {0.5 + pitch * (column + 0.5), 0.5 + pitch * (row + 0.5)};
}

RecipeRows recipeRowsFor(double viewWidth) {
    const double width = viewWidth - kGridGap;
    return {width, width / kRecipeRowAspect};
}

Vec2 recipeRowCentre(const RecipeRows& rows, int slot) {
    return {rows.width / 2.0, 0.5 + (rows.height + kGridGap) * (static_cast<double>(slot) - 0.5)};
}

}  // namespace drunvald
