#include <gtest/gtest.h>

#include "combat/rules/damage.h"
#include "engine/core/numbers.h"
#include "engine/stage/text.h"
#include "tests/guardian/battle/guardian_fixture.h"

namespace drunvald {
namespace {

class GuardianLifeTest : public GuardianTest {
protected:
    GuardianLifeTest() {
        makeBoard({"S......E", "........"});
        makeGuardian(cellCentre(3, 2));
    }

    /// A hit that has passed every defence, as the pipeline hands it over.
    double hit(double damage) { return guardian->takeDamage({.damage = damage}); }
    /// As the damage pipeline does after a hit that costs life.
    void loseLife(double damage) {
        guardian->hp -= damage;
        guardian->updateLifebar();
    }
    void holdResurrection(double life) {
        guardian->consumables[ConsumableKey::Resurrection] = ConsumableBuff{.value = life};
    }
    bool shows(std::string_view text) const { return findText(text) != nullptr; }
};

TEST_F(GuardianLifeTest, TheVoiceFollowsTheShareOfLifeThatAHitTakes) {
    struct Case {
        double share;
        const char* voice;  ///< Nothing for none.
    };
    // The male voices: the lightest cry is the fourth recording, the loudest the first.
    for (const Case& c : {Case{0.05, nullptr}, Case{0.1, "guardian_ouch_4.wav"}, Case{0.2, "guardian_ouch_3.wav"},
                          Case{0.201, "guardian_ouch_1.wav"}}) {
        fakes.audio.played.clear();
        EXPECT_EQ(hit(c.share * guardian->maxHp), c.share * guardian->maxHp);
        if (c.voice) {
            EXPECT_TRUE(played(c.voice)) << c.share;
            EXPECT_EQ(fakes.audio.played.size(), 1u) << c.share;
        } else {
            EXPECT_TRUE(fakes.audio.played.empty()) << c.share;
        }
    }
    EXPECT_EQ(guardian->remainingAnimationCooldown, guardian->stats.animationCooldown);
    EXPECT_EQ(host.attacked, 4);
}

TEST_F(GuardianLifeTest, InStasisEveryHitIsVoidButTheTutorialStillHearsOfIt) {
    guardian->inStasis = 20;
    EXPECT_EQ(hit(500), 0);
    EXPECT_TRUE(played("stasis"));
    EXPECT_EQ(host.attacked, 1);
}

TEST_F(GuardianLifeTest, DeathIsSettledByTheLifeBarAlone) {
    const std::string emptyTube = "0/" + numberText(guardian->maxHp);
    guardian->hp = 0;
    EXPECT_TRUE(guardian->isAlive);  // a hit's caller subtracts, then redraws: only then is death decided
    guardian->updateLifebar();
    EXPECT_FALSE(guardian->isAlive);
    EXPECT_EQ(guardian->hp, 0);
    EXPECT_FALSE(link.isAlive());
    EXPECT_TRUE(shows(emptyTube));
    // The body goes a second later; the status panel stays with its empty tube.
    wait(1100);
    EXPECT_FALSE(guardian);
    EXPECT_FALSE(link.isAlive());
    EXPECT_TRUE(shows(emptyTube));
}

TEST_F(GuardianLifeTest, ALifeBelowHalfAPointShowsZeroAndLives) {
    guardian->hp = 0.4;
    guardian->updateLifebar();
    EXPECT_TRUE(guardian->isAlive);
    EXPECT_TRUE(shows("0/" + numberText(guardian->maxHp)));
}

TEST_F(GuardianLifeTest, AResurrectionSavesOnceAndNeverMoreThanTheMaximum) {
    holdResurrection(10 * guardian->maxHp);
    loseLife(guardian->hp);
    EXPECT_TRUE(guardian->isAlive);
    EXPECT_EQ(guardian->hp, guardian->maxHp);
    EXPECT_TRUE(played("guardian_resurrection"));
    // A second lethal hit before the next tick finds the resurrection spent.
    loseLife(guardian->hp + 5);
    EXPECT_FALSE(guardian->isAlive);
}

TEST_F(GuardianLifeTest, TheSpentResurrectionLeavesOnTheNextTick) {
    holdResurrection(50);
    loseLife(guardian->hp);
    EXPECT_EQ(guardian->hp, 50);
    frameTick();
    EXPECT_FALSE(guardian->consumables.contains(ConsumableKey::Resurrection));
    EXPECT_TRUE(guardian->updateTowersFlag);
}

TEST_F(GuardianLifeTest, TheTreasurePhaseHoldsTheGuardianAtOneLife) {
    host.immune = true;
    loseLife(guardian->hp + 40);
    EXPECT_TRUE(guardian->isAlive);
    EXPECT_EQ(guardian->hp, 1);
    EXPECT_TRUE(host.livesLost);
}

TEST_F(GuardianLifeTest, TheDamagePipelineKillsThroughTheLifeBar) {
    const DamageContext context{state.random, {}};
    dealDamage(context, *guardian, {.damage = 10 * guardian->maxHp, .attackerlevel = 1, .accuracy = 1000});
    EXPECT_FALSE(guardian->isAlive);
}

TEST_F(GuardianLifeTest, PaymentsNeedEnoughAndSayWhenThereIsNot) {
    guardian->energy = 9.6;
    EXPECT_TRUE(guardian->spendEnergy(10));  // 9.6 counts as 10
    EXPECT_EQ(guardian->energy, 0);
    guardian->energy = 9.4;
    EXPECT_FALSE(guardian->spendEnergy(10));
    EXPECT_TRUE(shows("Not enough Energy!"));

    guardian->mana = 30;
    EXPECT_TRUE(guardian->spendMana(30));
    EXPECT_EQ(guardian->mana, 0);
    EXPECT_FALSE(guardian->startedManaRegen);
    EXPECT_EQ(guardian->remainingManaRegenCooldown, guardian->stats.animationCooldown);
    EXPECT_FALSE(guardian->spendMana(1));
    EXPECT_TRUE(shows("Not enough Mana!"));
}

TEST_F(GuardianLifeTest, BlockingFrenzyGivesRageOnFiveBlocksInEleven) {
    guardian->onBlock();
    EXPECT_EQ(guardian->rage, 0);
    adventure().set("Blocking Frenzy", 5);
    int gains = 0;
    constexpr int kBlocks = 1100;
    for (int block = 0; block < kBlocks; ++block) {
        guardian->rage = 0;
        guardian->onBlock();
        gains += guardian->rage > 0;
    }
    EXPECT_NEAR(gains, kBlocks * 5 / 11.0, 60);
    EXPECT_TRUE(shows("+1R"));
}

TEST_F(GuardianLifeTest, ASecondPauseKeepsTheTimersThatTheFirstHeld) {
    int fired = 0;
    guardian->timers.start("Attack", 500, [&fired] { ++fired; });
    guardian->pauseTimers();
    wait(200);
    guardian->pauseTimers();  // the pause menu opened while a tour held the battle
    wait(1000);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(guardian->timers.count("Attack"));
    guardian->resumeTimers();
    wait(600);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(guardian->timers.count("Attack"));
}

TEST_F(GuardianLifeTest, TheRestOfTheLifeComesBackOutOfTheFight) {
    guardian->hp = guardian->maxHp / 2;
    guardian->remainingAnimationCooldown = 1;
    frameTick();
    EXPECT_NEAR(guardian->hp, 0.6 * guardian->maxHp, 1e-9);
    EXPECT_EQ(guardian->remainingAnimationCooldown, guardian->stats.animationCooldown);
}

// Energy is the Builder's own: the refill key of a Fighter or a Magician, away from any tower, does nothing and says
// nothing, while a Builder hears that no support tower stands near.
TEST_F(GuardianLifeTest, OnlyABuilderRefillsChargesWithItsEnergy) {
    for (const auto& [path, complains] : {std::pair{"Fighter", false}, {"Magician", false}, {"Builder", true}}) {
        SCOPED_TRACE(path);
        adventure().set("guardianPath", path);
        Guardian& hero = makeGuardian(cellCentre(5, 1));
        ASSERT_TRUE(hero.spells());
        EXPECT_EQ(hero.energy, 100);
        EXPECT_FALSE(hero.spells()->refreshAmmunition());
        EXPECT_EQ(shows("No support tower in range!"), complains);
    }
}

}  // namespace
}  // namespace drunvald
