/*
 * Checks the pool of short-lived effect sprites: a puff plays in a group, returns to the pool when
 * its time is up and is handed out again for the same kind. The tests steer this by advancing the
 * stage's ticks and compare sprite addresses to tell reuse from a new sprite.
 */
#include "combat/sprites/puffs.h"

#include <cmath>

#include "tests/engine/stage/stage_fixture.h"

namespace drunvald {
namespace {

using enum SpriteKind;

class PuffsTest : public StageTest {
protected:
    // Runs 30 ticks per second; the extra one makes up for the fraction that the cast drops.
    void wait(double ms) { tick(static_cast<int>(ms / 1000 * 30) + 1); }
    /// The sprite that the puff showed: the last one put into the group.
    CatalogueSprite& puff(Group& group, PuffParams params = {}) {
        puffs.newPuff(group, params);
        return static_cast<CatalogueSprite&>(*group.topChild());
    }

    SpriteCatalogue sprites;
    Random random{7};
    Puffs puffs{sprites, engine.timers, random, root};
    Group& layer = root.add<Group>();
};

TEST_F(PuffsTest, APuffIsReusedOnlyAfterItReturnedAndOnlyByItsOwnKind) {
    CatalogueSprite& first = puff(layer);
    wait(1000);
    CatalogueSprite& second = puff(layer);
    EXPECT_NE(&first, &second);
    // The first puff is now past 2100 ms and back in the pool, the second only past 1100 and still
    // out.
    wait(1100);
    EXPECT_FALSE(first.isVisible);
    EXPECT_EQ(puffs.pooledCount(Explosion1), 1);

    EXPECT_NE(&puff(layer, {.sprite = FrostExplosion1}), &first);
    CatalogueSprite& third = puff(layer);
    EXPECT_EQ(&third, &first);
    EXPECT_TRUE(third.isVisible);
    EXPECT_EQ(third.parent(), &layer);
    EXPECT_EQ(third.sequence(), "_PLAY");
    EXPECT_TRUE(third.isPlaying());
}

TEST_F(PuffsTest, AReusedPuffHasTheSizeThatItIsAskedFor) {
    CatalogueSprite& atPixelSize = puff(layer);
    EXPECT_EQ(atPixelSize.xScale, 1);
    wait(2100);
    CatalogueSprite& splash = puff(layer, {.size = 1.5 * 64});
    // Only a reused sprite can show a leftover scale, so the test stops here if the pool gave
    // another.
    ASSERT_EQ(&splash, &atPixelSize);
    EXPECT_DOUBLE_EQ(splash.xScale, 96.0 / 223);
    wait(2100);
    EXPECT_EQ(puff(layer).xScale, 1);
}

TEST_F(PuffsTest, PuffsTurnByAWholeNumberOfDegreesUnlessTold) {
    for (int count = 0; count < 200; ++count) {
        const double rotation = puff(layer).rotation;
        EXPECT_GE(rotation, 1);
        EXPECT_LE(rotation, 360);
        EXPECT_EQ(rotation, std::floor(rotation));
    }
    // 0 lies outside the random range of 1 to 360, so this shows that a given zero is not taken
    // for a missing value.
    EXPECT_EQ(puff(layer, {.rotation = 0}).rotation, 0);
}

TEST_F(PuffsTest, CleanupDropsThePoolAndAPuffWhoseGroupWentIsForgotten) {
    puff(layer);
    wait(2100);
    puffs.cleanup();
    puffs.cleanup();
    EXPECT_EQ(puffs.pooledCount(Explosion1), 0);

    Group& doomed = root.add<Group>();
    puff(doomed);
    const Ref<CatalogueSprite> survivor = puff(layer);
    doomed.remove();
    wait(2100);
    // Only the survivor came back; the other puff went with its group.
    EXPECT_EQ(puffs.pooledCount(Explosion1), 1);
    EXPECT_FALSE(survivor->isShown());
    puffs.cleanup();
    tick();
    // The Ref turns empty once the sprite is destroyed, where a plain reference would dangle.
    EXPECT_FALSE(survivor);

    const Ref<CatalogueSprite> fresh = puff(layer);
    wait(2100);
    EXPECT_EQ(puffs.pooledCount(Explosion1), 1);
    puffs.cleanup();
    tick();
    EXPECT_FALSE(fresh);
}

}  // namespace
}  // namespace drunvald
