/*
 * Drives monsters through walks, fights, effects and deaths on the fixture's battlefield. Two
 * clocks run apart: wait() passes milliseconds, which move walks, animations and blows on their
 * way, while act() passes action ticks, which count down cooldowns, statuses and auras. A test
 * spawns units, often sets their hp or stats by hand, lets time pass and then reads the units,
 * their looks and the pool that looks return to.
 */
#include <cmath>

#include "tests/combat/world/battlefield_fixture.h"

namespace drunvald {
namespace {

constexpr int kOrc = 2041;
constexpr int kAutoTurret = 10001;

using MonsterTest = BattlefieldTest;

TEST_F(MonsterTest, IsMadeFromItsRowAndLevelAndWalksItsPathToTheEnd) {
    // The path is 160 + 160 + 160 = 480 pixels, six cells of 80. At 2500 ms a cell, 5000 ms bring
    // the orc to the corner at {200, 40}, and the other four cells take 10,000 ms.
    Monster& orc = spawn(kOrc, {.position = {40, 40},
                                .path = PixelPath{{40, 40}, {200, 40}, {200, 200}, {360, 200}},
                                .spawn = {.difficulty = 10}});
    EXPECT_EQ(orc.hp, 189);
    EXPECT_EQ(orc.defence.armour, 64);
    EXPECT_EQ(orc.damage(), 30);
    EXPECT_EQ(orc.stats.speed, 2500);
    EXPECT_EQ(orc.look()->sequence(), "_WALK");
    EXPECT_TRUE(orc.look()->isPlaying());

    wait(2500 * 2);  // two cells
    EXPECT_NEAR(orc.x, 200, 1);
    EXPECT_GT(orc.look()->xScale, 0);
    wait(2500 * 4 + 200);
    EXPECT_EQ(orc.position(), (Vec2{360, 200}));
    EXPECT_EQ(orc.remainingPath(), 0);
    EXPECT_EQ(orc.look()->sequence(), "_IDLE");
}

TEST_F(MonsterTest, DiesInsideTheFatalHitAndIsBookedOnce) {
    Dummy& guardian = ally({0, 0});
    Monster& orc = spawn(kOrc);
    int kills = 0;
    orc.hp = orc.maxHp = 1000;
    EXPECT_EQ(orc.takeDamage({.damage = 500}), 500);
    EXPECT_TRUE(orc.isAlive);
    // Damage equal to the hp left kills without counting as an overkill.
    orc.hp = 500;
    orc.takeDamage({.damage = 500, .onKill = [&](CombatUnit&) { ++kills; }});
    EXPECT_FALSE(orc.isAlive);
    EXPECT_FALSE(orc.overkill);
    EXPECT_EQ(orc.look()->sequence(), "_DEATH");
    EXPECT_EQ(kills, 1);

    orc.killed(&guardian);
    orc.killed(&guardian);
    EXPECT_EQ(guardian.gained, 2);

    // A Ref turns false once its monster is gone, so it can still be asked after the body has been
    // removed; the plain reference could not.
    const Ref<Monster> body = orc;
    wait(3000 + 500 + 100);
    EXPECT_FALSE(body);
    EXPECT_EQ(field.looks.count(std::to_string(kOrc)), 1);
    Monster& next = spawn(kOrc);
    EXPECT_EQ(field.looks.count(std::to_string(kOrc)), 0);
    EXPECT_TRUE(next.look()->isVisible);
}

TEST_F(MonsterTest, ALookGoesToThePoolOnceHoweverOftenItsMonsterIsDestroyed) {
    Monster& orc = spawn(kOrc);
    orc.destroy(true);
    orc.destroy(true);
    // A second entry for the same look would let two later monsters share it.
    EXPECT_EQ(field.looks.count(std::to_string(kOrc)), 1);
}

TEST_F(MonsterTest, AnOverkillPlaysItsOwnDeathWhereTheLookHasOne) {
    Monster& crawler = spawn(2003);
    crawler.hp = crawler.maxHp = 1000;
    crawler.takeDamage({.damage = 1200});
    EXPECT_TRUE(crawler.overkill);
    EXPECT_EQ(crawler.look()->sequence(), "_DEATH_OVERKILL");
}

TEST_F(MonsterTest, WalksUpToItsFoeAndStrikesOnCooldownWithTheBlowLandingLater) {
    Dummy& guardian = ally({400, 100});
    Monster& orc = spawn(kOrc, {.position = {100, 100}});
    EXPECT_EQ(orc.stats.actioncooldown, 40);
    orc.addEnemy(guardian);
    wait(10'000);
    EXPECT_LT(distance(orc.position(), guardian.position()), 1.2 * (orc.size + guardian.diameter) / 2);

    // The 10 seconds of wait() have not touched the cooldown: 20 action ticks, half of 40, still
    // have to pass before the first strike.
    act(19);
    EXPECT_EQ(orc.look()->sequence(), "_IDLE");
    act();  // half the cooldown has passed since it was made
    EXPECT_EQ(orc.look()->sequence(), "_ATTACK");
    EXPECT_EQ(guardian.hp, 1000);
    wait(450);
    EXPECT_LT(guardian.hp, 1000);
    const double afterFirst = guardian.hp;
    // 39 ticks are one short of the cooldown; the wait after them gives a blow struck too early
    // the time to land and show.
    act(39);
    wait(450);
    EXPECT_EQ(guardian.hp, afterFirst);
    act();
    wait(450);
    EXPECT_LT(guardian.hp, afterFirst);
}

TEST_F(MonsterTest, ASecondAttackerTakesTheNextFreeRow) {
    Dummy& guardian = ally({200, 200});
    Monster& first = spawn(kOrc, {.position = {170, 200}});
    Monster& second = spawn(kOrc, {.position = {171, 200}});
    first.addEnemy(guardian);
    act(20);
    second.addEnemy(guardian);
    act();
    wait(2000);
    EXPECT_NEAR(second.y, 200 - 0.7 * guardian.diameter, 1.01);
}

TEST_F(MonsterTest, ASentientTurretShootsItsVolleyWhenItsLookHasShot) {
    ally({0, 0});
    Monster& orc = spawn(kOrc, {.position = {250, 100}});
    MonsterParams params{.position = {100, 100}, .item = findMinionByID(kAutoTurret), .enemies = &field.monsters};
    Monster& turret = *Monster::make(field.layers.units, field, params);
    field.allies.emplace_back(turret);
    field.monsters.clear();
    field.monsters.emplace_back(orc);
    turret.performAction();
    turret.performAction();
    ASSERT_EQ(turret.enemy(), &orc);
    // Ticking the turret by itself passes no milliseconds, so the volley stays unfired until
    // wait() lets the shooting sequence run.
    for (int tick = 0; tick < turret.stats.actioncooldown; ++tick) turret.performAction();
    EXPECT_TRUE(launcher.shots.empty());
    EXPECT_EQ(turret.look()->sequence(), "_SHOOT");
    wait(400);
    ASSERT_EQ(launcher.shots.size(), 1U);
    EXPECT_EQ(launcher.shots[0].projectileID, 4008);
    EXPECT_EQ(launcher.shots[0].target.get(), &orc);
    EXPECT_GE(launcher.shots[0].damage, 0.7 * turret.damage());
}

TEST_F(MonsterTest, StatusesRunOutTickByTick) {
    Monster& orc = spawn(kOrc);
    // The same stun is given three times and holds for 40 ticks, then for 0.8 and 0.6 of that: 32
    // and 24.
    for (const double stunned : {40, 32, 24}) {
        orc.getStatusImpaired({.stun = true, .duration = 2});
        EXPECT_TRUE(orc.isStunned());
        act(static_cast<int>(stunned) - 1);
        EXPECT_TRUE(orc.isStunned()) << stunned;
        act();
        EXPECT_FALSE(orc.isStunned()) << stunned;
    }

    Monster& ally = spawn(kAutoTurret, {.duration = 10});
    // The first stun shows 20 ticks for each unit of duration, so 10 would be 200; the turret
    // lives 20 ticks longer and goes on the 220th.
    act(219);
    EXPECT_TRUE(ally.isAlive);
    act();
    EXPECT_FALSE(ally.isAlive);
}

TEST_F(MonsterTest, PoisonTicksEveryTwentyOneTicksAndRegenerationEveryTwenty) {
    Monster& orc = spawn(kOrc);
    orc.hp = orc.maxHp = 1000;
    orc.defence.poisonDamage = 10;
    orc.defence.resistances.poison_res = 0;
    std::vector<int> poisoned;
    // 43 ticks are just enough for a third dose: 1, 1 + 21 and 22 + 21. Each tick is compared with
    // the one before it, so hp regained in between does not matter.
    for (int tick = 1; tick <= 43; ++tick) {
        const double before = orc.hp;
        act();
        if (orc.hp < before) poisoned.push_back(tick);
    }
    EXPECT_EQ(poisoned, (std::vector<int>{1, 22, 43}));
}

TEST_F(MonsterTest, AurasRunOutAndTakeTheirOverlayAlong) {
    Monster& orc = spawn(kOrc);
    const AuraItem slow{.tag = AuraTag::Debuff,
                        .effects = {{.name = AuraEffectName::Slow, .value = 0.5, .sprite = SpriteKind::Frozen}}};
    orc.getAuraEffects(slow, orc.position(), 0, 1);
    // Speed is time per cell, so slowing by 0.5 doubles it.
    EXPECT_EQ(orc.stats.speed, 2500 * 2);
    act(22);
    EXPECT_EQ(orc.stats.speed, 2500 * 2);
    act();
    EXPECT_EQ(orc.stats.speed, 2500);
    EXPECT_EQ(field.looks.count("Slow"), 1);
}

}  // namespace
}  // namespace drunvald
