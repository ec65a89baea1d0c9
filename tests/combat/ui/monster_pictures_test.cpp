/*
 * Checks the size and footing of a single monster picture, and the scrolling strip that shows a
 * set of monster lists as buttons.
 */
#include "combat/ui/monster_pictures.h"

#include "tests/support/frame_test.h"

namespace drunvald {
namespace {

class MonsterPicturesTest : public FrameTest {
protected:
    SpriteCatalogue sprites;
};

TEST_F(MonsterPicturesTest, APictureStandsOnItsPointAndGrowsWithItsSheet) {
    const MonsterItem& hunterling =
        *findMonsterByID(2002);  // a small crawler: 0.3 cells on a sheet drawn twice as large
    EXPECT_DOUBLE_EQ(monsterPictureFactor(sprites, hunterling), 0.6);
    const Image& picture = addMonsterImg(engine.root, sprites, hunterling, {100, 200}, 100);
    EXPECT_DOUBLE_EQ(picture.contentBounds().yMax, 200);
    // The factor times the block size: 0.6 * 100.
    EXPECT_DOUBLE_EQ(picture.width(), 60);

    const MonsterItem& eggling = *findMonsterByID(2004);
    EXPECT_EQ(addMonsterImg(engine.root, sprites, eggling, {}, 100).fillColor, *eggling.fillColor);
}

TEST_F(MonsterPicturesTest, TheStripShowsEachMonsterOnceFromTheLeft) {
    ScrollView& view = engine.root.add<ScrollView>(ScrollView::Params{.position = {400, 100}, .size = {600, 80}});
    std::vector<Ref<Button>> buttons;
    // 2041 repeats within a list, 2042 across the lists, and 9999 has no row. That leaves three
    // buttons: 2041, 2042 and 2001.
    const std::vector<std::vector<int>> lists{{2041, 2041, 2042}, {2042, 2001, 9999}};
    fillEnemiesScrollview(lists, view, frame, sprites, 80, buttons);
    ASSERT_EQ(buttons.size(), 3U);
    EXPECT_LT(buttons[0]->x, buttons[1]->x);
    EXPECT_LT(buttons[1]->x, buttons[2]->x);
    // A margin of 8 plus half the first picture's width: 80 * 1.1 * 0.4 = 35.2, so x is 25.6.
    // Buttons are placed by their centre, hence y at half the strip's height.
    EXPECT_DOUBLE_EQ(buttons[0]->x, 8 + 80 * 1.1 * 0.4 / 2);
    EXPECT_DOUBLE_EQ(buttons[0]->y, 40);
}

}  // namespace
}  // namespace drunvald
