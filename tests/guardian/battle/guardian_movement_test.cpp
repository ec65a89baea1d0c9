#include <gtest/gtest.h>

#include "combat/sprites/sprite_catalogue.h"
#include "tests/guardian/battle/guardian_fixture.h"

namespace drunvald {
namespace {

/// A room with a wall down the middle, open at the bottom, and a closed cell in the top right corner.
class GuardianWalkTest : public GuardianTest {
protected:
    GuardianWalkTest() {
        makeBoard({
            "S.....#.",
            "...#..##",
            "...#....",
            "...#....",
            ".......E",
        });
        makeGuardian(cellCentre(2, 2));
    }

    /// Waits until the walk is over, or gives up after a while.
    void walk() {
        for (int step = 0; step < 30 * 20 && guardian->currentAction == GuardianAction::Move; ++step) frameTick();
    }
};

TEST_F(GuardianWalkTest, ATapFarAwayWalksRoundTheWallAlongTheWay) {
    EXPECT_TRUE(guardian->isFocused);
    const Vec2 target = cellCentre(6, 3) + Vec2{10, 5};
    ASSERT_TRUE(guardian->moveTo(target));
    EXPECT_EQ(guardian->currentAction, GuardianAction::Move);
    const PixelPath& way = guardian->movement.path;
    ASSERT_GE(way.size(), 3u);
    EXPECT_EQ(way.front(), cellCentre(2, 2));
    EXPECT_EQ(way.back(), target);
    // The way goes below the wall, never through it.
    for (const Vec2 point : way) EXPECT_TRUE(grid->isOpen(grid->pixelToGridCoords(point), Walker::Guardian));
    EXPECT_TRUE(guardian->movement.greenCross_sprite->isVisible);

    walk();
    EXPECT_LT(distance(guardian->position(), target), 0.5);
    EXPECT_EQ(guardian->currentAction, GuardianAction::Idle);
    EXPECT_EQ(guardian->lastDirection, 1);
}

TEST_F(GuardianWalkTest, ANearTapHopsStraightEvenAcrossTheWall) {
    const Vec2 target = cellCentre(3, 2) + Vec2{20, 0};  // inside the wall's cell, but near its edge
    bool arrived = false;
    ASSERT_TRUE(guardian->moveTo(target, {.onComplete = [&arrived] { arrived = true; }}));
    EXPECT_TRUE(guardian->movement.path.empty());
    walk();
    EXPECT_TRUE(arrived);
    EXPECT_EQ(guardian->currentAction, GuardianAction::Idle);
}

TEST_F(GuardianWalkTest, ATapOnTheMiddleOfABlockedCellIsRefusedWithTheRedCross) {
    const Vec2 middle = cellCentre(4, 3) + Vec2{3, -2};
    EXPECT_FALSE(guardian->moveTo(middle));
    EXPECT_EQ(guardian->currentAction, GuardianAction::Idle);
    EXPECT_TRUE(guardian->movement.redCross_sprite->isVisible);
    EXPECT_EQ(guardian->movement.redCross_sprite->position(), middle);
    EXPECT_TRUE(played("cant_move_there"));
    EXPECT_EQ(guardian->position(), cellCentre(2, 2));
}

TEST_F(GuardianWalkTest, ATapNearABlockedCellsEdgeWalksToTheOpenNeighbour) {
    // Far to the right, on the wall's cell near its lower edge: the open cell below is taken, and the way is searched
    // to that cell, not to the blocked one.
    const Vec2 tapped = cellCentre(8, 2) + Vec2{0, 36};
    ASSERT_TRUE(guardian->moveTo(tapped));
    const Vec2 end = guardian->movement.path.back();
    EXPECT_TRUE(grid->isOpen(grid->pixelToGridCoords(end), Walker::Guardian) || distance(end, tapped) <= 0.3 * kBlock);
    EXPECT_GE(end.y, tapped.y);  // never pulled downwards past the tap
    walk();
    EXPECT_EQ(guardian->currentAction, GuardianAction::Idle);
    EXPECT_LT(distance(guardian->position(), end), 0.5);
}

TEST_F(GuardianWalkTest, NoWayLeavesTheGuardianIdleAndFreeToFight) {
    // The corner cell (8, 1) is open but walled in.
    const Vec2 enclosed = cellCentre(8, 1);
    EXPECT_FALSE(guardian->moveTo(enclosed));
    EXPECT_EQ(guardian->currentAction, GuardianAction::Idle);
    EXPECT_TRUE(guardian->movement.redCross_sprite->isVisible);
    // Monsters can engage it again.
    Monster& orc = spawn(2041, guardian->position() + Vec2{30, 0});
    EXPECT_TRUE(guardian->addEnemy(orc));
}

TEST_F(GuardianWalkTest, NothingMovesAnUnfocusedStillOrCastingGuardian) {
    guardian->deselect();
    EXPECT_FALSE(wheel.shown);
    EXPECT_FALSE(consumableBar.shown);
    EXPECT_FALSE(guardian->moveTo(cellCentre(6, 5)));
    guardian->select(true);
    EXPECT_TRUE(wheel.shown);
    EXPECT_EQ(host.cameraCentre, guardian->position());
    EXPECT_FALSE(guardian->moveTo(cellCentre(6, 5), {.noMove = true}));
    guardian->inStasis = 10;
    EXPECT_FALSE(guardian->moveTo(cellCentre(6, 5)));
    guardian->inStasis = 0;
    host.editor = true;
    EXPECT_FALSE(guardian->moveTo(cellCentre(6, 5)));
    EXPECT_EQ(guardian->position(), cellCentre(2, 2));
}

TEST_F(GuardianWalkTest, WalkingDropsTheEnemiesAndRefusesNewOnes) {
    Monster& orc = spawn(2041, guardian->position() + Vec2{30, 0});
    ASSERT_TRUE(guardian->addEnemy(orc));
    EXPECT_EQ(guardian->currentAction, GuardianAction::None);
    ASSERT_TRUE(guardian->moveTo(cellCentre(6, 5)));
    EXPECT_EQ(guardian->fighting.enemyCount, 0);
    EXPECT_FALSE(guardian->addEnemy(orc));
}

TEST_F(GuardianWalkTest, ThePadStepsEveryThirdTickAndTheReleaseEndsFacingTheLastWay) {
    const Vec2 start = guardian->position();
    guardian->joystickDir = Vec2{-0.35 * kBlock, 0};
    frames(12);
    EXPECT_LT(guardian->x, start.x - 20);
    EXPECT_EQ(guardian->y, start.y);
    EXPECT_GE(host.moved, 3);
    EXPECT_EQ(guardian->currentAction, GuardianAction::Move);
    guardian->joystickDir.reset();
    frames(10);
    EXPECT_EQ(guardian->currentAction, GuardianAction::Idle);
    EXPECT_EQ(guardian->lastDirection, -1);
    EXPECT_LT(guardian->spriter->figureScale().x, 0);
}

TEST_F(GuardianWalkTest, APausedWalkWaitsAndGoesOnWhenResumed) {
    ASSERT_TRUE(guardian->moveTo(cellCentre(6, 5)));
    frames(5);
    engine.transitions.pause("moveGuardian");
    const Vec2 held = guardian->position();
    frames(30);
    EXPECT_EQ(guardian->position(), held);
    engine.transitions.resume("moveGuardian");
    walk();
    EXPECT_LT(distance(guardian->position(), cellCentre(6, 5)), 0.5);
}

}  // namespace
}  // namespace drunvald
