/*
 * Checks the damage rules against numbers worked by hand. Two DummyUnits share one damage context;
 * a test sets their offence and defence, strikes, then reads the health left and what the units
 * recorded. Health carries over between strikes unless it is set again.
 */
#include "combat/rules/damage.h"

#include <gtest/gtest.h>

#include "tests/combat/rules/dummy_unit.h"

namespace drunvald {
namespace {

struct DamageTest : testing::Test {
    bool strike() {
        return dealDamage(context, target, {.damage = 100, .attacker = &attacker, .damageType = DamageType::Physical});
    }

    Random random;
    std::vector<double> armMultis = {10, 100};
    DamageContext context{random, armMultis};
    DummyUnit attacker;
    DummyUnit target;
};

TEST_F(DamageTest, ScalesByHandWorkedNumbers) {
    // Each row starts from 100 fire damage. A resistance of 25 counts like 0.25, while 1 stops
    // everything. Penetration can push resistance below zero: 0.25 - 0.45 = -0.2 gives 120. Armour
    // without damageRed takes armour / (armour + table entry), so 300 / 400 leaves 25. The crit
    // makes 200, which proj_res cuts to 150; dot_res leaves a direct hit alone.
    const struct {
        Offence offence;
        Defence defence;
        double dealt;
    } cases[] = {
        {{}, {.resistances = {.fire_res = 25}}, 75},
        {{}, {.resistances = {.fire_res = 1}}, 0},
        {{.resistancePenetration = {.fire_res = 0.45}}, {.resistances = {.fire_res = 0.25}}, 120},
        {{.Armourpenetration = 0.5}, {.armour = 10, .damageRed = 0.3}, 85},
        {{}, {.armour = 300}, 25},
        {{}, {.armour = 10, .damageRed = 0.4, .brokenArmour = 30}, 90},
        {{.spellcrit = 1, .critMultiplier = 200}, {.proj_res = 0.25, .dot_res = 0.5}, 150},
        {{.extraDamage_frost = 50}, {.resistances = {.frost_res = 0.6}}, 120},
        {{.incinerating = 0.2}, {.dodge = 1, .damageRedMulti = 0.5}, 60},
    };
    attacker.level = 7;  // Beyond the armour table, so its last entry counts.
    for (const auto& each : cases) {
        attacker.offence = each.offence;
        // Assigning the row's offence has replaced the accuracy that DummyUnit's constructor set.
        attacker.offence.accuracy = 1000;
        target.defence = each.defence;
        target.hp = 1000;
        const bool result = dealDamage(context, target,
                                       {.damage = 100,
                                        .attacker = &attacker,
                                        .damageType = DamageType::Spell,
                                        .damageElement = DamageElement::Fire,
                                        .projectile = true});
        EXPECT_EQ(1000 - target.hp, each.dealt);
        EXPECT_EQ(result, each.dealt > 0);
    }
}

TEST_F(DamageTest, AnExecutedCritReplacesTheBlockMark) {
    attacker.offence.crit = 1;
    attacker.offence.executionMultiplier = 2;
    target.defence.blockchance = 1;
    target.hp = 400;
    EXPECT_TRUE(strike());
    EXPECT_EQ(target.hp, 250);
    EXPECT_EQ(target.blocks, 1);
    EXPECT_EQ(target.numbers.at(0).mark, "!");
    EXPECT_EQ(target.numbers.at(0).scale, 2.25);
}

// The first hit deals 50 and the second 100, since the break of 15, capped at the 10 armour
// present, then cancels the reduction.
TEST_F(DamageTest, ArmourBreaksOnceAndCountsFromTheNextHit) {
    attacker.offence.armourbreak = 15;
    target.defence = {.armour = 10, .damageRed = 0.5};
    strike();
    strike();
    EXPECT_EQ(target.hp, 850);
    EXPECT_EQ(target.defence.brokenArmour, 10);
    EXPECT_EQ(target.armourBreaks, 1);
}

TEST_F(DamageTest, ThornsAnswerAParriedBlowAndAreNotReflected) {
    target.defence = {.parry = 1, .thorns = 600};
    attacker.defence.thorns = 50;
    EXPECT_FALSE(strike());
    EXPECT_EQ(attacker.hp, 400);
    EXPECT_EQ(target.numbers.size(), 1u);
    // The attacker has 400 health left, so 600 thorns kill it.
    strike();
    EXPECT_EQ(target.kills, 1);
    strike();  // The dead strike no more.
    EXPECT_EQ(target.numbers.size(), 2u);
}

TEST_F(DamageTest, PoisonAddsUpAndTicksThroughArmour) {
    for (int i = 0; i < 2; ++i) dealDamage(context, target, {.damage = 100, .attacker = &attacker, .poisoning = 0.1});
    target.defence.armour = 500;
    target.defence.resistances.poison_res = 0.25;
    // Two hits took 200 and left 10 poison each; 20 * 0.75 = 15 more makes 785.
    takePoisonDamage(target, target.defence.poisonDamage, true);
    EXPECT_EQ(target.hp, 785);
}

TEST_F(DamageTest, OnlyTheRollHasALeastHitChance) {
    EXPECT_DOUBLE_EQ(calcHitChance(10, 12, 5), 93.5);
    EXPECT_LT(calcHitChance(1, 101, 0), 0);
    target.level = 101;
    int landed = 0;
    // No attacker is passed, so DummyUnit's accuracy plays no part. A floor of 5% means about 500
    // hits.
    for (int i = 0; i < 10000; ++i) landed += dealDamage(context, target, {.displayDamage = false});
    EXPECT_NEAR(landed, 500, 80);
}

}  // namespace
}  // namespace drunvald
