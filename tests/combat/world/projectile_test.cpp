/*
 * Launches projectiles from the battlefield's own pool and follows them through flight, impact and
 * reuse. shoot() completes a shot and launches it, fly() passes whole frames, and the tests then
 * read positions, hp, statuses, sounds and pool counts. A projectile that has ended goes back to
 * the pool of its record instead of being freed, which is why the tests can go on reading it
 * through the reference that shoot() returned. That holds until the field's cleanup() or until a
 * later shot of the same record takes the object over.
 */
#include <cmath>
#include <memory>

#include "engine/stage/image.h"
#include "engine/stage/shape.h"
#include "tests/combat/world/battlefield_fixture.h"

namespace drunvald {
namespace {

// Ids of records in the game's tables; the 49xx records below are made up for these tests and are
// passed by pointer as a shot's item.
constexpr int kOrc = 2041;
constexpr int kPoisonspit = 4002;
constexpr int kFireball = 4003;
constexpr int kFieryFireball = 4005;
constexpr int kStunBolt = 4007;
constexpr int kWhirlingAxe = 4009;
constexpr int kBomb = 4010;

// Four cells of 80 pixels at 8 cells a second: 500 ms.
constexpr ProjectileItem kDart{.id = 4901, .file_name = "arrow", .widthHeightRatio = 4, .speed = 8};
constexpr ProjectileItem kFixedDart{.id = 4902, .file_name = "arrow", .speed = 8, .fixedAim = true};
constexpr ProjectileItem kStraightDart{.id = 4903, .file_name = "arrow", .speed = 8, .linear = true};
constexpr ProjectileItem kTouchingDart{
    .id = 4904, .file_name = "arrow", .speed = 4, .linear = true, .earlyCollision = true};
constexpr ProjectileItem kShapeless{.id = 4905, .speed = 8};
constexpr ProjectileItem kSizedGlob{.id = 4906, .sprite = SpriteKind::PoisonBall, .speed = 8};

/// Towers and monsters shoot at the battle's monsters here, and the battle ticks with every frame.
class ProjectileTest : public BattlefieldTest {
protected:
    // Monsters launch through field.launcher. Pointing it at the real pool makes their shots fly
    // and hit, where the fixture's own launcher just records them.
    ProjectileTest() { field.launcher = &field.projectiles; }

    // Fills in what a case leaves out: the fireball when neither item nor id is given, the tower
    // as shooter and the field's monsters as foes. The shot is taken by value, so a caller can
    // launch variants of one template. Since it returns a reference, a launch that is expected to
    // give null has to call newProjectile() itself.
    Projectile& shoot(ProjectileShot shot) {
        if (!shot.item && shot.projectileID == 0) shot.projectileID = kFireball;
        if (!shot.attacker) shot.attacker = attackerRef(tower);
        if (!shot.enemies) shot.enemies = &field.monsters;
        Projectile* projectile = field.projectiles.newProjectile(shot);
        EXPECT_NE(projectile, nullptr);
        return *projectile;
    }
    // Rounds up to whole frames at 30 a second, so each call may fly a little longer than asked:
    // 250 ms are 7.5 frames and become 8, about 267 ms. Several short calls add up these
    // roundings.
    void fly(double ms) {
        for (int frame = 0; frame < std::ceil(ms * 30 / 1000); ++frame) {
            tick();
            field.performEffects();
        }
    }

    TestTower tower;
};

TEST_F(ProjectileTest, FliesFourLegsInTheTimeOfItsDistanceAlongAnArcAndHitsItsTarget) {
    Dummy& target = foe({320, 0});
    int hits = 0;
    Projectile& dart = shoot({.item = &kDart, .target = target, .damage = 20, .onHit = [&] { ++hits; }});
    EXPECT_TRUE(dart.isAlive);
    // Up is negative y, so the nose points at 360 - atan(35.2 / 80) = 360 - 23.75 degrees.
    EXPECT_NEAR(dart.rotation, 336.25, 0.01) << "heading to the first waypoint, 35.2 px above at 80 px across";
    fly(250);
    EXPECT_LT(dart.y, -40) << "near the middle, 0.14 of the distance above the line";
    fly(200);
    EXPECT_TRUE(dart.isAlive) << "still flying at 450 ms";
    EXPECT_EQ(target.hp, 1000);
    // The three calls make 8 + 6 + 3 = 17 frames. The dart is still in the air after 14, about 467
    // ms, and down after 17, about 567 ms.
    fly(84);
    EXPECT_FALSE(dart.isAlive) << "landed at 500 ms";
    EXPECT_FALSE(dart.isVisible);
    EXPECT_EQ(dart.position(), target.position());
    EXPECT_EQ(target.hp, 980);
    EXPECT_EQ(hits, 1);
    fly(1000);
    EXPECT_EQ(hits, 1);

    struct Case {
        const ProjectileItem* item;
        Vec2 from, to;
        double middleY;
    };
    // The middle of the arc lies 0.14 * 320 = 44.8 pixels above the line. It is measured at about
    // half of the 500 ms flight, hence the tolerance of 2.
    for (const Case& c : {Case{&kDart, {320, 0}, {0, 0}, -44.8}, Case{&kStraightDart, {0, 0}, {320, 0}, 0}}) {
        Projectile& shot = shoot({.from = c.from, .item = c.item, .targetPoint = c.to});
        fly(250);
        EXPECT_NEAR(shot.y, c.middleY, 2) << c.item->id << ": a shot to the left bows upwards too; a linear one not";
        fly(300);
    }
}

TEST_F(ProjectileTest, AMonstersVolleyFliesAndHits) {
    Dummy& guardian = ally({0, 0});
    MonsterParams params{.position = {100, 100}, .item = findMinionByID(10001), .enemies = &field.allies};
    Monster& turret = *Monster::make(field.layers.units, field, params);
    field.monsters.emplace_back(turret);
    turret.addEnemy(guardian);
    // performAction() passes no milliseconds, so the turret has begun to shoot here but its bolt
    // leaves during the following fly().
    for (int tick = 0; tick < 2 * turret.stats.actioncooldown; ++tick) turret.performAction();
    fly(400);
    ASSERT_EQ(field.layers.projectiles.childCount(), 1) << "its bolt is in the air";
    fly(1000);
    EXPECT_LT(guardian.hp, 1000);
}

TEST_F(ProjectileTest, MeetsAMovingTargetWhereItStandsAtTheLastLegUnlessItsAimIsFixed) {
    struct Case {
        const ProjectileItem* item;
        Vec2 landing;
    };
    for (const Case& c : {Case{&kDart, {320, 160}}, Case{&kFixedDart, {320, 0}}}) {
        Dummy& target = foe({320, 0});
        Projectile& dart = shoot({.item = c.item, .target = target, .damage = 20});
        // Each of the four legs takes 125 ms, so the target moves during the second one. The last
        // leg begins at 375 ms, in time for the plain dart to turn to the new place.
        fly(200);
        target.setPosition({320, 160});
        fly(400);
        EXPECT_FALSE(dart.isAlive);
        EXPECT_EQ(dart.position(), c.landing) << c.item->id;
        EXPECT_EQ(target.hp, 980) << c.item->id << ": a single shot hits its target wherever it stands";
    }
}

// A unit exactly on the edge is spared, so the comparison is strict. With units of size 48 the
// edge lies at 50 + 19.2 = 69.2 pixels.
TEST_F(ProjectileTest, ABlastHurtsEveryoneInReachAndShowsItsOwnBurstOrAPuff) {
    // Bomb: 1.25 cells, so 100 px across; a unit is reached when its centre is nearer than 50 + 0.4 of its size.
    const double edge = 100.0 / 2 + 48 * 0.4;
    Dummy& centre = foe({0, 0});
    Dummy& inside = foe({0, edge - 0.01});
    Dummy& onTheEdge = foe({edge, 0});
    Dummy& dead = foe({10, 0});
    dead.isAlive = false;
    Projectile& bomb = shoot({.from = {-320, 0}, .projectileID = kBomb, .targetPoint = Vec2{0, 0}, .damage = 50});
    fly(1400);
    EXPECT_FALSE(bomb.isAlive);
    EXPECT_EQ(centre.hp, 950);
    EXPECT_EQ(inside.hp, 950);
    EXPECT_EQ(onTheEdge.hp, 1000);
    EXPECT_EQ(dead.hp, 1000);
    ASSERT_NE(bomb.sprite(), nullptr);
    EXPECT_EQ(bomb.sprite()->sequence(), "_EXPLOSION");
    fly(250);
    EXPECT_NEAR(bomb.sprite()->xScale, 100.0 / 106 * 1.2, 1e-9) << "grown past the blast";
    EXPECT_EQ(bomb.sprite()->alpha, 0);
    EXPECT_FALSE(bomb.isVisible);

    struct Case {
        int id;
        int puffs;
    };
    for (const Case& c : {Case{kPoisonspit, 1}, Case{kWhirlingAxe, 1}}) {  // puffs made so far
        Projectile& shot = shoot({.from = {-320, 0}, .projectileID = c.id, .targetPoint = Vec2{0, 0}, .damage = 10});
        fly(1400);
        EXPECT_FALSE(shot.isAlive);
        // pooledCount() counts puffs lying idle, so a puff needs time to play out and return
        // before it is counted.
        fly(2100);
        EXPECT_EQ(field.puffs.pooledCount(SpriteKind::Explosion1), c.puffs) << c.id;
    }
    EXPECT_EQ(field.puffs.pooledCount(SpriteKind::Explosion2), 0) << "the bomb burst by its own sequence";
}

TEST_F(ProjectileTest, AStunningShotStunsAndTheShootersStatusRidesAlong) {
    Monster& orc = spawn(kOrc, {.position = {320, 0}});
    Dummy& dummy = foe({320, 80});
    // The orc's hp comes from its row and level and its armour may soften the blow, so the test
    // asks for a loss and not for an exact number.
    const double hp = orc.hp;
    shoot({.projectileID = kStunBolt, .target = orc, .damage = 10});
    shoot({.projectileID = kStunBolt,
           .target = dummy,
           .damage = 10,
           .statusImpairingItem = StatusImpairment{.root = true, .duration = 2}});
    fly(1000);
    EXPECT_TRUE(orc.isStunned());
    EXPECT_LT(orc.hp, hp);
    // The dummy keeps each status it is given: first the bolt's own stun of 1.5, then the root
    // that the shooter added to the shot.
    ASSERT_EQ(dummy.statuses.size(), 2U);
    EXPECT_TRUE(dummy.statuses[0].stun);
    EXPECT_EQ(dummy.statuses[0].duration, 1.5);
    EXPECT_TRUE(dummy.statuses[1].root);
}

TEST_F(ProjectileTest, AnEarlyCollisionEndsAtTheFirstUnitTouched) {
    struct Case {
        ProjectileShot shot;
        double blockerHp;
        double targetHp;
    };
    // The axe bursts where it touches; a single shot that touches someone else still hits its own target.
    for (const Case& c : {Case{{.projectileID = kWhirlingAxe}, 970, 1000}, Case{{.item = &kTouchingDart}, 1000, 970}}) {
        Dummy& blocker = foe({240, 0});
        Dummy& target = foe({480, 0});
        ProjectileShot shot = c.shot;
        shot.target = target;
        shot.damage = 30;
        Projectile& projectile = shoot(shot);
        fly(1000);
        EXPECT_FALSE(projectile.isAlive);
        // The shot stops short of the blocker's centre but within one cell of it, which tells a
        // touch from a landing at the target.
        EXPECT_LT(projectile.x, 240);
        EXPECT_GT(projectile.x, 160);
        EXPECT_EQ(blocker.hp, c.blockerHp);
        EXPECT_EQ(target.hp, c.targetHp);
        EXPECT_TRUE(field.collisionProjectiles.empty());
        // Lets a burst play out, then takes both units away so that the next case finds just its
        // own pair on the same spots.
        fly(2000);
        blocker.remove();
        target.remove();
    }
}

TEST_F(ProjectileTest, AShotOfAShooterWhoIsGoneOrAtATargetWhoDiedIsHarmless) {
    Dummy& target = foe({320, 0});
    int hits = 0;
    // A template for the three shooters below. onHit counts the reports, while the target's hp and
    // statuses show whether a shot did harm.
    const ProjectileShot stun{.projectileID = kStunBolt, .target = target, .damage = 40, .onHit = [&] { ++hits; }};

    auto gone = std::make_unique<TestTower>();
    ProjectileShot ofTheGone = stun;
    ofTheGone.attacker = attackerRef(*gone);
    // The shot has to leave before its tower is destroyed: shoot() would replace an attacker that
    // is already gone with the fixture's tower. The sold tower and the dead orc likewise lose
    // their standing while their shots are in the air.
    shoot(ofTheGone);
    gone.reset();
    TestTower sold;
    ProjectileShot ofTheSold = stun;
    ofTheSold.attacker = attackerRef(sold);
    shoot(ofTheSold);
    sold.sold = true;
    Monster& orc = spawn(kOrc, {.position = {0, 80}});
    ProjectileShot ofTheDead = stun;
    ofTheDead.attacker = attackerRef(orc);
    shoot(ofTheDead);
    orc.takeDamage({.damage = orc.hp * 2});
    fly(1000);
    EXPECT_EQ(target.hp, 1000);
    EXPECT_TRUE(target.statuses.empty());
    // The sold tower and the dead orc still exist, which makes two reports; the destroyed tower
    // makes none.
    EXPECT_EQ(hits, 2) << "only a shooter that still exists hears of the hit";

    target.isAlive = false;
    Dummy& near = foe({330, 0});
    Projectile& single = shoot({.projectileID = kStunBolt, .target = target, .damage = 40, .onHit = [&] { ++hits; }});
    Projectile& blast = shoot({.projectileID = kFireball, .target = target, .damage = 40});
    fly(1500);
    EXPECT_FALSE(single.isAlive);
    EXPECT_EQ(single.position(), target.position()) << "lands where the target stood";
    // A single shot at a dead target still reports its landing, the third report, though it hurts
    // neither the target nor the unit 10 pixels beside it.
    EXPECT_EQ(hits, 3);
    EXPECT_EQ(target.hp, 1000);
    EXPECT_FALSE(blast.isAlive);
    EXPECT_EQ(near.hp, 960) << "a blast still hurts those beside a dead target";
}

TEST_F(ProjectileTest, ADeflectionHandsTheShotOverAndADestructionShowsAllButHurtsNobody) {
    Dummy& target = foe({320, 0});
    int hits = 0;
    Projectile& rock = shoot({.size = 12,
                              .projectileID = 4006,
                              .target = target,
                              .damage = 25,
                              .onHit = [&] { ++hits; },
                              .fillColor = Color{1, 0.5, 0.5}});
    fly(100);
    // The impact reason decides what cleanup() does. A deflection ends the flight without a burst
    // and returns the shot with its size and tint, ready to be launched again.
    const std::optional<ProjectileShot> handed = rock.cleanup(ImpactReason::Deflected);
    ASSERT_TRUE(handed);
    EXPECT_EQ(handed->projectileID, 4006);
    EXPECT_EQ(handed->size, 12);
    EXPECT_EQ(handed->fillColor, (Color{1, 0.5, 0.5}));
    EXPECT_FALSE(rock.isAlive);
    EXPECT_FALSE(rock.isVisible) << "no burst";
    EXPECT_FALSE(rock.cleanup(ImpactReason::Landed)) << "an ended shot has no second impact";

    Projectile& fiery =
        shoot({.projectileID = kFieryFireball, .target = target, .damage = 40, .onHit = [&] { ++hits; }});
    fly(100);
    // Time must pass after the call, since the puff is counted only once it has played out and
    // gone back to its pool.
    fiery.cleanup(ImpactReason::Destroyed);
    fly(2500);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(field.groundEffects.size(), 1U) << "it leaves its ground";
    EXPECT_EQ(field.puffs.pooledCount(SpriteKind::Explosion1), 1);
    EXPECT_EQ(target.hp, 1000) << "neither shot hurt anyone";
}

TEST_F(ProjectileTest, AShotWithoutAimEndsAtOnceAndOneAtItsOwnStartLandsAtOnce) {
    Dummy& target = foe({0, 0});
    int hits = 0;
    // Neither a target nor a target point is given, so the projectile is over before
    // newProjectile() returns and reports no hit.
    Projectile& aimless = shoot({.item = &kDart, .damage = 20, .onHit = [&] { ++hits; }});
    EXPECT_FALSE(aimless.isAlive);
    // A shot starts at {0, 0} unless told otherwise, so this one has no distance to fly and its
    // blast hurts the target during the launch itself.
    Projectile& instant = shoot({.projectileID = kFireball, .targetPoint = Vec2{0, 0}, .damage = 20});
    EXPECT_FALSE(instant.isAlive);
    EXPECT_EQ(target.hp, 980);
    EXPECT_EQ(hits, 0);
    EXPECT_EQ(field.projectiles.newProjectile({.projectileID = 4999}), nullptr) << "an unknown record";
}

TEST_F(ProjectileTest, APooledProjectileComesBackLastInFirstOutAndLooksNew) {
    // Red flies 80 pixels and blue 160, so red is pooled first and blue lies on top of it.
    Projectile& red = shoot({.from = {0, 0}, .targetPoint = Vec2{80, 0}, .fillColor = Color{1, 0, 0}});
    Projectile& blue = shoot({.from = {0, 0}, .targetPoint = Vec2{160, 0}, .fillColor = Color{0, 0, 1}});
    EXPECT_EQ(red.look().fillColor, (Color{1, 0, 0}));
    fly(1200);
    EXPECT_EQ(field.projectiles.pooledCount(kFireball), 2);
    Projectile& again = shoot({.targetPoint = Vec2{80, 0}});
    EXPECT_EQ(&again, &blue) << "the one destroyed last comes first";
    EXPECT_EQ(again.look().fillColor, kWhite) << "without the last launch's tint";
    EXPECT_TRUE(again.isVisible);
    EXPECT_TRUE(again.isAlive);
    EXPECT_EQ(&shoot({.targetPoint = Vec2{80, 0}}), &red);

    // A burst grows and fades its sprite, and a twice-sized maker doubles what it is asked for.
    Projectile& bomb = shoot({.projectileID = kBomb, .targetPoint = Vec2{80, 0}});
    const double bombScale = bomb.look().xScale;
    // The scale is worked out from the size of each launch: 20 * 2 / 32 = 1.25 here and 40 * 2 /
    // 32 = 2.5 on reuse. Scaling the old value once more would give a wrong size.
    Projectile& small = shoot({.size = 20, .item = &kSizedGlob, .targetPoint = Vec2{80, 0}});
    EXPECT_DOUBLE_EQ(small.look().xScale, 20.0 * 2 / 32);
    fly(1200);
    ASSERT_EQ(std::ranges::count(field.deflectableList, static_cast<Deflectable*>(&bomb), &Ref<Deflectable>::get), 1)
        << "a pooled deflectable stays listed";
    EXPECT_FALSE(bomb.isAlive) << "which keeps monsters from deflecting it";
    // The burst left this sprite grown, transparent and in its last sequence, so a relaunch has to
    // reset scale, alpha and sequence alike.
    EXPECT_EQ(&shoot({.projectileID = kBomb, .targetPoint = Vec2{80, 0}}), &bomb);
    EXPECT_EQ(bomb.look().xScale, bombScale);
    EXPECT_EQ(bomb.look().alpha, 1);
    EXPECT_EQ(bomb.sprite()->sequence(), "_INFLIGHT");
    EXPECT_EQ(&shoot({.size = 40, .item = &kSizedGlob, .targetPoint = Vec2{80, 0}}), &small);
    EXPECT_DOUBLE_EQ(small.look().xScale, 40.0 * 2 / 32);
    EXPECT_EQ(std::ranges::count(field.deflectableList, static_cast<Deflectable*>(&bomb), &Ref<Deflectable>::get), 1)
        << "listed once";

    fly(1200);
    field.cleanup();
    EXPECT_EQ(field.projectiles.pooledCount(kBomb), 0);
    // The Ref is bound after cleanup(), so a pooled projectile has to live on until the next
    // frame, which then frees it.
    const Ref<Projectile> removed = bomb;
    tick();
    EXPECT_FALSE(removed);
}

TEST_F(ProjectileTest, ALookIsMadeFromItsRecordsSpritePictureOrASquare) {
    const Projectile& arrow = shoot({.projectileID = 4001, .targetPoint = Vec2{80, 0}});
    ASSERT_EQ(arrow.look().kind(), DisplayKind::Image);
    EXPECT_DOUBLE_EQ(arrow.look().height(), kBlock * 0.08);
    EXPECT_DOUBLE_EQ(arrow.look().width(), 4 * kBlock * 0.08);

    const Projectile& square = shoot({.size = 30, .item = &kShapeless, .targetPoint = Vec2{80, 0}});
    ASSERT_EQ(square.look().kind(), DisplayKind::Rect);
    const auto& rect = static_cast<const Rect&>(square.look());
    // The 30 asked for has no effect on a record without sprite or picture: the square is 5 by 5.
    EXPECT_EQ(rect.size(), (Size{5, 5}));
    EXPECT_EQ(rect.fillColor, Color::grey(0.5));
    EXPECT_EQ(rect.strokeColor, (Color{1, 0, 0}));
}

TEST_F(ProjectileTest, ItsSoundsAreHeardOnlyOnScreen) {
    // The first shot stays on screen, the second stays off it, and the bomb starts on screen but
    // bursts at x = 1000. Each sound is judged by where it arises, not by where the shot began.
    host.screen = Bounds{0, 0, 640, 480};
    shoot({.from = {100, 100}, .projectileID = kFireball, .targetPoint = Vec2{300, 100}});
    shoot({.from = {800, 100}, .projectileID = kFireball, .targetPoint = Vec2{1000, 100}});
    shoot({.from = {100, 300}, .projectileID = kBomb, .targetPoint = Vec2{1000, 300}});
    fly(5000);
    const std::vector<std::string>& played = outside.audio.played;
    EXPECT_EQ(std::ranges::count(played, "sounds/spell_fireball_1.wav"), 1) << "the launch on screen";
    EXPECT_EQ(std::ranges::count(played, "sounds/impact_fireball_1.wav"), 1) << "the blast on screen";
    EXPECT_EQ(std::ranges::count(played, "sounds/impact_bomb_1.wav"), 0) << "a blast off screen";
}

TEST_F(ProjectileTest, TheBattlesPauseHoldsEveryFlight) {
    Projectile& fireball = shoot({.targetPoint = Vec2{320, 0}});
    fly(100);
    field.pauseEffects();
    const Vec2 held = fireball.position();
    // 3000 ms are twice what the rest of the flight is given after the pause, so a shot that was
    // not held would have landed here.
    fly(3000);
    EXPECT_EQ(fireball.position(), held);
    EXPECT_FALSE(fireball.sprite()->isPlaying());
    EXPECT_TRUE(fireball.isAlive);
    field.resumeEffects();
    EXPECT_TRUE(fireball.sprite()->isPlaying());
    fly(1500);
    EXPECT_FALSE(fireball.isAlive);
}

TEST_F(ProjectileTest, TheSameSeedGivesTheSameBattle) {
    // A low shooter misses strong monsters now and then, so the outcome hangs on the draws.
    const Ref<Attacker> archer = attackerRef(ally({-200, 0}));
    std::vector<Dummy*> targets;
    for (int k = 0; k < 6; ++k) {
        targets.push_back(&foe({40.0 * k, 0}));
        targets.back()->level = 40;
    }
    // Plays the same 12 volleys from a given seed and returns the hp left. Each battle must start
    // alike, so the hp is refilled, to a level high enough that nobody dies and drops out.
    const auto battle = [&](std::uint64_t seed) {
        state.random.seed(seed);
        for (Dummy* target : targets) target->hp = 10'000;
        for (int volley = 0; volley < 12; ++volley) {
            shoot({.from = {-200, 0},
                   .projectileID = kFireball,
                   .targetPoint = Vec2{100, 0},
                   .attacker = archer,
                   .damage = 50});
            shoot({.from = {-200, 0},
                   .projectileID = 4001,
                   .target = *targets[volley % 6],
                   .attacker = archer,
                   .damage = 50});
            fly(200);
        }
        // Shots still in the air would miss this battle's count and hurt the targets in the next
        // one, so all have to land first.
        fly(2000);
        std::vector<double> hps;
        hps.reserve(targets.size());
        for (Dummy* target : targets) hps.push_back(target->hp);
        return hps;
    };
    const std::vector<double> first = battle(7);
    EXPECT_EQ(battle(7), first);
    EXPECT_NE(battle(8), first);
}

}  // namespace
}  // namespace drunvald
