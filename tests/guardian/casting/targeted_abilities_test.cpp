/*
 * Covers the abilities that are released at a point: bombs, turrets, fire spells and Teleport. The
 * local castAt() puts the ability on the cursor and releases it, and the effect follows after a
 * wait, when the pose has run. Tests that study the shots set the field's launcher to a recording
 * one; tests that need real hits set it to the field's projectiles and let the battle run with
 * fight(). Repeated casts have to enable the button again and, where the cost adds up, refill the
 * points.
 */
#include "tests/guardian/casting/casting_fixture.h"

namespace drunvald {
namespace {

class TargetedAbilitiesTest : public CastingTest {
protected:
    /// Both steps at once, as a tap on the map does.
    bool castAt(Ability& ability, Vec2 point) {
        casting->useAbility(ability);
        return casting->castAtCursor(point);
    }
};

TEST_F(TargetedAbilitiesTest, BombshowerThrowsItsBombsAtThePointAndScattersTheRest) {
    field.launcher = &launcher;
    Ability& bombs = give("Bombshower");
    bombs.additionalProjectiles = 0.6;
    caster.guardianStats.minDamage = 10;
    caster.guardianStats.maxDamage = 20;
    caster.guardianStats.explosivesQuality = 2;
    const Vec2 point = kHome + Vec2{200, 0};
    // The scatter grows with the distance of the throw, 200 here. In the bound below the block
    // size cancels out: 3 * 0.6 * 0.7 * 200 / 3 = 84 on each axis, and the square root of two
    // covers the diagonal, about 119.
    const double spread = 0.7 * 200 / (3 * kBlock);
    int four = 0;
    for (int cast = 0; cast < 40; ++cast) {
        launcher.shots.clear();
        buttons.enable(bombs);
        caster.energyPoints = 100;
        ASSERT_TRUE(castAt(bombs, point));
        wait(400);
        ASSERT_GE(launcher.shots.size(), 3u);
        ASSERT_LE(launcher.shots.size(), 4u);
        // Three bombs are certain and 0.6 is the chance of a fourth, so 40 casts bring about 24 of
        // them. The limits below are wide enough for ordinary luck.
        four += launcher.shots.size() == 4 ? 1 : 0;
        // The first bomb is exempt from the scatter and goes exactly to the point.
        EXPECT_EQ(*launcher.shots[0].targetPoint, point);
        for (const ProjectileShot& shot : launcher.shots) {
            // Damage is 1.3 times the quality 2 times a roll from 10 to 20, so it lies between 26
            // and 52.
            EXPECT_GE(shot.damage, 1.3 * 2 * 10);
            EXPECT_LE(shot.damage, 1.3 * 2 * 20);
            EXPECT_LE(distance(*shot.targetPoint, point), 3 * 0.6 * kBlock * spread * std::sqrt(2.0) + 1e-9);
        }
    }
    EXPECT_GT(four, 10);
    EXPECT_LT(four, 35);
    EXPECT_EQ(caster.energyPoints, 90);
}

TEST_F(TargetedAbilitiesTest, AStunBombHurtsAndStunsWhatStandsInItsBurstAndSpendsItsCharge) {
    Ability& stunBomb = give("Stun Bomb");
    stunBomb.ammo = stunBomb.maxAmmo = 1;
    caster.guardianStats.minDamage = caster.guardianStats.maxDamage = 5;
    Monster& hit = orcAt(kHome + Vec2{200, 0});
    Monster& spared = orcAt(kHome + Vec2{200, 200});
    const double hp = hit.hp;

    ASSERT_TRUE(castAt(stunBomb, hit.position()));
    EXPECT_EQ(stunBomb.ammo, 0);
    EXPECT_EQ(buttons.ammoLabels, std::vector<int>{0});
    // The throw has not left yet, as no time has passed since the cast, so a launcher set now
    // still receives the bomb.
    field.launcher = &field.projectiles;
    fight(2000);
    EXPECT_LT(hit.hp, hp);
    EXPECT_TRUE(hit.isStunned());
    EXPECT_FALSE(spared.isStunned());

    // Without a charge the button stays off after the cooldown, and a use is refused without a word.
    buttons.endCooldown(stunBomb);
    EXPECT_FALSE(buttons.isEnabled(stunBomb));
    // Enabling the button by force leaves the missing charge as the only reason for the refusal.
    buttons.enable(stunBomb);
    casting->useAbility(stunBomb);
    EXPECT_FALSE(casting->castAtCursor(hit.position()));
    EXPECT_TRUE(caster.texts.empty());
}

TEST_F(TargetedAbilitiesTest, ExtraTurretChanceAboveOneGivesTwoTurretsAndAThirdByChance) {
    Ability& turret = give("Auto Turret");
    caster.guardianStats.turret.extraTurretChance = 1.3;
    caster.talents["Auto Turret"] = 2;
    std::set<std::size_t> counts;
    for (int cast = 0; cast < 30; ++cast) {
        // Counting afresh for each cast keeps the turrets of earlier casts out of the result.
        const std::size_t before = field.allies.size();
        buttons.enable(turret);
        caster.energyPoints = 100;
        ASSERT_TRUE(castAt(turret, kHome + Vec2{60, 0}));
        wait(400);
        counts.insert(field.allies.size() - before);
    }
    // A chance of 1.3 means one sure extra turret and a 0.3 chance of another, so both totals
    // should turn up within 30 casts.
    EXPECT_EQ(counts, (std::set<std::size_t>{2, 3}));
    auto* summoned = dynamic_cast<Monster*>(field.allies.back().get());
    ASSERT_NE(summoned, nullptr);
    EXPECT_EQ(summoned->item.id, 10001);
    EXPECT_EQ(caster.sequences.front(), "_THROW");
}

TEST_F(TargetedAbilitiesTest, AFireballLandsOnTheFirstMonsterAndReportsTheKill) {
    Ability& fireball = give("Fireball");
    field.launcher = &field.projectiles;
    caster.guardianStats.spelldamage = 100;
    Monster& orc = orcAt(kHome + Vec2{200, 0});
    ASSERT_TRUE(castAt(fireball, orc.position()));
    fight(3000);
    EXPECT_FALSE(orc.isStanding());
    EXPECT_EQ(caster.kills, 1);
}

TEST_F(TargetedAbilitiesTest, ArmageddonRaisesItsChanceWithEachFireballAndTowerFireballsLowerIt) {
    field.launcher = &launcher;
    Ability& fireball = give("Fireball");
    caster.guardianStats.armageddon = 5;
    for (int cast = 0; cast < 3; ++cast) {
        buttons.enable(fireball);
        castAt(fireball, kHome + Vec2{100, 0});
    }
    EXPECT_TRUE(casting->armageddonInstalled());
    // The base of 0.05 for a stat of 5 rises by 0.05 with each of the three Fireballs.
    EXPECT_NEAR(caster.guardianStats.armageddon_chance, 0.2, 1e-9);

    wait(400);
    // Drops the guardian's own three shots, so that those recorded from here on belong to the
    // tower volleys alone.
    launcher.shots.clear();
    int volleys = 0;
    for (int volley = 0; volley < 200; ++volley) casting->castArmageddon({500, 40}, {600, 120});
    wait(400);
    volleys = static_cast<int>(launcher.shots.size());
    EXPECT_GT(volleys, 0);
    // Each volley that fires lowers the chance by 0.01, but not below the base: 15 volleys take
    // 0.2 down to 0.05, and further ones leave it there. The number is random, so it is taken from
    // the shots.
    EXPECT_NEAR(caster.guardianStats.armageddon_chance, std::max(0.05, 0.2 - 0.01 * volleys), 1e-9);
    EXPECT_EQ(launcher.shots.front().from.y, 40 - 0.22 * kBlock);
    // A tower's Fireball carries no kill callback, unlike a shot that credits the guardian.
    EXPECT_FALSE(launcher.shots.front().onKill);
}

TEST_F(TargetedAbilitiesTest, RingOfFireLeavesItsBurningGroundForItsTime) {
    Ability& ring = give("Ring of Fire");
    caster.talents["Ring of Fire"] = 2;
    caster.guardianStats.spelldamage = 2;
    ASSERT_TRUE(castAt(ring, kHome + Vec2{100, 0}));
    wait(400);
    ASSERT_EQ(field.groundEffects.size(), 1u);
    const GroundEffect& effect = *field.groundEffects[0];
    EXPECT_EQ(effect.id, 3503);
    EXPECT_EQ(effect.damage, 21 * 2);
    // Seven seconds at 50 ms a tick are 140 ticks.
    EXPECT_EQ(effect.remainingDuration, 7 * 1000 / kInterval);
    EXPECT_EQ(caster.manaPoints, 100 - 72);
}

TEST_F(TargetedAbilitiesTest, TeleportCarriesTheFirstMonstersOfTheListAlongAtTheirOffsets) {
    Ability& teleport = give("Teleport");
    // Room for two takes the first two in the monster list, whatever their distance: the second
    // stands 40 away and goes along, while the third stands only 30 away and stays.
    teleport.transportCount = 2;
    teleport.inf_range = true;
    Monster& first = orcAt(kHome + Vec2{30, 0});
    Monster& second = orcAt(kHome + Vec2{0, 40});
    Monster& third = orcAt(kHome + Vec2{-30, 0});
    const Vec2 target{700, 120};

    ASSERT_TRUE(castAt(teleport, target));
    EXPECT_EQ(caster.sequences.back(), "_ATTACK");
    wait(300);
    EXPECT_EQ(hero.position(), target);
    EXPECT_EQ(first.position(), (target + Vec2{30, 0}));
    EXPECT_EQ(second.position(), (target + Vec2{0, 40}));
    EXPECT_EQ(third.position(), (kHome + Vec2{-30, 0}));
    EXPECT_EQ(first.enemy(), &hero);
}

}  // namespace
}  // namespace drunvald
