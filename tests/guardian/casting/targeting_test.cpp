/*
 * Follows an ability from the press to its release: the first useAbility() places it on the
 * cursor, and a point, a tap, the quick cast or a second autocast call lets it go. Cost is checked
 * at both steps but paid only at the release, which also starts the cooldown; the effect comes
 * after a pose, hence the waits before the shots are read. The autocast tests drive the same path
 * from autocastStep(), one call for each tick. State is read from the fake caster, buttons and
 * scene and from the recording launcher.
 */
#include "tests/guardian/casting/casting_fixture.h"

namespace drunvald {
namespace {

using TargetingTest = CastingTest;

TEST_F(TargetingTest, ASecondPressWithoutAPointTakesTheAbilityBackForFree) {
    Ability& bolt = give("Fireball");
    EXPECT_TRUE(casting->useAbility(bolt));
    EXPECT_EQ(casting->itemOnCursor(), &bolt);
    EXPECT_EQ(caster.rangeCircle, 3.5 * kBlock);
    EXPECT_EQ(buttons.selection, &bolt);

    // Pressing again without a point is a cancel, not a cast: it succeeds, yet it takes no mana
    // and starts no cooldown.
    EXPECT_TRUE(casting->useAbility(bolt));
    EXPECT_EQ(casting->itemOnCursor(), nullptr);
    EXPECT_EQ(caster.rangeCircle, std::nullopt);
    EXPECT_EQ(buttons.selection, nullptr);
    EXPECT_EQ(caster.manaPoints, 100);
    EXPECT_TRUE(buttons.cooldowns.empty());
}

TEST_F(TargetingTest, ATapBeyondTheRangeCastsOnTheCircleTowardsIt) {
    field.launcher = &launcher;
    Ability& bolt = give("Arcane Bolt");
    casting->useAbility(bolt);
    EXPECT_TRUE(casting->castAtCursor(kHome + Vec2{1000, 0}));
    wait(400);

    ASSERT_EQ(launcher.shots.size(), 1u);
    // A point out of range is not refused but pulled in along its direction to the circle, here
    // from 1000 to 3.5 blocks.
    EXPECT_EQ(*launcher.shots[0].targetPoint, (kHome + Vec2{3.5 * kBlock, 0}));
    EXPECT_EQ(caster.manaPoints, 80);
    ASSERT_EQ(buttons.cooldowns.size(), 1u);
    EXPECT_EQ(buttons.cooldowns[0].second, 10'000);
    EXPECT_EQ(caster.currentAction, GuardianAction::Idle);
    EXPECT_EQ(casting->itemOnCursor(), nullptr);
}

TEST_F(TargetingTest, TheRowsCostDecidesTheFirstStepAndTheMultipliedCostTheCast) {
    Ability& bolt = give("Frost Bolt");
    caster.manaPoints = 15;
    EXPECT_FALSE(casting->useAbility(bolt));
    EXPECT_EQ(casting->itemOnCursor(), nullptr);
    EXPECT_EQ(caster.texts, std::vector<std::string>{"Not enough Mana!"});

    // 21 mana covers the plain cost, so the ability reaches the cursor; at the release the cost is
    // multiplied by 1.25 and is too high. The failed release clears the cursor but keeps the mana.
    caster.manaPoints = 21;
    caster.guardianStats.manaMultiplier = 1.25;
    EXPECT_TRUE(casting->useAbility(bolt));
    EXPECT_FALSE(casting->useAbility(bolt, kHome + Vec2{100, 0}));
    EXPECT_EQ(caster.manaPoints, 21);
    EXPECT_EQ(casting->itemOnCursor(), nullptr);
    EXPECT_TRUE(buttons.cooldowns.empty());
}

TEST_F(TargetingTest, QuickCastReleasesAtTheMousePointerClampedToTheRange) {
    field.launcher = &launcher;
    scene.quick = QuickCast::AtMouse;
    scene.mouse = kHome + Vec2{0, 600};
    Ability& bolt = give("Fireball");
    // In this mode one press does both steps, with the mouse position as the point, so nothing
    // stays on the cursor.
    EXPECT_TRUE(casting->useAbility(bolt));
    EXPECT_EQ(casting->itemOnCursor(), nullptr);
    wait(400);
    ASSERT_EQ(launcher.shots.size(), 1u);
    EXPECT_EQ(*launcher.shots[0].targetPoint, (kHome + Vec2{0, 3.5 * kBlock}));
}

TEST_F(TargetingTest, RefusedWhilePausedDeadOrCoolingDown) {
    Ability& nova = give("Icenova");
    scene.paused = true;
    EXPECT_FALSE(casting->useAbility(nova));
    scene.paused = false;
    buttons.enabled.clear();
    EXPECT_FALSE(casting->useAbility(nova));
    // Each refusal is tested with the other causes removed; without this the dead guardian would
    // be refused for the disabled button.
    buttons.enable(nova);
    hero.hp = 0;
    EXPECT_FALSE(casting->useAbility(nova));
    EXPECT_EQ(caster.manaPoints, 100);
}

TEST_F(TargetingTest, ChargeCostsNothingAndDoesNothing) {
    Ability& charge = give("Charge");
    EXPECT_TRUE(casting->useAbility(charge, kHome + Vec2{50, 0}));
    EXPECT_TRUE(buttons.cooldowns.empty());
    EXPECT_EQ(casting->itemOnCursor(), nullptr);
}

// The cast pose holds the figure where it stands, then turns it to the target and plays the throw or the cast once.
TEST_F(TargetingTest, TheCastPoseHoldsTheFigureThenTurnsItAndPlaysThePose) {
    struct Case {
        std::string_view ability;
        Vec2 point;
        int facing;
        std::string_view pose;
    };
    for (const Case& c : {Case{"Bombshower", kHome + Vec2{-100, 0}, -1, "_THROW"},
                          Case{"Fireball", kHome + Vec2{100, 0}, 1, "_ATTACK"}}) {
        SCOPED_TRACE(c.ability);
        caster.figureLog.clear();
        // No time passes between the cases, so the first cast leaves the action at Move; it is
        // reset for the second.
        caster.currentAction = GuardianAction::Idle;
        Ability& ability = give(c.ability);
        casting->useAbility(ability);
        // Read after the first step, so the one cancelled move counted below belongs to the
        // release.
        const int cancelled = caster.cancelledMoves;
        ASSERT_TRUE(casting->useAbility(ability, c.point));
        EXPECT_EQ(caster.figureLog, (std::vector<std::string>{"pause", std::string(c.pose)}));
        EXPECT_EQ(caster.facing, c.facing);
        EXPECT_EQ(caster.currentAction, GuardianAction::Move);
        EXPECT_EQ(caster.cancelledMoves, cancelled + 1);
    }
}

// The battle pauses the casts in flight, and a pause on top of a pause (the menu over a camera tour) must keep them.
TEST_F(TargetingTest, ACastInProgressSurvivesAPauseAndASecondPause) {
    field.launcher = &launcher;
    Ability& bolt = give("Fireball");
    casting->useAbility(bolt);
    casting->useAbility(bolt, kHome + Vec2{100, 0});
    EXPECT_EQ(caster.currentAction, GuardianAction::Move);
    wait(100);
    casting->pause();
    // A second pause that stored the already paused state as the one to return to could leave the
    // cast stuck or drop it. The pending effect and the single shot after resume() rule out both.
    casting->pause();
    // Far longer than the 400 ms in which a cast normally finishes, so a clock still running would
    // show up as a shot.
    wait(2000);
    EXPECT_TRUE(launcher.shots.empty());
    EXPECT_EQ(casting->pendingEffects(), 1);

    casting->resume();
    wait(400);
    EXPECT_EQ(launcher.shots.size(), 1u);
    EXPECT_EQ(caster.currentAction, GuardianAction::Idle);
    EXPECT_EQ(caster.manaPoints, 80);
}

// The guardian's tick offers the nearest monster in reach once a tick.
TEST_F(TargetingTest, AnAutocastWaitsOnTheCursorWithoutMarksAndCastsOnTheNextTick) {
    field.launcher = &launcher;
    Ability& bolt = give("Fireball");
    const Vec2 monster = kHome + Vec2{-120, 0};

    EXPECT_TRUE(casting->useAbility(bolt, monster, true));
    // The first automatic call only parks the ability, without the selection and range circle that
    // a player's press shows; the second call casts it.
    EXPECT_EQ(casting->itemOnCursor(), &bolt);
    EXPECT_EQ(buttons.selection, nullptr);
    EXPECT_EQ(caster.rangeCircle, std::nullopt);
    EXPECT_TRUE(casting->useAbility(bolt, monster, true));
    wait(400);
    ASSERT_EQ(launcher.shots.size(), 1u);
    EXPECT_EQ(*launcher.shots[0].targetPoint, monster);
    EXPECT_EQ(caster.manaPoints, 80);
    EXPECT_EQ(caster.facing, -1);
    EXPECT_FALSE(casting->useAbility(bolt, monster, true));  // cooling down
}

TEST_F(TargetingTest, TheScanOffersTheNearestMonsterInReachAndPausesFiveSecondsAfterARefusal) {
    field.launcher = &launcher;
    Ability& bolt = give("Fireball");
    bolt.autocastActivated = true;
    caster.hasAutocast = true;
    orcAt(kHome + Vec2{250, 0});
    // Added after an orc that stands farther away, so taking the first monster of the list instead
    // of the nearest would fail.
    const Monster& near = orcAt(kHome + Vec2{-120, 0});
    orcAt(kHome + Vec2{600, 0});  // out of reach

    // One step parks the bolt and the next releases it, so the two make a single cast.
    casting->autocastStep();
    casting->autocastStep();
    wait(400);
    ASSERT_EQ(launcher.shots.size(), 1u);
    EXPECT_EQ(*launcher.shots[0].targetPoint, near.position());

    buttons.enable(bolt);
    caster.manaPoints = 5;
    casting->autocastStep();
    EXPECT_EQ(caster.texts.size(), 1u);
    // Counting from 0 to 100 makes 101 silent steps after the refusal; only the step after the
    // loop scans again and brings the second text.
    for (int tick = 0; tick <= 100; ++tick) casting->autocastStep();  // 5000 ms at 50 ms a tick
    EXPECT_EQ(caster.texts.size(), 1u);
    casting->autocastStep();
    EXPECT_EQ(caster.texts.size(), 2u);
}

TEST_F(TargetingTest, ARefusedAutocastLeavesTheNextAbilityItsTurnInTheSameTick) {
    field.launcher = &launcher;
    Ability& costly = give("Frost Bolt");
    Ability& bolt = give("Fireball");
    // The costly ability comes first in the list, so its refusal happens before the scan gets to
    // the Fireball.
    costly.mana = 500;
    for (Ability* ability : {&costly, &bolt}) ability->autocastActivated = true;
    caster.hasAutocast = true;
    const Monster& orc = orcAt(kHome + Vec2{-120, 0});

    casting->autocastStep();
    EXPECT_EQ(caster.texts, std::vector<std::string>{"Not enough Mana!"});
    EXPECT_EQ(casting->itemOnCursor(), &bolt) << "the refusal ended the scan";
    for (int tick = 0; tick <= 100; ++tick) casting->autocastStep();  // the pause after the refusal
    // The pause after a refusal also holds back an ability that is already parked: the Fireball
    // waits through all 101 steps and leaves with the next one.
    EXPECT_TRUE(launcher.shots.empty());
    casting->autocastStep();
    wait(400);
    ASSERT_EQ(launcher.shots.size(), 1u);
    EXPECT_EQ(*launcher.shots[0].targetPoint, orc.position());
}

TEST_F(TargetingTest, AnAutocastKeepsThePlayersWaitingAbilityOnTheCursor) {
    field.launcher = &launcher;
    Ability& teleport = give("Teleport");
    Ability& bolt = give("Fireball");
    const Monster& orc = orcAt(kHome + Vec2{100, 0});

    casting->useAbility(teleport);
    // With the cursor taken by the player, the autocast has nowhere to park, so a single call
    // casts at once and leaves the Teleport and its selection as they were.
    casting->useAbility(bolt, orc.position(), true);
    EXPECT_EQ(casting->itemOnCursor(), &teleport);
    EXPECT_EQ(buttons.selection, &teleport);
    wait(400);
    ASSERT_EQ(launcher.shots.size(), 1u);
    EXPECT_EQ(*launcher.shots[0].targetPoint, orc.position());
}

}  // namespace
}  // namespace drunvald
