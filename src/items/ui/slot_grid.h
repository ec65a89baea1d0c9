#pragma once

// Where the slots of an item grid and the rows of a recipe list lie inside their scroll view.

#include "engine/core/geometry.h"

namespace drunvald {

inline constexpr int kDefaultGridColumns = 4;
inline constexpr double kGridGap = 1.0;
inline constexpr int kMaxRecipeRows = 1000;

struct SlotGrid {
    int columns = kDefaultGridColumns;
    double cell = 0.0;  // edge of one square slot, whole pixels
};

// Cells of equal size with a one-pixel gap between them and at both sides.
SlotGrid slotGridFor(double viewWidth, int columns);

// Centre of slot n (from 1) in the grid: rows fill left to right.
Vec2 gridSlotCentre(const SlotGrid& grid, int slot);

struct RecipeRows {
    double width = 0.0;
    double height = 0.0;
};

RecipeRows recipeRowsFor(double viewWidth);

// Centre of recipe row n (from 1).
Vec2 recipeRowCentre(const RecipeRows& rows, int slot);

}  // namespace drunvald
