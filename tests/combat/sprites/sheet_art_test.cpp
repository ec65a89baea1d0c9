#include <cmath>

#include <gtest/gtest.h>

#include "combat/sprites/catalogue_rows.h"
#include "tests/support/test_driver.h"

namespace drunvald {
namespace {

TEST(SheetArtTest, EveryKindHasAPictureThatHoldsAllItsFrames) {
    TestDriver driver;
    for (int index = 0; index < kSpriteKindCount; ++index) {
        const SpriteRow& row = spriteRow(static_cast<SpriteKind>(index));
        const ImageFile* file = driver.engine.images.find(row.path);
        ASSERT_NE(file, nullptr) << row.path;
        const SheetOption& option = row.family->option;
        const int columns = static_cast<int>(file->size.width) / option.width;
        const int rows = static_cast<int>(file->size.height) / option.height;
        EXPECT_GE(columns * rows, option.numFrames) << row.path;
        EXPECT_EQ(std::fmod(file->size.width, option.width), 0) << row.path;
    }
}

}  // namespace
}  // namespace drunvald
