#include <optional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "combat/rows/monster_items.h"
#include "combat/sprites/catalogue_rows.h"
#include "combat/world/monster.h"
#include "engine/render/bitmap.h"
#include "tests/combat/world/battlefield_fixture.h"
#include "tests/combat/world/drawn_field.h"
#include "tests/support/screenshots.h"
#include "tests/support/test_driver.h"

namespace drunvald {
namespace {

constexpr int kMountainTroll = 2025;
constexpr double kSize = 100;
// Fainter than this, a pixel is the soft end of a glow and no part of the figure.
constexpr std::uint8_t kSeen = 24;
// A bar may float this share of the size above a head, no more.
constexpr double kMostGap = 0.1;

/// The topmost pixel row that the figure reaches in the frames of the sequence that a monster starts with.
int topRow(const Bitmap& sheet, const SpriteCatalogue::Family& family) {
    const SheetOption& option = family.option;
    const SpriteSequence* shown = &family.sequences.front();
    for (const SpriteSequence& sequence : family.sequences) {
        if (sequence.name == "_WALK") shown = &sequence;
    }
    const int columns = sheet.width / option.width;
    int top = option.height;
    for (int frame = shown->start; frame < shown->start + shown->count; ++frame) {
        const int left = (frame - 1) % columns * option.width;
        const int first = (frame - 1) / columns * option.height;
        for (int row = 0; row < top; ++row) {
            for (int x = left; x < left + option.width; ++x) {
                if (sheet.at(x, first + row).a > kSeen) {
                    top = row;
                    break;
                }
            }
        }
    }
    return top;
}

// The bar sits on the figure as it is drawn: where the sheet's head lies once the look is scaled and lifted.
TEST(MonsterLifebarTest, SitsOnTheHeadOfEveryMonstersFigure) {
    TestDriver driver;
    SpriteCatalogue sprites;
    std::set<SpriteKind> seen;
    for (const MonsterItem& item : monsterItems()) {
        const SpriteKind kind = item.look();
        const SpriteRow& row = spriteRow(kind);
        if (row.family->maker != SpriteMaker::Custom || !seen.insert(kind).second) continue;
        const std::optional<std::string> bytes = driver.assets.read(row.path);
        ASSERT_TRUE(bytes) << row.path;
        const std::optional<Bitmap> sheet = decodeBitmap(*bytes);
        ASSERT_TRUE(sheet) << row.path;
        const double frameHeight = row.family->option.height * sprites.scaleFor(kind, {.size = kSize});
        const double scale = frameHeight / row.family->option.height;
        const double head = frameHeight / 2 - topRow(*sheet, *row.family) * scale -
                            row.family->option.yOffset * frameHeight - kSize * item.y_offset;
        const double rise = lifebarRise(item, sprites, kSize);
        EXPECT_GE(rise, head) << item.name << ": the bar crosses the head";
        EXPECT_LE(rise, std::max(0.5 * kSize, head + kMostGap * kSize)) << item.name << ": the bar floats";
    }
    EXPECT_GT(seen.size(), 10U);
}

using MonsterLifebarOnField = BattlefieldTest;

TEST_F(MonsterLifebarOnField, ATrollsBarStandsAboveHalfItsSize) {
    Monster& troll = spawn(kMountainTroll);
    double highest = 0;
    for (const DisplayObject& child : troll) {
        if (dynamic_cast<const Rect*>(&child)) highest = std::min(highest, child.y);
    }
    EXPECT_LT(highest, -0.55 * troll.size);
}

// A troll among the other families, each hurt a little, to be looked at: every bar on its owner's head.
TEST(MonsterLifebarPicture, ATrollAmongTheOtherFamilies) {
    constexpr double kBlock = 120;
    DrawnField drawn(kBlock);
    const std::vector<std::pair<int, Vec2>> standing = {
        {kMountainTroll, {300, 400}}, {2041, {560, 400}}, {2003, {780, 420}}, {2001, {950, 430}}, {2025, {1120, 400}}};
    for (const auto& [id, at] : standing) {
        Monster* monster = drawn.stand(id, at);
        ASSERT_NE(monster, nullptr) << id;
        monster->hp = monster->maxHp * 0.6;
        monster->updateLifebar();
    }
    drawn.driver.wait(300);
    saveScreenshot(drawn.driver, "monster_lifebars");
    constexpr double kCloser = 3;
    drawn.map.setScale(kCloser);
    drawn.map.setPosition(Vec2{-150, -200} * kCloser);
    saveScreenshot(drawn.driver, "monster_lifebars_close");
}

}  // namespace
}  // namespace drunvald
