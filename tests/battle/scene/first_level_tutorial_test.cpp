#include "battle/scene/first_level_tutorial.h"

#include "tests/battle/scene/battle_scene_fixture.h"

namespace drunvald {
namespace {

class FirstLevelTutorialTest : public BattleSceneTest {
protected:
    bool shows(std::string_view key) const { return findText(state.texts.translate(key)) != nullptr; }
    BattleScene& enterFirstLevel(int difficulty = 0) {
        Value params = levelSceneParams("spidercaves1", 1, 1, difficulty);
        params.set("level_table", *parseJson(kTwoWaves));
        return enterWith(std::move(params));
    }

    /// A tower bought with the money for it, as the first lesson asks, and the lessons that follow answered.
    void buyTheFirstTower(BattleScene& battle) {
        battle.setMetalScraps(40);
        battle.onTowerBought();
        while (frame.popups.top()) {
            click("OK");
            tick();
        }
    }

    /// The first level entered, its first lesson answered and its first tower bought.
    BattleScene& enterPastTheFirstTower() {
        BattleScene& battle = enterFirstLevel();
        wait(600);
        click("OK");
        buyTheFirstTower(battle);
        return battle;
    }
};

TEST_F(FirstLevelTutorialTest, OnlyTheFirstLevelAtTheFirstDifficultyTeaches) {
    EXPECT_EQ(enterFirstLevel(1).firstLevelTutorial(), nullptr);
    wait(1000);
    EXPECT_FALSE(shows("Tutorial_towerbtn"));
    EXPECT_EQ(enter().firstLevelTutorial(), nullptr);
}

TEST_F(FirstLevelTutorialTest, NoWaveComesUntilTheWaveButtonHasBeenShown) {
    BattleScene& battle = enterFirstLevel();
    wait(300);
    EXPECT_FALSE(shows("Tutorial_towerbtn"));
    wait(300);
    ASSERT_TRUE(shows("Tutorial_towerbtn"));
    EXPECT_TRUE(battle.tutorialOngoing());
    click("OK");

    // With plenty of money the lesson on walking waits for the second tower.
    battle.setMetalScraps(1000);
    state.databox.set("moveOnrightClick", false);
    battle.tutorialHooks().onTowerBought();
    EXPECT_TRUE(shows("Tutorial_coins"));
    EXPECT_FALSE(shows("Tutorial_movement"));
    battle.tutorialHooks().onTowerBought();
    EXPECT_TRUE(shows("Tutorial_movement"));
    EXPECT_FALSE(battle.tutorialHooks().onTowerBought);
    EXPECT_EQ(battle.firstLevelTutorial()->orderedTowers(), 2);

    wait(20000);
    EXPECT_TRUE(monsters().empty()) << "a wave came during the tutorial";
    ASSERT_TRUE(battle.tutorialHooks().onGuardianMoved);
    battle.onGuardianMoved();
    EXPECT_FALSE(battle.tutorialHooks().onGuardianMoved);
    wait(1100);
    ASSERT_TRUE(shows("Tutorial_spawnbtn"));
    while (frame.popups.top()) {
        click("OK");
        tick();
    }
    EXPECT_FALSE(battle.tutorialOngoing());
    wait(5000);
    EXPECT_FALSE(monsters().empty());
}

TEST_F(FirstLevelTutorialTest, LowMoneyBringsTheWalkingLessonWithTheFirstTower) {
    BattleScene& battle = enterFirstLevel();
    wait(600);
    click("OK");
    battle.setMetalScraps(40);
    state.databox.set("moveOnrightClick", false);
    battle.tutorialHooks().onTowerBought();
    EXPECT_TRUE(shows("Tutorial_coins"));
    EXPECT_TRUE(shows("Tutorial_movement"));
}

// The lesson names the input that walks: a right click where walking is on the right button, else a tap.
TEST_F(FirstLevelTutorialTest, TheWalkingLessonNamesTheButtonThatWalks) {
    for (const bool rightClickWalks : {true, false}) {
        SCOPED_TRACE(rightClickWalks);
        state.databox.set("moveOnrightClick", rightClickWalks);
        BattleScene& battle = enterFirstLevel();
        wait(600);
        click("OK");
        battle.setMetalScraps(40);
        battle.tutorialHooks().onTowerBought();
        EXPECT_EQ(shows("Tutorial_movement_rightclick"), rightClickWalks);
        EXPECT_EQ(shows("Tutorial_movement"), !rightClickWalks);
    }
}

// The player who calls a wave before the lesson on the wave button, here by the spawn button on the cave, gets the
// wave at once and the camera's look at the cave, and no lesson later on calling a first wave.
TEST_F(FirstLevelTutorialTest, AWaveCalledEarlyComesAtOnceAndTheCameraShowsTheCave) {
    BattleScene& battle = enterFirstLevel();
    wait(600);
    click("OK");
    ASSERT_TRUE(battle.tutorialOngoing());
    const Vec2 camera = battle.map().camera.position;
    battle.board()->host.nextWave();
    EXPECT_FALSE(battle.tutorialOngoing());
    wait(1000);
    EXPECT_FALSE(monsters().empty()) << "the called wave did not come";
    EXPECT_NE(battle.map().camera.position, camera) << "the camera did not go to the cave";
    wait(5000);
    EXPECT_EQ(battle.map().camera.position, camera) << "the camera did not come back";

    buyTheFirstTower(battle);
    battle.onGuardianMoved();
    wait(1100);
    EXPECT_FALSE(shows("Tutorial_spawnbtn"));
}

TEST_F(FirstLevelTutorialTest, TheGuardiansLessonsPauseTheBattleUntilTheyClose) {
    state.advbox.slot(1).set("guardianPath", "Fighter");
    BattleScene& battle = enterPastTheFirstTower();
    battle.onGuardianAttacks();
    EXPECT_TRUE(battle.isPaused());
    EXPECT_TRUE(shows("Tutorial_guardian"));
    EXPECT_TRUE(showsPicture("images/abilities/Whirlwind.png")) << "not the guardian's main ability";
    battle.onGuardianAttacks();  // once only
    click("OK");
    tick();
    EXPECT_FALSE(battle.isPaused());
    EXPECT_FALSE(battle.tutorialHooks().onGuardianAttacks);
}

// A monster often strikes before the guardian does: the lesson on being hit waits for the one on fighting. Two lessons
// open at once hold the battle until both have closed.
TEST_F(FirstLevelTutorialTest, BeingHitIsTaughtAfterFightingAndTwoLessonsHoldThePauseTogether) {
    BattleScene& battle = enterPastTheFirstTower();
    battle.onGuardianAttacked();
    EXPECT_FALSE(shows("Tutorial_attack_cmd"));
    EXPECT_FALSE(battle.isPaused());

    battle.onGuardianAttacks();
    battle.onGuardianAttacked();
    EXPECT_TRUE(shows("Tutorial_guardian"));
    EXPECT_TRUE(shows("Tutorial_attack_cmd"));
    click("OK");
    wait(500);
    ASSERT_NE(frame.popups.top(), nullptr);
    EXPECT_TRUE(battle.isPaused()) << "the battle went on under the second lesson";
    click("OK");
    wait(500);
    EXPECT_FALSE(battle.isPaused());
    EXPECT_FALSE(battle.tutorialHooks().onGuardianAttacked);
}

// The waves of the first level meet the guardian on its spot: while the lesson on fighting is open, no blow lands,
// also not one that a monster swung just before.
TEST_F(FirstLevelTutorialTest, NoBlowLandsWhileALessonHoldsTheBattle) {
    BattleScene& battle = enterPastTheFirstTower();
    battle.nextWave();
    for (int step = 0; step < 2000 && !shows("Tutorial_guardian"); ++step) wait(50);
    ASSERT_TRUE(shows("Tutorial_guardian")) << "the guardian never fought";
    const double hp = battle.guardian()->hp;
    wait(5000);
    EXPECT_TRUE(battle.isPaused());
    EXPECT_EQ(battle.guardian()->hp, hp);
}

}  // namespace
}  // namespace drunvald
