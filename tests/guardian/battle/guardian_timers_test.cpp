#include <gtest/gtest.h>

#include "tests/guardian/battle/guardian_fixture.h"

namespace drunvald {
namespace {

using NamedTimers = ::drunvald::GuardianTimers;

constexpr int kOrc = 2041;
constexpr std::string_view kDrop = "YD_M071;YT14;YS2;YR7;YA1;YU0;YC1;";

/// The guardian's timers, alone on a clock of their own and inside a battle.
class GuardianTimers : public GuardianTest {
protected:
    GuardianTimers() {
        makeBoard({"S..........E", "............", "............"});
        adventure().set("guardianLevel", 30);
        makeGuardian(cellCentre(4, 2));
    }

    /// Moves a clock of the test's own on by whole frames and fires what is due.
    void run(double ms) {
        for (const double until = clock.now() + ms; clock.now() < until - kTimeTolerance;) {
            clock.advance();
            timers.fireDue();
        }
    }

    Clock clock;
    Timers timers{clock};
    Lifetime owner;
    NamedTimers named{timers, owner};
};

TEST_F(GuardianTimers, TimersOfOneNameRunSideBySide) {
    std::vector<int> fired;
    named.start("drop", 1200, [&] { fired.push_back(1); });
    run(500);
    named.start("drop", 1200, [&] { fired.push_back(2); });
    EXPECT_EQ(named.count("drop"), 2u);
    run(800);
    EXPECT_EQ(fired, (std::vector<int>{1}));
    EXPECT_EQ(named.count("drop"), 1u);
    run(500);
    EXPECT_EQ(fired, (std::vector<int>{1, 2}));
    EXPECT_EQ(named.size(), 0u);
}

TEST_F(GuardianTimers, PausesHoldTheTimersAndASecondPauseLosesNothing) {
    bool early = false, late = false;
    named.start("Attack", 500, [&] { early = true; });
    run(300);
    named.pause();
    named.pause();
    // Started during the pause: it waits for the resume like the others.
    named.start("Attack", 100, [&] { late = true; });
    run(2000);
    EXPECT_FALSE(early || late);
    EXPECT_EQ(named.count("Attack"), 2u);
    named.resume();
    run(150);
    EXPECT_TRUE(late);
    EXPECT_FALSE(early);
    run(100);
    EXPECT_TRUE(early);
}

TEST_F(GuardianTimers, CancellingDropsEveryTimerOfEveryName) {
    int fired = 0;
    named.start("Attack", 100, [&] { ++fired; });
    named.start("Fireball", 100, [&] { ++fired; });
    named.cancelAll();
    run(500);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(named.size(), 0u);
}

// The same item dropped twice within the time a drop is shown: each picture is put away on time.
TEST_F(GuardianTimers, TwoEqualDropsAreBothPutAway) {
    Monster& first = spawn(kOrc, guardian->position() + Vec2{0, 200});
    Monster& second = spawn(kOrc, guardian->position() + Vec2{0, 200});
    first.drop_ids = second.drop_ids = {std::string(kDrop)};
    Group& pictures = field().layers.projectiles;
    pictures.removeChildren();
    guardian->receiveExperience(0, first);
    wait(500);
    guardian->receiveExperience(0, second);
    ASSERT_EQ(pictures.childCount(), 2);
    EXPECT_EQ(guardian->timers.count(kDrop), 2u);
    wait(1300);
    EXPECT_EQ(guardian->timers.count(kDrop), 0u);
    for (const DisplayObject& picture : pictures) EXPECT_FALSE(picture.isVisible);
}

// Swings quicker than the half second to their blows: the blow of each swing still lands.
TEST_F(GuardianTimers, QuickSwingsKeepTheBlowsOfTheSwingsBefore) {
    Monster& orc = spawn(kOrc, guardian->position() + Vec2{25, 0});
    orc.maxHp = orc.hp = 1e6;
    for (int swing = 0; swing < 4; ++swing) {
        guardian->fighting.attackEnemy(orc);
        wait(200);
    }
    // Each blow comes 500 ms after its swing: two have landed by now and two are on their way.
    EXPECT_EQ(guardian->timers.count("Attack"), 2u);
    wait(600);
    EXPECT_EQ(guardian->timers.count("Attack"), 0u);
}

}  // namespace
}  // namespace drunvald
