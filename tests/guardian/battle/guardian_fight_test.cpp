/*
 * Checks how a guardian takes in enemies, strikes or shoots them, and is paid for kills and drops.
 * Each test starts with a guardian on a small open board and puts orcs at chosen offsets. Some
 * tests run whole frames, so the guardian finds its enemy itself; others call one step directly,
 * such as attackEnemy or enemyKilled, and then let time pass. Blows, shots and collected drops
 * hang on named timers, so the checks come in pairs around their end.
 */
#include <gtest/gtest.h>

#include "tests/guardian/battle/guardian_fixture.h"

namespace drunvald {
namespace {

constexpr int kOrc = 2041;

/// Records the guardian's bolts instead of flying them.
struct BoltLog final : ProjectileLauncher {
    // Keeps a copy, so that a test can read the shot long after the call has returned.
    void launch(const ProjectileShot& shot) override { shots.push_back(shot); }
    std::vector<ProjectileShot> shots;
};

class GuardianFightTest : public GuardianTest {
protected:
    GuardianFightTest() {
        // The board comes first: makeGuardian hands on the board and field pointers that makeBoard
        // fills, and enters the guardian in that field's allies.
        makeBoard({
            "S..........E",
            "............",
            "............",
        });
        adventure().set("guardianLevel", 30);  // strong enough for an orc with its bare hands
        // Cells count from one: column 4 of row 2 is centred at 4 * 80 - 40 = 280 and 2 * 80 - 40
        // = 120.
        makeGuardian(cellCentre(4, 2));
    }

    /// An orc that stands beside the guardian and does not walk off.
    Monster& orcBeside(Vec2 offset = {25, 0}) { return spawn(kOrc, guardian->position() + offset); }

    /// Kills without a fight: only the guardian's kill rules run.
    void kills(int count, double metalScraps = 0) {
        for (int kill = 0; kill < count; ++kill) {
            // 200 pixels below the guardian is y 320, past the board's lower edge at 240, so the
            // victim never touches it.
            Monster& victim = orcBeside({0, 200});
            victim.metalScraps = metalScraps;
            guardian->enemyKilled(&victim);
        }
    }
};

TEST_F(GuardianFightTest, AnOrcThatComesCloseIsEngagedFoughtAndKilled) {
    Monster& orc = orcBeside();
    // The orc may be gone in the middle of the loop. The reference then turns empty, while the
    // plain one must not be used any more.
    const Ref<Monster> watched(orc);
    frameTick();
    EXPECT_EQ(guardian->fighting.enemyCount, 1);
    EXPECT_EQ(orc.enemy(), guardian.get());
    // The bound of 1800 frames lets a fight without an end fail at the next check instead of
    // hanging.
    for (int step = 0; step < 30 * 60 && watched && watched->isAlive; ++step) frameTick();
    EXPECT_TRUE(!watched || !watched->isAlive) << "the guardian has " << guardian->hp << " life left";
    EXPECT_GT(host.attacks, 0);
    EXPECT_TRUE(played("guardian_axe_swing"));
    EXPECT_GT(guardian->rage, 0);  // the Fighter's kill
    frames(30 * 3);
    EXPECT_EQ(guardian->fighting.enemyCount, 0);
    EXPECT_EQ(guardian->currentAction, GuardianAction::Idle);
}

TEST_F(GuardianFightTest, TheFirstBlowLandsHalfASecondAfterTheSwing) {
    Monster& orc = orcBeside();
    const double before = orc.hp;
    guardian->fighting.attackEnemy(orc);
    EXPECT_TRUE(guardian->timers.count("Attack"));
    // 400 ms stops short of the half second; the next 200 pass it. The timer stands for the blow
    // still to come.
    wait(400);
    EXPECT_EQ(orc.hp, before);
    wait(200);
    EXPECT_FALSE(guardian->timers.count("Attack"));
    EXPECT_LT(orc.hp, before);
}

TEST_F(GuardianFightTest, AMeleeGuardianGlidesBesideAnEnemyThatStandsHigherOrLower) {
    const Vec2 start = guardian->position();
    Monster& orc = orcBeside({20, -15});
    ASSERT_TRUE(guardian->addEnemy(orc));
    const Vec2 enemy = orc.position();
    frameTick();
    EXPECT_EQ(guardian->currentAction, GuardianAction::Fight);
    EXPECT_EQ(guardian->fighting.enemyCount, 1);  // listed once, though it touches the guardian
    frames(30);
    // Half of both sizes is the distance between the centres when the two stand edge to edge.
    const double side = (orc.size + guardian->size) / 2;
    EXPECT_NEAR(guardian->y, (start.y + enemy.y) / 2, 0.5);
    // The glide covers 70% of the way to the spot at the enemy's left edge. The orc is only 20
    // pixels to the right, so a side above 20 sends the guardian left.
    EXPECT_NEAR(guardian->x, start.x + (enemy.x - side - start.x) * 0.7, 0.5);
}

TEST_F(GuardianFightTest, AnEnemyOutOfReachIsApproachedInsteadOfStruck) {
    Monster& orc = orcBeside({3 * kBlock, 0});
    guardian->fighting.attackEnemy(orc);
    EXPECT_FALSE(guardian->timers.count("Attack"));
    EXPECT_EQ(guardian->currentAction, GuardianAction::Move);
    // Unfocused, it does not approach.
    guardian->deselect();
    // The first attack left the action at Move; without this reset the last check could not tell
    // whether the second one moved it.
    guardian->currentAction = GuardianAction::Idle;
    guardian->fighting.attackEnemy(orc);
    EXPECT_EQ(guardian->currentAction, GuardianAction::Idle);
}

TEST_F(GuardianFightTest, AWandShootsItsBoltFromWhereItStands) {
    BoltLog bolts;
    // Replaces the field's own projectiles, which makeBoard set as the launcher.
    field().launcher = &bolts;
    guardian->itemStats.equippedWeapon = "Wand";
    Monster& orc = orcBeside({2 * kBlock, 0});
    guardian->fighting.attackEnemy(orc);
    wait(600);
    ASSERT_EQ(bolts.shots.size(), 1u);
    EXPECT_EQ(bolts.shots[0].projectileID, 4004);
    EXPECT_EQ(bolts.shots[0].target.get(), &orc);
    // The damage is checked against the guardian's range, not against one number.
    EXPECT_GE(bolts.shots[0].damage, guardian->stats.minDamage);
    EXPECT_LE(bolts.shots[0].damage, guardian->stats.maxDamage);
    EXPECT_TRUE(played("wand"));
}

TEST_F(GuardianFightTest, KillsGiveAFifthOfTheMetalAsRageUpToTheMaximum) {
    kills(1, 20);
    EXPECT_EQ(guardian->rage, 4);
    // A fifth of 3 is 0.6, yet the rage goes from 4 to a whole 5.
    kills(1, 3);
    EXPECT_EQ(guardian->rage, 5);
    // 40 kills at 4 each would add 160; the rage stops at its maximum.
    kills(40, 20);
    EXPECT_EQ(guardian->rage, guardian->stats.maxRage);
}

TEST_F(GuardianFightTest, BloodrageShortensRunningCooldownsAsOftenAsItsLevelSays) {
    struct Case {
        int level;
        int least, most;  ///< Of 300 kills, seeded.
    };
    // Level 1 is expected to work on about a third of the kills, 100 of 300 give or take 30, and
    // level 5 on each one.
    for (const Case& c : {Case{0, 0, 0}, Case{1, 70, 130}, Case{5, 300, 300}}) {
        adventure().set("Bloodrage", c.level);
        int shortened = 0;
        for (int kill = 0; kill < 300; ++kill) {
            // Refilled before each kill, so that one shortening cannot be counted again at the
            // next.
            wheel.cooldowns = {0, 10, 0, 0, 0, 0, 0, 0};  // only the second slot's cooldown runs
            kills(1);
            shortened += wheel.cooldowns[1] < 10;
            EXPECT_EQ(wheel.cooldowns[0], 0);
        }
        EXPECT_GE(shortened, c.least) << c.level;
        EXPECT_LE(shortened, c.most) << c.level;
    }
}

TEST_F(GuardianFightTest, MetalScrapsFollowTheCoinBonusOfTheMonstersFamily) {
    Monster& orc = orcBeside({0, 200});
    orc.metalScraps = 25;
    EXPECT_EQ(guardian->calcMetalscraps(orc), 25);
    // The bonus is a factor. If the fire's 1.5 counted too, the 25 scraps would give at least
    // 37.5.
    guardian->stats.extraCoins.orc = 1.1;
    guardian->stats.extraCoins.fire = 1.5;          // orcs are not of the fire
    EXPECT_EQ(guardian->calcMetalscraps(orc), 28);  // 27.5, halves up
    orc.metalScraps = 0;
    EXPECT_EQ(guardian->calcMetalscraps(orc), 0);
}

TEST_F(GuardianFightTest, DropsAreCollectedShownAndPutAway) {
    Monster& orc = orcBeside({0, 200});
    orc.drop_ids = {"YD_M071;YT14;YS2;YR7;YA1;YU0;YC1;", "not an item"};
    guardian->receiveExperience(120, orc);
    ASSERT_EQ(guardian->drops.size(), 1u);
    EXPECT_EQ(guardian->experience, 0);  // experience is the level's end's to book
    // The timer of a collected drop goes by the drop's own text.
    const std::string key = orc.drop_ids.front();
    EXPECT_TRUE(guardian->timers.count(key));
    wait(1300);
    EXPECT_FALSE(guardian->timers.count(key));
}

// A set or void piece of a lower rarity rings with its own sound, a higher one with its rarity's.
TEST_F(GuardianFightTest, ADropRingsWithItsSetOrVoidSoundBelowItsRarity) {
    const struct {
        std::string_view drop;
        std::string_view sound;
    } cases[] = {
        {"YD900;YT1;YS1;YR3;YA2;YU0;YI101;YJ1;", "item_found_set"},
        {"YD901;YT1;YS1;YR4;YA2;YU0;YI101;YJ1;", "item_found_rarity_3"},
        {"YD902;YT9;YR4;YA1;YO1;YP21;", "item_found_void"},
        {"YD903;YT9;YR5;YA1;YO1;YP21;", "item_found_rarity_4"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.drop);
        // Without this, a sound from an earlier case could satisfy the check.
        fakes.audio.played.clear();
        Monster& orc = orcBeside({0, 200});
        orc.drop_ids = {std::string(entry.drop)};
        guardian->receiveExperience(0, orc);
        EXPECT_TRUE(played(entry.sound));
        orc.destroy(true);
    }
}

TEST_F(GuardianFightTest, WhileWalkingNoMonsterIsTakenIn) {
    // The goal is six cells away, so the guardian is still walking when the frame runs.
    ASSERT_TRUE(guardian->moveTo(cellCentre(10, 2)));
    Monster& orc = orcBeside();
    frameTick();
    EXPECT_EQ(guardian->fighting.enemyCount, 0);
    EXPECT_FALSE(guardian->addEnemy(orc));
}

TEST_F(GuardianFightTest, InStasisTheGuardianNeitherStepsNorFightsNorTakesIn) {
    guardian->inStasis = 10;
    // A push on the stick and an orc within reach give the guardian both a reason to step and one
    // to fight.
    guardian->joystickDir = Vec2{20, 0};
    orcBeside();
    const Vec2 start = guardian->position();
    frames(5);
    EXPECT_EQ(guardian->position(), start);
    EXPECT_EQ(host.attacks, 0);
    EXPECT_EQ(guardian->fighting.enemyCount, 0);
    // Each frame takes one off, 10 - 5 = 5, so the stasis held through all five.
    EXPECT_EQ(guardian->inStasis, 5);
}

TEST_F(GuardianFightTest, LeavingTheBattleLeavesNoTimerOrMoveOfTheGuardianBehind) {
    // Counted with the guardian already on the board, so its own standing timers are included and
    // the end may lie below.
    const int timersBefore = engine.timers.pendingCount();
    const int movesBefore = engine.transitions.pendingCount();
    Monster& orc = orcBeside({0, 200});
    orc.drop_ids = {"YD_M071;YT14;YS2;YR7;YA1;YU0;YC1;"};
    guardian->receiveExperience(0, orc);
    guardian->timers.start("Attack", 500, [] {});
    guardian->displayEventText("+1R", 18, true);
    ASSERT_TRUE(guardian->moveTo(cellCentre(10, 3)));
    // The orc goes first, so that nothing it started is counted against the guardian.
    orc.destroy(true);
    tick();
    // Proves that there is something to clear up; otherwise the last checks could pass without any
    // work done.
    EXPECT_GT(engine.timers.pendingCount(), timersBefore);
    guardian->destroy();
    wait(1100);  // the body goes a second later
    EXPECT_LE(engine.timers.pendingCount(), timersBefore);
    EXPECT_LE(engine.transitions.pendingCount(), movesBefore);
}

}  // namespace
}  // namespace drunvald
