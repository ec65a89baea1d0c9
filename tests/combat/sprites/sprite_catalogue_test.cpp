/*
 * Pins down how the catalogue turns a kind and its parameters into a sprite: the row it uses, the
 * sheet it shares, its scale and offset, and the sequence it starts on. Sprites are made under the
 * stage's root, so ticking the stage moves their animations. Sheets are compared by address,
 * because a sheet's identity is what leads back to its family's option.
 */
#include "combat/sprites/catalogue_rows.h"
#include "tests/engine/stage/stage_fixture.h"

namespace drunvald {
namespace {

using enum SpriteKind;

class SpriteCatalogueTest : public StageTest {
protected:
    CatalogueSprite& make(SpriteKind kind, SpriteParams params = {}) { return sprites.make(kind, root, params); }

    SpriteCatalogue sprites;
};

// The row's own kind must match the index it is looked up by, so a row out of place in the table
// shows up with its factory name.
TEST_F(SpriteCatalogueTest, EveryKindHasItsOwnRow) {
    for (int index = 0; index < kSpriteKindCount; ++index) {
        const auto kind = static_cast<SpriteKind>(index);
        EXPECT_EQ(spriteRow(kind).kind, kind) << spriteRow(kind).factory;
    }
}

// A sheet can be perfectly usable and still have no option to look up: the rock tower's and the
// basic turret's give null, just as a null sheet does.
TEST_F(SpriteCatalogueTest, RegisteredSheetsMapBackToTheirFamilyAndOthersToNothing) {
    const ImageSheet& arcane = sprites.sheet(ArcaneExplosion1);
    const ImageSheet& frost = sprites.sheet(FrostExplosion1);
    ASSERT_NE(sprites.sheetOption(&arcane), nullptr);
    EXPECT_EQ(sprites.sheetOption(&arcane)->height, 223);
    EXPECT_EQ(sprites.sheetOption(&frost)->numFrames, 10);
    EXPECT_EQ(sprites.sheetOption(&sprites.sheet(RockTowerLvl1)), nullptr);
    EXPECT_EQ(sprites.sheetOption(&sprites.sheet(BasicTurret)), nullptr);
    EXPECT_EQ(sprites.sheetOption(nullptr), nullptr);
    EXPECT_NE(sprites.sheetOption(&sprites.sheet(Lavablob)), nullptr);

    // Asking twice gives the same sheet object, so callers share it.
    EXPECT_EQ(&sprites.sheet(CrawlerBlue), &sprites.sheet(CrawlerBlue));
    // The taunting shout is the picture used when no path is given.
    EXPECT_EQ(&sprites.explosionSheet(), &sprites.explosionSheet("images/animations/taunting_shout_sprite.png"));
    const ImageSheet& battle = sprites.explosionSheet("images/animations/battle_shout_sprite.png");
    EXPECT_NE(&battle, &sprites.explosionSheet());
    // Two pictures, one option: the battle shout has a sheet of its own but is cut like the
    // default explosion.
    EXPECT_EQ(sprites.sheetOption(&battle), sprites.sheetOption(&sprites.explosionSheet()));
    // The progress ring is the exception to sharing: each call here gives another sheet, and none
    // of them maps to an option.
    EXPECT_NE(&sprites.sheet(Progressring), &sprites.sheet(Progressring));
    EXPECT_EQ(sprites.sheetOption(&sprites.sheet(Progressring)), nullptr);
}

TEST_F(SpriteCatalogueTest, FamiliesScaleAndPlaceTheirSprites) {
    const CatalogueSprite& crawler = make(CrawlerBlue, {.size = 60});
    EXPECT_DOUBLE_EQ(crawler.xScale, 0.48);
    EXPECT_EQ(crawler.sequence(), "_WALK");

    const CatalogueSprite& lightning = make(Lightning, {.position = {0, 100}, .size = 50});
    // Three times the asked size of 50. The sprite is also lifted by 60, from 100 to 40, as y
    // grows downwards.
    EXPECT_NEAR(lightning.contentBounds().size().height, 150, 1e-9);
    EXPECT_NEAR(lightning.y, 40, 1e-9);

    const CatalogueSprite& sphere = make(BlueSphere, {.size = 100, .sizeMultiplier = 1.3});
    // The multiplier enters the scale, 100 * 1.3 = 130 over 192.
    EXPECT_DOUBLE_EQ(sphere.xScale, 130.0 / 192);
    EXPECT_NEAR(sphere.y, 15, 1e-9);
    // Without an id in the parameters the sprite gets a default one; the cross below shows that a
    // given id replaces it.
    EXPECT_EQ(sphere.id, "newBlueSphere");

    const CatalogueSprite& cross = make(Redcross, {.size = 50, .id = "hit"});
    EXPECT_DOUBLE_EQ(cross.xScale, 0.3);
    EXPECT_NEAR(cross.y, 9, 1e-9);
    EXPECT_EQ(cross.id, "hit");

    EXPECT_NEAR(make(PoisonBall, {.size = 16}).contentBounds().size().width, 32, 1e-9);
    // With no size given the sprite keeps its unscaled measure.
    EXPECT_EQ(make(FieryAxe).contentBounds().size(), (Size{230, 267}));
}

TEST_F(SpriteCatalogueTest, SpritesStartOnTheRightSequence) {
    // Construction is the one case that is set to its sequence without playing it.
    const struct {
        SpriteKind kind;
        std::string_view sequence;
        bool isPlaying;
    } cases[] = {
        {Explosion1, "_PLAY", true},    {SupportArc, "_PLAY", true},     {PoisonPool, "pool", true},
        {Stun, "_ACTIVE", true},        {BasicTurret, "_WALK", true},    {ArcherTowerLvl1, "_IDLE", true},
        {BasicRock, "_INFLIGHT", true}, {Construction, "hammer", false}, {BattleShout, "explode", true},
    };
    for (const auto& expected : cases) {
        const CatalogueSprite& sprite = make(expected.kind);
        EXPECT_EQ(sprite.sequence(), expected.sequence) << factoryName(expected.kind);
        EXPECT_EQ(sprite.isPlaying(), expected.isPlaying) << factoryName(expected.kind);
    }
    EXPECT_TRUE(make(TauntingShout).hideOnComplete);
    EXPECT_EQ(make(HealingAura).timeScale, kHealingAuraTimeScale);
    EXPECT_EQ(make(HealingAura, {.id = "regen"}).id, "regen");
}

TEST_F(SpriteCatalogueTest, ShootingTowersTurnWhileIdleAndSitesStandStill) {
    const CatalogueSprite& archer = make(ArcherTowerLvl2);
    // The frame number is the position within the sequence, from 1, and not the number on the
    // sheet.
    EXPECT_EQ(archer.frame(), 1);
    // Each of the two frames lasts 45 ticks. The extra tick carries the check past the change, and
    // the next 45 carry it past the change back.
    tick(46);
    EXPECT_EQ(archer.frame(), 2);  // sheet frame 6, the first that faces left
    tick(45);
    EXPECT_EQ(archer.frame(), 1);

    const CatalogueSprite& rock = make(RockTowerLvl3);
    const CatalogueSprite& site = make(ConstructionSite);
    tick(90);
    EXPECT_EQ(rock.frame(), 1);
    EXPECT_EQ(site.frame(), 1);
    EXPECT_EQ(site.numFrames(), 1);
}

}  // namespace
}  // namespace drunvald
