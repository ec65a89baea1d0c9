/*
 * Drives ground effects tick by tick and reads their work off the hit points and auras of the
 * units standing on them. Most tests lay an effect straight into the battle and step it by hand;
 * the last one lets projectiles land and leave their ground behind. Battle ticks and stage time
 * are separate here: performEffects and performAction advance an effect's cooldown and duration,
 * while wait moves flights, animations and delayed removal.
 */
#include "tests/combat/world/battlefield_fixture.h"

namespace drunvald {
namespace {

constexpr int kFrostField = 3502;
constexpr int kRingOfFire = 3503;
constexpr int kOrc = 2041;

// A shot row of the test's own, so the expected numbers can be read off it: 0.6 cells of 80 pixels
// make an area of 48, and 5 seconds make 100 ticks.
constexpr ProjectileItem kFrostBolt{.id = 4950,
                                    .sprite = SpriteKind::Frostbolt,
                                    .sizeMultiplier = 0.3,
                                    .speed = 8,
                                    .area = 0.6,
                                    .damageType = DamageType::Spell,
                                    .damageElement = DamageElement::Frost,
                                    .duration = 5,
                                    .groundEffectID = kFrostField,
                                    .Slow = 0.7};

/// The battle ticks at 50 ms, so a second is 20 ticks.
class GroundEffectTest : public BattlefieldTest {
protected:
    // Fills in only what the caller left out: the layer, the ring of fire as the row, and the
    // living tower as the shooter. newGroundEffect does not enter the effect in the battle's list,
    // so that is done here.
    GroundEffect& lay(GroundEffectParams params) {
        if (!params.g) params.g = &field.layers.groundEffects;
        if (!params.item) params.item = findGroundEffectByID(kRingOfFire);
        if (!params.attacker) params.attacker = attackerRef(tower);
        GroundEffect& effect = newGroundEffect(field, params);
        field.groundEffects.emplace_back(effect);
        return effect;
    }
    /// The ticks at which the unit lost hit points.
    std::vector<int> hitTicks(Dummy& unit, int ticks) {
        // Ticks count from 1, so a hit in the twentieth call is noted as 20. Each call advances
        // all the battle's listed effects, so an effect left over from before would show in the
        // result.
        std::vector<int> hits;
        for (int tick = 1; tick <= ticks; ++tick) {
            const double hp = unit.hp;
            field.performEffects();
            if (unit.hp < hp) hits.push_back(tick);
        }
        return hits;
    }

    TestTower tower;
};

TEST_F(GroundEffectTest, ARingActsEveryTickdelayOnThoseInItsRingAndEndsWithoutAFinalAction) {
    // Four cells across with half left out: a small unit at the centre is spared, one 1.5 cells out is hit.
    constexpr ProjectileItem kWide{.id = 4951, .area = 4};
    Dummy& inRing = foe({120, 0});
    Dummy& atCentre = foe({0, 0});
    // Smaller than a dummy's usual 48, so that the unit at the centre does not reach out into the
    // ring.
    inRing.diameter = atCentre.diameter = 20;
    GroundEffect& ring =
        lay({.parentItem = &kWide, .damage = 10, .durationOverwrite = 5, .enemyList = &field.monsters});
    // In pixels: 4 cells of 80. The two below are in ticks: 1 second between actions is 20, and 5
    // seconds of life are 100.
    EXPECT_EQ(ring.area, 320);
    EXPECT_EQ(ring.actioncooldown, 20);
    EXPECT_EQ(ring.remainingDuration, 100);
    // The fifth action would fall on tick 100, when the effect ends instead, so four hits of 10
    // take 1000 down to 960. Running to 120 shows that nothing follows.
    EXPECT_EQ(hitTicks(inRing, 120), (std::vector<int>{20, 40, 60, 80}));
    EXPECT_EQ(inRing.hp, 960);
    EXPECT_EQ(atCentre.hp, 1000);
    EXPECT_FALSE(ring.isAlive);
}

TEST_F(GroundEffectTest, AFrostBoltsGroundTakesItsParentsSizeLifetimeAndSlow) {
    // A copy of the row that keeps its own size of one cell, although the shot has a size to hand
    // down.
    GroundEffectItem ownSize = *findGroundEffectByID(kFrostField);
    ownSize.ignoreParentSize = true;
    struct Case {
        const GroundEffectItem* item;
        std::optional<double> durationOverwrite;
        double area;
        double ticks;
    };
    // The first case takes both values from the shot. The second takes its own 80 pixels, and its
    // 8 seconds replace the shot's 5, giving 160 ticks.
    for (const Case& c : {Case{findGroundEffectByID(kFrostField), {}, 48, 100}, Case{&ownSize, 8, 80, 160}}) {
        Dummy& unit = foe({10, 0});
        GroundEffect& frost = lay({.item = c.item,
                                   .parentItem = &kFrostBolt,
                                   .damage = 100,
                                   .durationOverwrite = c.durationOverwrite,
                                   .enemyList = &field.monsters});
        EXPECT_EQ(frost.area, c.area);
        EXPECT_EQ(frost.remainingDuration, c.ticks);
        EXPECT_EQ(hitTicks(unit, 10), (std::vector<int>{10}));
        EXPECT_EQ(unit.hp, 995) << "a twentieth of the damage, every half second";
        ASSERT_EQ(unit.auras.size(), 1U);
        EXPECT_EQ(unit.auras[0].name, AuraEffectName::Slow);
        EXPECT_EQ(unit.auras[0].value, 0.7);
        EXPECT_EQ(unit.auras[0].seconds, 1) << "two tickdelays";
        // Ended before the next case, whose unit stands on the same spot. Left alive, this frost
        // would act again on its tick 20, the next one's tick 10, and that unit would lose 10
        // instead of 5.
        frost.destroy();
        unit.remove();
    }
}

TEST_F(GroundEffectTest, WithoutAShooterDamageSizeOrListItHurtsLessOrNothing) {
    GroundEffectItem pictureOnly = *findGroundEffectByID(kFrostField);
    pictureOnly.size.reset();
    // Held by pointer so that it can be destroyed before the effects act.
    auto gone = std::make_unique<TestTower>();
    struct Case {
        std::string_view what;
        GroundEffectParams params;
        double hp;
        std::size_t slows;
    };
    // The last two columns are the hit points left and the number of slows received. Without a
    // shooter or damage the slow still lands; without a size or a list nothing does.
    const Case cases[] = {
        {"shooter gone", {.damage = 100, .attacker = attackerRef(*gone), .enemyList = &field.monsters}, 1000, 1},
        {"no damage", {.damage = 0, .enemyList = &field.monsters}, 1000, 1},
        {"no size", {.item = &pictureOnly, .damage = 100, .enemyList = &field.monsters}, 1000, 0},
        {"no list", {.damage = 100}, 1000, 0},
        {"all there", {.damage = 100, .enemyList = &field.monsters}, 995, 1},
    };
    // Only after the cases are built, so that the first one holds a reference to a shooter that
    // has since gone.
    gone.reset();
    for (const Case& c : cases) {
        Dummy& unit = foe({0, 0});
        GroundEffectParams params = c.params;
        if (!params.item) params.item = findGroundEffectByID(kFrostField);
        // The case is told apart by its text, which must stay the same here and in the table.
        if (c.what != "shooter gone") params.attacker = attackerRef(tower);
        GroundEffect& effect = newGroundEffect(field, params);
        // Ten ticks are one action of the frost field. The effect is stepped directly because it
        // was never entered in the battle's list.
        for (int tick = 0; tick < 10; ++tick) effect.performAction();
        EXPECT_EQ(unit.hp, c.hp) << c.what;
        EXPECT_EQ(unit.auras.size(), c.slows) << c.what;
        EXPECT_TRUE(effect.isAlive) << c.what;
        effect.remove();
        unit.remove();
        // The removed unit leaves an empty reference behind, which is dropped so that the next
        // case starts with its own unit alone.
        std::erase_if(field.monsters, [](const Ref<BattleUnit>& entry) { return !entry; });
    }
}

TEST_F(GroundEffectTest, AnEndedEffectIsHiddenAtOnceAndLeavesTheBattleHalfASecondLater) {
    GroundEffect& ring = lay({.damage = 10, .enemyList = &field.monsters});
    ASSERT_NE(ring.sprite(), nullptr);
    field.pauseEffects();
    EXPECT_FALSE(ring.sprite()->isPlaying());
    field.resumeEffects();
    EXPECT_TRUE(ring.sprite()->isPlaying());
    ring.destroy();
    EXPECT_FALSE(ring.isVisible);
    EXPECT_EQ(field.groundEffects.size(), 1U);
    // Taken before the wait because the effect is destroyed during it: this reference turns empty,
    // while the plain one above would dangle.
    const Ref<GroundEffect> ended = ring;
    // Rounds up to 17 frames, about 567 ms, just past the half second.
    wait(550);
    EXPECT_TRUE(field.groundEffects.empty());
    EXPECT_FALSE(ended);
}

TEST_F(GroundEffectTest, AShotLeavesItsGroundWhereItLandsWhichHurtsAndSlows) {
    field.launcher = &field.projectiles;
    Monster& orc = spawn(kOrc, {.position = {320, 0}});
    // Enough to outlive every shot, so that it can be the target to the end.
    orc.hp = orc.maxHp = 100'000;
    Dummy& beside = foe({330, 0});
    const auto shoot = [&](ProjectileShot shot) {
        shot.attacker = attackerRef(tower);
        shot.enemies = &field.monsters;
        field.projectiles.newProjectile(shot);
        // Moves the shot but runs no battle tick, so fresh ground still has its full duration when
        // it is checked.
        wait(2000);
    };
    shoot({.projectileID = 4005, .targetPoint = Vec2{320, 0}, .damage = 40});
    ASSERT_EQ(field.groundEffects.size(), 1U);
    GroundEffect& fire = *field.groundEffects[0];
    EXPECT_EQ(fire.id, kRingOfFire);
    EXPECT_EQ(fire.parent(), &field.layers.groundEffects);
    EXPECT_EQ(fire.position(), (Vec2{320, 0}));
    // 1.4 cells, which is 112 pixels.
    EXPECT_DOUBLE_EQ(fire.area, 1.4 * kBlock);
    EXPECT_EQ(fire.damage, 10) << "a quarter of the shot's damage";
    EXPECT_EQ(fire.remainingDuration, 100) << "the shot's five seconds";

    shoot({.item = &kFrostBolt, .target = orc, .damage = 100});
    ASSERT_EQ(field.groundEffects.size(), 2U);
    // Read after the bolt has landed, so that only the ground's harm counts.
    const double hp = beside.hp;
    // Enough for the frost's first action but not for the ring of fire, which needs 20 ticks.
    for (int tick = 0; tick < 10; ++tick) field.performEffects();
    EXPECT_EQ(orc.auras().valueOf(AuraEffectName::Slow), 0.7);
    EXPECT_LT(beside.hp, hp);

    ProjectileItem lost = kFrostBolt;
    // An id that has no row. The two earlier grounds are still alive, so the count stays at 2.
    lost.groundEffectID = 3999;
    shoot({.item = &lost, .target = orc, .damage = 100});
    EXPECT_EQ(field.groundEffects.size(), 2U) << "no row, no ground";
}

}  // namespace
}  // namespace drunvald
