#include <cmath>

#include <gtest/gtest.h>

#include "combat/world/monster.h"
#include "tests/combat/world/drawn_field.h"
#include "tests/support/screenshots.h"

namespace drunvald {
namespace {

constexpr double kBlock = 80;

struct Tower final : Attacker, Mortal {
    Tower() { offence.accuracy = 100; }
    bool canFight() const override { return true; }
};

/// A distance that the record flies in `ms`.
double reach(int projectileID, double ms) {
    return findProjectileByID(projectileID)->speed * kBlock * ms / 1000;
}

// Orcs on grass under fire: arrows, bolts and fireballs in the air, a bomb bursting by its own sequence, a fireball's
// puff, a ring of fire and a frost field.
TEST(BattlePictureTest, MonstersUnderFireOnAPlainMap) {
    DrawnField drawn(kBlock);
    TestDriver& driver = drawn.driver;
    Battlefield& field = drawn.field;
    const std::vector<std::pair<int, Vec2>> standing = {{2041, {860, 300}},  {2041, {960, 380}}, {2003, {900, 470}},
                                                        {2041, {1060, 250}}, {2041, {700, 560}}, {2003, {1120, 520}}};
    for (const auto& [id, at] : standing) {
        Monster* monster = drawn.stand(id, at);
        ASSERT_NE(monster, nullptr) << id;
        monster->hp = monster->maxHp = 100'000;
        field.monsters.emplace_back(*monster);
    }
    Tower tower;
    const auto shoot = [&](Vec2 from, int id, Vec2 to) {
        field.projectiles.newProjectile({.from = from,
                                         .projectileID = id,
                                         .targetPoint = to,
                                         .attacker = attackerRef(tower),
                                         .enemies = &field.monsters,
                                         .damage = 5});
    };
    const Vec2 bombAt{960, 380};
    const Vec2 puffAt{880, 560};
    const double shotTime = 2000;
    // The bomb lands 100 ms before the picture, the fireball 250 ms before; the rest are on their way.
    shoot(bombAt - Vec2{reach(4010, shotTime - 100), 0}, 4010, bombAt);
    shoot(puffAt - Vec2{reach(4003, shotTime - 250), 0}, 4003, puffAt);
    shoot({80, 640}, 4003, {700, 560});
    shoot({240, 520}, 4002, {860, 300});
    shoot({60, 820}, 4005, {1060, 520});
    for (const auto& [id, at] : {std::pair{3503, Vec2{1060, 250}}, std::pair{3502, Vec2{700, 560}}}) {
        const GroundEffectItem* row = findGroundEffectByID(id);
        field.groundEffects.emplace_back(newGroundEffect(
            field,
            {.position = at, .item = row, .damage = 5, .attacker = attackerRef(tower), .enemyList = &field.monsters}));
    }
    // The quick ones leave later, so that they are still on their way.
    constexpr double kQuickFlight = 600;
    driver.wait(shotTime - kQuickFlight);
    shoot({120, 200}, 4001, {1060, 250});
    shoot({160, 420}, 4007, {900, 470});
    shoot({300, 120}, 4004, {1060, 250});
    shoot({60, 320}, 4011, {960, 380});
    shoot({1500, 80}, 4006, {1120, 520});
    shoot({1500, 700}, 4009, {700, 560});
    driver.wait(kQuickFlight);

    int flying = 0;
    for (DisplayObject& object : field.layers.projectiles) {
        if (const auto* projectile = dynamic_cast<Projectile*>(&object); projectile && projectile->isAlive) ++flying;
    }
    EXPECT_GE(flying, 8);
    EXPECT_EQ(field.groundEffects.size(), 2U);
    saveScreenshot(driver, "battle_projectiles");
    // And closer, where the arrows, bolts and stones fly.
    constexpr double kCloser = 3;
    drawn.map.setScale(kCloser);
    drawn.map.setPosition(Vec2{-200, -150} * kCloser);
    saveScreenshot(driver, "battle_projectiles_close");
}

}  // namespace
}  // namespace drunvald
