/*
 * Checks the sprite sheets against the grids that the catalogue rows claim for them. The first
 * test compares sheet sizes alone, for every kind, through the engine's image table. The second
 * decodes the pixels of the figures and looks at each cell that a sequence can play. Both cut the
 * sheet by the width and height in the family's option, with cells counted row by row from the top
 * left.
 */
#include <cmath>
#include <optional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "combat/sprites/catalogue_rows.h"
#include "engine/render/bitmap.h"
#include "tests/support/test_driver.h"

namespace drunvald {
namespace {

TEST(SheetArtTest, EveryKindHasAPictureThatHoldsAllItsFrames) {
    TestDriver driver;
    for (int index = 0; index < kSpriteKindCount; ++index) {
        const SpriteRow& row = spriteRow(static_cast<SpriteKind>(index));
        const ImageFile* file = driver.engine.images.find(row.path);
        // Ends the whole test at the first missing picture, since the size is read through this
        // pointer below.
        ASSERT_NE(file, nullptr) << row.path;
        const SheetOption& option = row.family->option;
        // The division drops a part column: a sheet 1000 wide with cells of 192 gives 5 columns.
        const int columns = static_cast<int>(file->size.width) / option.width;
        const int rows = static_cast<int>(file->size.height) / option.height;
        // More cells than frames are allowed, as the last row need not be full.
        EXPECT_GE(columns * rows, option.numFrames) << row.path;
        // Width must divide without a rest, since the columns decide where each frame lies. In the
        // example above 40 pixels are left over, so it would fail.
        EXPECT_EQ(std::fmod(file->size.width, option.width), 0) << row.path;
    }
}

// Fainter than this, a pixel is the soft end of a glow and no part of the figure.
constexpr std::uint8_t kSeen = 24;

// One frame's rectangle in sheet pixels. It covers left up to left + width - 1, and the same
// downwards.
struct Cell {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

bool holdsAnything(const Bitmap& sheet, const Cell& cell) {
    for (int y = cell.top; y < cell.top + cell.height; ++y) {
        for (int x = cell.left; x < cell.left + cell.width; ++x) {
            if (sheet.at(x, y).a > kSeen) return true;
        }
    }
    return false;
}

// Looks only at the outermost pixels inside the cell: with left 100 and width 50 the right edge is
// column 149. A figure that merely reaches that line counts as cut off.
bool touchesItsEdge(const Bitmap& sheet, const Cell& cell) {
    const int right = cell.left + cell.width - 1;
    const int bottom = cell.top + cell.height - 1;
    for (int x = cell.left; x <= right; ++x) {
        if (sheet.at(x, cell.top).a > kSeen || sheet.at(x, bottom).a > kSeen) return true;
    }
    for (int y = cell.top; y <= bottom; ++y) {
        if (sheet.at(cell.left, y).a > kSeen || sheet.at(right, y).a > kSeen) return true;
    }
    return false;
}

// Frame numbers count from 1. An explicit list wins, and start and count matter only when it is
// empty: start 5 and count 3 give 5, 6 and 7. The set keeps a frame shared by several sequences
// from being examined twice.
std::set<int> namedFrames(const SpriteCatalogue::Family& family) {
    std::set<int> frames;
    for (const SpriteSequence& sequence : family.sequences) {
        frames.insert(sequence.frames.begin(), sequence.frames.end());
        if (sequence.frames.empty()) {
            for (int frame = sequence.start; frame < sequence.start + sequence.count; ++frame) frames.insert(frame);
        }
    }
    return frames;
}

// Monsters, what they build and the towers are whole figures: a frame that a sequence plays must show one, and no
// limb, weapon or cloak may be cut off by the frame's edge. Effects such as bolts and rings may fill their frames.
TEST(SheetArtTest, FiguresShowInEveryFrameTheirSequencesPlayAndStayInsideIt) {
    TestDriver driver;
    // Relies on the order of the enum: kinds up to this one are treated as figures, and a kind
    // placed after it is not examined here.
    constexpr int kLastFigure = static_cast<int>(SpriteKind::SnowberserkerTowerLvl3);
    for (int index = 0; index <= kLastFigure; ++index) {
        const SpriteRow& row = spriteRow(static_cast<SpriteKind>(index));
        const SheetOption& option = row.family->option;
        const std::optional<std::string> bytes = driver.assets.read(row.path);
        ASSERT_TRUE(bytes) << row.path;
        const std::optional<Bitmap> sheet = decodeBitmap(*bytes);
        ASSERT_TRUE(sheet) << row.path;
        const int columns = sheet->width / option.width;
        for (const int frame : namedFrames(*row.family)) {
            // Frame 8 on a sheet of 6 columns has index 7, so it lies in column 1 and row 1, both
            // counted from 0.
            const Cell cell{.left = (frame - 1) % columns * option.width,
                            .top = (frame - 1) / columns * option.height,
                            .width = option.width,
                            .height = option.height};
            // Must come before the pixel checks, which would otherwise read below the sheet. The
            // column is a remainder, so it stays within the width.
            ASSERT_LE(cell.top + cell.height, sheet->height) << row.path << " frame " << frame;
            EXPECT_TRUE(holdsAnything(*sheet, cell)) << row.path << " frame " << frame << " is empty";
            EXPECT_FALSE(touchesItsEdge(*sheet, cell)) << row.path << " frame " << frame << " is cut off";
        }
    }
}

}  // namespace
}  // namespace drunvald
