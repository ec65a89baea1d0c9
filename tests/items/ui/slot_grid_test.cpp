/*
 * Checks the slot grid's and the recipe rows' layout arithmetic against sizes and centres worked
 * out by hand, with a gap of one before, between and after the cells.
 */
#include "items/ui/slot_grid.h"

#include <gtest/gtest.h>

namespace drunvald {
namespace {

TEST(SlotGridTest, CellsAndGapsFillTheViewAndRowsFillLeftToRight) {
    const SlotGrid grid = slotGridFor(405.0, 4);  // (405 - 5) / 4 = 100
    EXPECT_DOUBLE_EQ(grid.cell, 100.0);
    struct Case {
        int slot;
        Vec2 centre;
    };
    // Slot 10 is column 2 of row 3: x = 1 + 50 + 101 = 152, y = 51 + 2 * 101 = 253.
    for (const Case& c :
         {Case{1, {51.0, 51.0}}, Case{4, {354.0, 51.0}}, Case{5, {51.0, 152.0}}, Case{10, {152.0, 253.0}}}) {
        const Vec2 at = gridSlotCentre(grid, c.slot);
        EXPECT_DOUBLE_EQ(at.x, c.centre.x) << c.slot;
        EXPECT_DOUBLE_EQ(at.y, c.centre.y) << c.slot;
    }
}

TEST(SlotGridTest, MissingColumnCountMeansFourAndCellsRoundToWholePixels) {
    const SlotGrid grid = slotGridFor(300.0, 0);
    EXPECT_EQ(grid.columns, 4);
    EXPECT_DOUBLE_EQ(grid.cell, 74.0);  // 295 / 4 = 73.75
}

TEST(SlotGridTest, RecipeRowsAreAQuarterAsHighAsWideAndStackWithAGap) {
    const RecipeRows rows = recipeRowsFor(401.0);
    EXPECT_DOUBLE_EQ(rows.width, 400.0);
    EXPECT_DOUBLE_EQ(rows.height, 100.0);
    EXPECT_DOUBLE_EQ(recipeRowCentre(rows, 1).y, 51.0);
    // Two steps of height plus gap below the first row: 51 + 2 * 101.
    EXPECT_DOUBLE_EQ(recipeRowCentre(rows, 3).y, 253.0);
    EXPECT_DOUBLE_EQ(recipeRowCentre(rows, 3).x, 200.0);
}

}  // namespace
}  // namespace drunvald
