#include <cmath>

#include "tests/combat/world/battlefield_fixture.h"

namespace drunvald {
namespace {

constexpr int kOrc = 2041;
/// The orc's milliseconds per cell at level 10.
constexpr double kOrcPace = 2500;

using MonsterMovementTest = BattlefieldTest;

// The walk-up to a foe shares the gap out in the proportions of the offset and takes the gap's time, whichever way
// the foe stands: a diagonal approach is no quicker than a straight one.
TEST_F(MonsterMovementTest, TheWalkUpToAFoeTakesTheTimeOfTheGapInEveryDirection) {
    const Vec2 start{400, 400};
    for (const Vec2 offset : {Vec2{300, 0}, Vec2{0, -300}, Vec2{-212, 212}, Vec2{150, 260}}) {
        SCOPED_TRACE(testing::Message() << offset.x << "," << offset.y);
        Monster& orc = spawn(kOrc, {.position = start, .spawn = {.difficulty = 10}});
        ASSERT_EQ(orc.stats.speed, kOrcPace);
        Dummy& foe = ally(start + offset);
        const double gap = std::hypot(offset.x, offset.y) - (orc.size + foe.diameter) / 2;
        const double sum = std::abs(offset.x) + std::abs(offset.y);
        const Vec2 end = start + offset * (gap / sum);
        const double time = gap * kOrcPace / kBlock;

        orc.addEnemy(foe);
        EXPECT_EQ(orc.look()->sequence(), "_WALK");
        wait(0.9 * time);
        EXPECT_GT(distance(orc.position(), end), 1) << "arrived early";
        wait(0.1 * time + 100);
        EXPECT_LT(distance(orc.position(), end), 0.01);
        orc.destroy(true);
    }
}

TEST_F(MonsterMovementTest, AFoeStraightAboveOrBelowTurnsTheMonsterRight) {
    Monster& orc = spawn(kOrc, {.position = {400, 400}});
    Dummy& left = ally({100, 400});
    orc.addEnemy(left);
    EXPECT_LT(orc.look()->xScale, 0);
    Dummy& below = ally({400, 700});
    orc.addEnemy(below);
    EXPECT_GT(orc.look()->xScale, 0);
}

// A sentient fighter without a range takes on whatever foe comes into its reach, the guardian as well as a monster,
// and tells it so.
TEST_F(MonsterMovementTest, ASentientFighterTakesOnAndTellsAFoeThatIsNoMonster) {
    MonsterType kind = *findMonsterByID(kOrc)->base;
    kind.sentinent = true;
    MonsterItem row = *findMonsterByID(kOrc);
    row.base = &kind;
    Dummy& guardian = ally({300, 100});
    Monster& orc =
        *Monster::make(field.layers.units, field,
                       {.position = {260, 100}, .item = &row, .enemies = &field.allies, .fixedCoordinates = true});
    orc.performAction();
    ASSERT_EQ(guardian.engagedBy.size(), 1U);
    EXPECT_EQ(guardian.engagedBy[0].get(), &orc);
    orc.performAction();
    EXPECT_EQ(orc.enemy(), &guardian);
}

class MonsterChaseTest : public MonsterMovementTest {
protected:
    /// An orc on its way along the top row, engaged by a foe beside it that then steps two cells off the path.
    MonsterChaseTest() : orc(spawn(kOrc, {.position = {120, 40}, .path = kPath, .spawn = {.difficulty = 10}})) {
        orc.addEnemy(foe);
        EXPECT_FALSE(orc.isOnPath());
        foe.setPosition({150, 40 + 2 * kBlock});
    }
    /// Until the orc's first attack on its foe has come round.
    void untilTheFirstAttack() { act(static_cast<int>(orc.stats.actioncooldown) + 1); }

    static inline const PixelPath kPath{{40, 40}, {200, 40}, {360, 40}, {520, 40}};
    Dummy& foe = ally({150, 40});
    Monster& orc;
};

TEST_F(MonsterChaseTest, AFoeThatWalkedOffThePathIsGivenUpAndThePathTakenAgain) {
    untilTheFirstAttack();
    EXPECT_EQ(orc.enemy(), nullptr);
    EXPECT_TRUE(orc.isOnPath());
    // Back to the nearest waypoint ahead, then on along the path.
    wait(20'000);
    EXPECT_EQ(orc.position(), (Vec2{520, 40}));
}

TEST_F(MonsterChaseTest, ATauntedMonsterChasesItsFoeOffThePath) {
    orc.getStatusImpaired({.taunt = true, .duration = 100});
    untilTheFirstAttack();
    EXPECT_EQ(orc.enemy(), &foe);
    EXPECT_FALSE(orc.isOnPath());
    wait(10'000);
    EXPECT_LT(distance(orc.position(), foe.position()), 1.2 * (orc.size + foe.diameter) / 2);
}

// A walking monster whose speed changes walks the rest of its leg at the new pace, from where it stands.
TEST_F(MonsterMovementTest, AChangeOfSpeedReschedulesTheWalk) {
    const PixelPath path{{40, 40}, {840, 40}};
    Monster& orc = spawn(kOrc, {.position = {40, 40}, .path = path, .spawn = {.difficulty = 10}});
    wait(kOrcPace);
    EXPECT_NEAR(orc.x, 40 + kBlock, 2);
    orc.getAuraEffects({.effects = {{.name = AuraEffectName::Slow, .value = 0.5}}}, orc.position(), 0, 100);
    EXPECT_EQ(orc.stats.speed, 2 * kOrcPace);
    const double before = orc.x;
    wait(kOrcPace);
    EXPECT_NEAR(orc.x - before, kBlock / 2, 2);
    EXPECT_TRUE(orc.isOnPath());
}

}  // namespace
}  // namespace drunvald
