#include <set>

#include <gtest/gtest.h>

#include "combat/sprites/sprite_catalogue.h"
#include "items/cosmetics.h"
#include "tests/guardian/battle/guardian_fixture.h"

namespace drunvald {
namespace {

/// The first sprite of the catalogue anywhere under the group.
const CatalogueSprite* catalogueSpriteIn(const Group& group) {
    for (const DisplayObject& child : group) {
        if (const auto* sprite = dynamic_cast<const CatalogueSprite*>(&child)) return sprite;
        if (const auto* inner = dynamic_cast<const Group*>(&child)) {
            if (const CatalogueSprite* found = catalogueSpriteIn(*inner)) return found;
        }
    }
    return nullptr;
}

/// The guardian in its real figure, whose weapon part can wear a look.
class GuardianWeaponLookTest : public GuardianTest {
protected:
    GuardianWeaponLookTest() : GuardianTest(true) {
        makeBoard({"S...E", "....."});
        makeGuardian(cellCentre(3, 2));
    }
};

TEST_F(GuardianWeaponLookTest, AnAnimatedLookPlaysOnTheWeaponAndAPlainOneIsAPictureAgain) {
    Guardian& g = *guardian;
    const std::string weapon(g.standard.weapon);
    g.replaceParts(weapon, "cosmetics/fiery_axe.png", "newFieryAxeSprite");
    g.playSequence("_WALK", true, 500);
    tick(3);
    const CatalogueSprite* look = catalogueSpriteIn(*g.spriter);
    ASSERT_NE(look, nullptr);
    EXPECT_TRUE(look->isPlaying());
    EXPECT_EQ(look->sequence(), "_PLAY");
    EXPECT_EQ(look->numFrames(), 20);  // the axe looks' sheet

    g.replaceParts("cosmetics/fiery_axe.png", weapon, "");
    g.playSequence("_WALK", true, 500);
    tick(3);
    EXPECT_EQ(catalogueSpriteIn(*g.spriter), nullptr);
}

// Every animation that the skins table names is a kind of the catalogue: the six weapon looks, each its own.
TEST(WeaponLooks, EveryAnimatedSkinNamesAKindOfItsOwn) {
    std::set<SpriteKind> kinds;
    int animated = 0;
    for (const SkinKey& key : cosmetics()) {
        for (const SkinCode& code : key.codes) {
            for (const SkinLook& look : code.items) {
                if (look.sprite.empty()) continue;
                ++animated;
                const std::optional<SpriteKind> kind = spriteKindOfFactory(look.sprite);
                ASSERT_TRUE(kind) << look.sprite;
                kinds.insert(*kind);
            }
        }
    }
    EXPECT_EQ(animated, 6);
    EXPECT_EQ(kinds, (std::set{SpriteKind::FieryAxe, SpriteKind::GoldenAxe, SpriteKind::GoldenHammer1,
                               SpriteKind::GoldenHammer2, SpriteKind::DesertMace, SpriteKind::ShadowMace}));
    EXPECT_EQ(spriteKindOfFactory("newNothingSprite"), std::nullopt);
    EXPECT_EQ(spriteKindOfFactory(""), std::nullopt);
}

}  // namespace
}  // namespace drunvald
