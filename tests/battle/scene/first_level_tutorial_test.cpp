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
    battle.tutorialHooks().onTowerBought();
    EXPECT_TRUE(shows("Tutorial_coins"));
    EXPECT_TRUE(shows("Tutorial_movement"));
}

TEST_F(FirstLevelTutorialTest, TheGuardiansLessonsPauseTheBattleUntilTheyClose) {
    BattleScene& battle = enterFirstLevel();
    wait(600);
    click("OK");
    battle.setMetalScraps(40);
    battle.onTowerBought();
    while (frame.popups.top()) {
        click("OK");
        tick();
    }
    battle.onGuardianAttacks();
    EXPECT_TRUE(battle.isPaused());
    EXPECT_TRUE(shows("Tutorial_guardian"));
    battle.onGuardianAttacks();  // once only
    click("OK");
    tick();
    EXPECT_FALSE(battle.isPaused());
    EXPECT_FALSE(battle.tutorialHooks().onGuardianAttacks);
}

}  // namespace
}  // namespace drunvald
