/*
 * Runs auras, consumables and the ammunition refill through the real GuardianCasting and reads the
 * results from the fake caster. Auras land in its auraEffects and used items in its consumables,
 * where each key holds one buff. Counting down is a step of its own: shots, time and spent buffs
 * only take a buff off the list when countDownConsumables runs, and its result tells whether one
 * ended.
 */
#include "tests/guardian/casting/casting_fixture.h"

namespace drunvald {
namespace {

constexpr std::string_view kArrows = "YT12;YS4;YR7;YA1;DM5;YC3;";
constexpr std::string_view kNets = "YT12;YS5;YR7;YA1;RO10;YC3;";
constexpr std::string_view kHealthPotion = "YT12;YS1;YR7;YA1;HP50;YC2;";
constexpr std::string_view kOrb = "YT12;YS3;YR7;YA1;HP400;YC2;";

class BuffsTest : public CastingTest {
protected:
    BuffsTest() {
        // The buff bar's place, from which the icon positions in the tests follow.
        caster.anchor = {.group = &root.add<Group>(), .h = 40, .left = 5, .top = 100};
        hero.hp = 500;
    }
    AuraItem aura(double value) const { return {.effects = {{.name = AuraEffectName::Damage, .value = value}}}; }
};

// The last two arguments are the range and the duration in seconds. The weaker pulse changes
// nothing while the stronger runs, so the stats are marked once, not twice.
TEST_F(BuffsTest, TheStrongerAuraHoldsWhileItRunsAndTheWeakerTakesOverAfterwards) {
    casting->getAuraEffects(aura(0.2), kHome, 100, 1);
    casting->getAuraEffects(aura(0.1), kHome, 100, 1);
    EXPECT_EQ(caster.auraEffects.valueOf(AuraEffectName::Damage), 0.2);
    EXPECT_EQ(caster.quickMarks, 1);

    // One second's worth of ticks and two to spare, so that the effect has surely ended.
    const int ticks = 1000 / kInterval + 2;
    for (int tick = 0; tick < ticks; ++tick) caster.auraEffects.countDown();
    EXPECT_EQ(caster.auraEffects.valueOf(AuraEffectName::Damage), 0);
    casting->getAuraEffects(aura(0.1), kHome, 100, 1);
    EXPECT_EQ(caster.auraEffects.valueOf(AuraEffectName::Damage), 0.1);
    EXPECT_EQ(caster.quickMarks, 2);
}

// The guardian keeps who sent the running effect: the stronger tower's, which a weaker pulse does not take over.
TEST_F(BuffsTest, ARunningAuraRecordsTheTowerThatSentIt) {
    // Reads the front entry afresh at each call, so an aura must be running when it is called.
    const auto source = [this] { return caster.auraEffects.entries().front().source; };
    casting->getAuraEffects(aura(0.2), kHome, 100, 1, 1012);
    EXPECT_EQ(source(), 1012);
    casting->getAuraEffects(aura(0.1), kHome, 100, 1, 1013);
    EXPECT_EQ(source(), 1012);
    casting->getAuraEffects(aura(0.2), kHome, 100, 1, 1014);
    EXPECT_EQ(source(), 1014) << "an equal value renews the effect, for its sender";
}

// The sender stands 1000 away: a range of 100 does not reach the guardian, while a range of 0
// means no limit.
TEST_F(BuffsTest, AnAuraReachesWithinItsRangeOrEverywhereWithoutOne) {
    casting->getAuraEffects(aura(0.1), kHome + Vec2{1000, 0}, 100, 1);
    EXPECT_EQ(caster.auraEffects.valueOf(AuraEffectName::Damage), 0);
    casting->getAuraEffects(aura(0.1), kHome + Vec2{1000, 0}, 0, 1);
    EXPECT_EQ(caster.auraEffects.valueOf(AuraEffectName::Damage), 0.1);
}

TEST_F(BuffsTest, EnhancedArrowsHoldTheirUsesWithTheExtrasAndTheMaterials) {
    caster.guardianStats.extraEnhancedArrows = 20;
    caster.guardianStats.more_enh_materials = 2;
    Item arrows = item(kArrows);
    ASSERT_TRUE(casting->useConsumable(arrows));
    EXPECT_EQ(arrows.count, 2);
    const ConsumableBuff& buff = caster.consumables.at(ConsumableKey::ProjTowerBaseDamage);
    // The arrows alone last 100 uses; with the 20 extra that makes 120, and the materials double
    // it to 240.
    EXPECT_EQ(buff.remainingUses, 240);
    EXPECT_EQ(casting->towerBuff(ConsumableKey::ProjTowerBaseDamage)->value, 5);
    ASSERT_TRUE(buff.infoText);
    EXPECT_EQ(buff.infoText->text(), "240");

    // The same arrows again are no stronger: nothing happens and nothing is used.
    EXPECT_FALSE(casting->useConsumable(arrows));
    EXPECT_EQ(arrows.count, 2);
}

// countTowerProjectiles only notes the shots; countDownConsumables takes them off the buff and
// renews its label. Of 100 uses, 60 shots leave 40, and the next 40 end the buff.
TEST_F(BuffsTest, TheArrowsCountDownWithTheTowersShotsAndEnd) {
    Item arrows = item(kArrows);
    ASSERT_TRUE(casting->useConsumable(arrows));
    casting->countTowerProjectiles(60);
    EXPECT_FALSE(casting->countDownConsumables());
    EXPECT_EQ(caster.consumables.at(ConsumableKey::ProjTowerBaseDamage).infoText->text(), "40");
    casting->countTowerProjectiles(40);
    EXPECT_TRUE(casting->countDownConsumables());
    EXPECT_FALSE(caster.consumables.contains(ConsumableKey::ProjTowerBaseDamage));
    EXPECT_EQ(caster.towerMarks, 1);
}

// A spent resurrection stays in the list until the next tick; further lethal hits before then must not revive again.
TEST_F(BuffsTest, AResurrectionIsSpentOnce) {
    Item orb = item(kOrb);
    ASSERT_TRUE(casting->useConsumable(orb));
    EXPECT_EQ(casting->spendResurrection(), 400);
    EXPECT_EQ(casting->spendResurrection(), std::nullopt);
    EXPECT_TRUE(casting->countDownConsumables());
    EXPECT_TRUE(caster.consumables.empty());
}

TEST_F(BuffsTest, ABuffWhoseTimeRunsOutEnds) {
    // Put straight into the list, without an item. The duration falls by one with each countdown:
    // 2 to 1 keeps the buff, 1 to 0 ends it.
    caster.consumables[ConsumableKey::TowerRootChance] = {.value = 10, .duration = 2};
    EXPECT_FALSE(casting->countDownConsumables());
    EXPECT_TRUE(casting->countDownConsumables());
    EXPECT_TRUE(caster.consumables.empty());
}

TEST_F(BuffsTest, NetsBesideArrowsMakeASecondIconOnTheBar) {
    Item arrows = item(kArrows), nets = item(kNets);
    casting->useConsumable(arrows);
    ASSERT_TRUE(casting->useConsumable(nets));
    const ConsumableBuff& first = caster.consumables.at(ConsumableKey::ProjTowerBaseDamage);
    const ConsumableBuff& second = caster.consumables.at(ConsumableKey::TowerRootChance);
    EXPECT_EQ(second.value, 10);
    ASSERT_TRUE(first.image && second.image);
    // Icons are placed by their centres, half the bar's height of 40 in from its left 5 and top
    // 100: 5 + 20 and 100 + 20. The second stands one height further right, at 25 + 40.
    EXPECT_EQ(first.image->position(), (Vec2{25, 120}));
    EXPECT_EQ(second.image->position(), (Vec2{65, 120}));
}

// A refused potion stays in the stack. One that is drunk fills the missing 20 and stops at maxHp.
TEST_F(BuffsTest, APotionHealsOnlyAHurtGuardian) {
    Item potion = item(kHealthPotion);
    hero.hp = hero.maxHp;
    EXPECT_FALSE(casting->useConsumable(potion));
    EXPECT_EQ(potion.count, 2);
    hero.hp = hero.maxHp - 20;
    EXPECT_TRUE(casting->useConsumable(potion));
    EXPECT_EQ(hero.hp, hero.maxHp);
    EXPECT_EQ(potion.count, 1);
}

// A spent orb waits in the list for the next tick; it is no longer held, so a new orb takes its place at once.
TEST_F(BuffsTest, AnOrbGivesOneResurrectionAndAnotherOnlyOnceThatIsSpent) {
    Item orb = item(kOrb);
    ASSERT_TRUE(casting->useConsumable(orb));
    EXPECT_TRUE(casting->holdsResurrection());
    hero.hp = hero.maxHp;
    EXPECT_FALSE(casting->useConsumable(orb));
    EXPECT_EQ(orb.count, 1);

    // Sets by hand the mark of a spent orb, without a lethal hit. The health is still full, so it
    // was the held orb, not the health, that made the earlier use fail.
    caster.consumables.at(ConsumableKey::Resurrection).freeConsumable = true;
    EXPECT_FALSE(casting->holdsResurrection());
    EXPECT_TRUE(casting->useConsumable(orb));
    EXPECT_TRUE(casting->holdsResurrection());
    EXPECT_EQ(caster.consumables.at(ConsumableKey::Resurrection).value, 400);
}

TEST_F(BuffsTest, TheRefillBesideASupportTowerFillsTheChargesForSeventyFiveEnergy) {
    Ability& stunBomb = give("Stun Bomb");
    stunBomb.ammo = 0;
    stunBomb.maxAmmo = 3;
    // give() has enabled the button; clearing it lets the check below show that the refill enables
    // it again.
    buttons.enabled.clear();

    caster.energyPoints = 80;
    EXPECT_FALSE(casting->refreshAmmunition());
    EXPECT_EQ(caster.texts, std::vector<std::string>{"No support tower in range!"});

    // With a tower in reach only the price decides: 70 is short of 75 and leaves the charges at 0,
    // while 80 pays and leaves 5.
    build(3, 3, 1007);
    caster.energyPoints = 70;
    EXPECT_FALSE(casting->refreshAmmunition());
    EXPECT_EQ(stunBomb.ammo, 0);

    caster.energyPoints = 80;
    EXPECT_TRUE(casting->refreshAmmunition());
    EXPECT_EQ(stunBomb.ammo, 3);
    EXPECT_TRUE(buttons.isEnabled(stunBomb));
    EXPECT_EQ(caster.energyPoints, 5);
    wait(300);
    EXPECT_EQ(std::ranges::count(caster.sounds, "metallic_clang_1"), 3);

    // Full already: in reach, but nothing is spent.
    caster.energyPoints = 80;
    EXPECT_TRUE(casting->refreshAmmunition());
    EXPECT_EQ(caster.energyPoints, 80);
}

}  // namespace
}  // namespace drunvald
