/*
 * Covers the abilities that need no target point: stasis, shouts, commands, the aura, Whirlwind
 * and Icenova. They take effect from a single useAbility() call, either at once or after a short
 * delay on the fake clock, and their lasting effects are counted in ticks that the tests step by
 * hand. Each test reads the result from the fake caster and buttons, or from the towers and
 * monsters around the guardian.
 */
#include "tests/guardian/casting/casting_fixture.h"

namespace drunvald {
namespace {

using SelfAbilitiesTest = CastingTest;

TEST_F(SelfAbilitiesTest, StasisHoldsTheGuardianForItsTicksAndLeavesABoltWaiting) {
    Ability& bolt = give("Fireball");
    Ability& stasis = give("Stasis");
    casting->useAbility(bolt);
    ASSERT_TRUE(casting->useAbility(stasis));
    // Stasis has no target step of its own, so it leaves the cursor alone and the Fireball can
    // still be released later.
    EXPECT_EQ(casting->itemOnCursor(), &bolt);
    EXPECT_EQ(caster.energyPoints, 90);
    EXPECT_EQ(caster.inStasis, 3 * 1000 / kInterval);
    EXPECT_TRUE(caster.movesPaused);
    EXPECT_EQ(caster.regenerations, 1);
    EXPECT_EQ(buttons.cooldowns.back().first, "Stasis");
    EXPECT_EQ(caster.quickUpdates, 1);

    int ticks = 0;
    while (casting->countDownStasis() == StasisTick::Running) ++ticks;
    // Three seconds at 50 ms are 60 ticks: 59 report Running, and the 60th ends the stasis, gives
    // movement and tint back and leaves the loop. Later calls report None.
    EXPECT_EQ(ticks, 59);
    EXPECT_FALSE(caster.movesPaused);
    EXPECT_EQ(caster.tint, (Color{1, 1, 1}));
    EXPECT_EQ(caster.fullMarks, 1);
    EXPECT_EQ(casting->countDownStasis(), StasisTick::None);
}

TEST_F(SelfAbilitiesTest, TheShoutsOnTheGuardianRunOutTickByTick) {
    casting->useAbility(give("Shout of Carnage"));
    EXPECT_EQ(caster.carnageshout, 300);
    // The countdown returns true only on the tick that ends a shout: 299 calls stay false and the
    // 300th brings it to 0.
    for (int tick = 0; tick < 299; ++tick) EXPECT_FALSE(casting->countDownShouts());
    EXPECT_TRUE(casting->countDownShouts());
    EXPECT_EQ(caster.carnageshout, 0);
}

TEST_F(SelfAbilitiesTest, ShortOfEnergyNothingIsCastAndNoCooldownStarts) {
    Ability& clockwork = give("Clockwork");
    caster.energyPoints = 40;
    EXPECT_FALSE(casting->useAbility(clockwork));
    EXPECT_TRUE(buttons.cooldowns.empty());
    EXPECT_EQ(caster.texts, std::vector<std::string>{"Not enough Energy!"});
}

TEST_F(SelfAbilitiesTest, CommandsAndShoutsReachTheTowersInTheirArea) {
    Tower& near = build(3, 1, 1001);
    Tower& far = build(9, 1, 1001);
    caster.talents["Clockwork"] = 3;
    board->surroundings.guardian.clockworkTalent = 3;

    EXPECT_TRUE(casting->useAbility(give("Attack Command")));
    EXPECT_TRUE(near.state().extraAttack());
    EXPECT_FALSE(far.state().extraAttack());

    EXPECT_TRUE(casting->useAbility(give("Battle Shout")));
    EXPECT_GT(near.state().buffs().battleshout, 0);
    EXPECT_EQ(far.state().buffs().battleshout, 0);
    EXPECT_EQ(caster.battleshout, 15 * 1000 / kInterval);
    EXPECT_EQ(caster.fullUpdates, 1);

    // Clockwork reaches every tower: five seconds of overdrive and 16 − 3 of overheating.
    EXPECT_TRUE(casting->useAbility(give("Clockwork")));
    EXPECT_GT(far.state().buffs().overdrive, 0);
    // Comparing the ratio keeps the test free of the unit in which the buffs are stored: 13
    // seconds over 5 is 2.6 in ticks as well.
    EXPECT_NEAR(far.state().buffs().overheated / far.state().buffs().overdrive, 13.0 / 5, 1e-9);
    EXPECT_EQ(caster.energyPoints, 50);
}

TEST_F(SelfAbilitiesTest, TauntingShoutTauntsTheMonstersInItsCircleAfterAMoment) {
    Monster& near = orcAt(kHome + Vec2{80, 0});
    Monster& far = orcAt(kHome + Vec2{300, 0});
    ASSERT_TRUE(casting->useAbility(give("Taunting Shout")));
    // The cooldown starts with the cast, while the taunt itself comes later, so nearby monsters
    // are still untaunted here.
    EXPECT_EQ(buttons.cooldowns.size(), 1u);
    EXPECT_FALSE(near.isTaunted());
    wait(250);
    EXPECT_TRUE(near.isTaunted());
    EXPECT_EQ(near.enemy(), &hero);
    EXPECT_FALSE(far.isTaunted());
}

TEST_F(SelfAbilitiesTest, TheAuraOfAggressionSwitchedOnAndOffTwiceEndsWhereItBegan) {
    Ability& aura = give("Aura of Aggression");
    caster.talents["Aura of Aggression"] = 2;
    caster.itemStats["Aura of Aggression"] = 1;
    caster.aggressionIncrease = 0.5;
    // Two rounds show that nothing piles up: switching on adds talent 2 and item stat 1 to 0.5,
    // giving 3.5, and switching off takes the same 3 away.
    for (int round = 0; round < 2; ++round) {
        casting->useAbility(aura);
        EXPECT_TRUE(aura.active);
        EXPECT_TRUE(buttons.toggled["Aura of Aggression"]);
        EXPECT_EQ(caster.aggressionIncrease, 3.5);
        // Switching on and switching off each start a cooldown, so the button has to be enabled
        // before the next press. Two rounds make four cooldowns.
        buttons.enable(aura);
        casting->useAbility(aura);
        EXPECT_FALSE(buttons.toggled["Aura of Aggression"]);
        buttons.enable(aura);
    }
    EXPECT_EQ(caster.aggressionIncrease, 0.5);
    EXPECT_EQ(buttons.cooldowns.size(), 4u);
}

// Each pair holds the Tornado talent and the number of hits expected from it: one hit at 0, two at
// 10.
class WhirlwindTest : public SelfAbilitiesTest, public testing::WithParamInterface<std::pair<double, int>> {};

TEST_P(WhirlwindTest, TornadoDecidesHowOftenEachMonsterInReachIsHit) {
    const auto [tornado, hits] = GetParam();
    caster.talents["Tornado"] = tornado;
    caster.currentAction = GuardianAction::Fight;
    caster.guardianStats.minDamage = caster.guardianStats.maxDamage = 1;
    hero.offence.accuracy = 1000;
    Monster& near = orcAt(kHome + Vec2{40, 0});
    Monster& far = orcAt(kHome + Vec2{300, 0});
    const double hp = near.hp;
    // With damage fixed at 1, very high accuracy and no defence, the health lost equals the number
    // of hits.
    near.defence = {};

    ASSERT_TRUE(casting->useAbility(give("Whirlwind")));
    EXPECT_EQ(caster.currentAction, GuardianAction::Whirlwind);
    wait(1000);
    EXPECT_EQ(near.hp, hp - hits);
    EXPECT_EQ(far.hp, hp);
    // The whirl gives back the action it interrupted, here Fight and not Idle.
    EXPECT_EQ(caster.currentAction, GuardianAction::Fight);
}

INSTANTIATE_TEST_SUITE_P(Tornado, WhirlwindTest, testing::Values(std::pair(0.0, 1), std::pair(10.0, 2)));

TEST_F(SelfAbilitiesTest, IcenovaHurtsAroundTheGuardianAndAroundTheSupportTowerItCascadesTo) {
    Tower& support = build(8, 3, 1007);
    // The cascade sends a second nova out from the support tower, which is how an orc beside it is
    // hurt although the guardian's own nova is centred elsewhere.
    caster.guardianStats.cascade = 2;
    hero.offence.accuracy = 1000;
    Monster& near = orcAt(kHome + Vec2{60, 0});
    Monster& byTower = orcAt(support.position() + Vec2{0, -60});
    Monster& far = orcAt({400, 40});
    // All three orcs are of one kind and start with the same health, so one value serves for
    // comparing each of them.
    const double hp = far.hp;

    ASSERT_TRUE(casting->useAbility(give("Icenova")));
    EXPECT_EQ(caster.currentAction, GuardianAction::Move);
    EXPECT_EQ(caster.manaPoints, 60);
    wait(400);
    EXPECT_LT(near.hp, hp);
    EXPECT_LT(byTower.hp, hp);
    EXPECT_EQ(far.hp, hp);
    EXPECT_EQ(caster.currentAction, GuardianAction::Idle);
    // Two novas burst, but the impact sound is played once.
    EXPECT_EQ(std::ranges::count(caster.sounds, "spell_frostnova_impact"), 1);
}

}  // namespace
}  // namespace drunvald
