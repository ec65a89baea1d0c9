/*
 * Exercises the special attacks of monsters on a small battlefield, from the wait an attack starts
 * with to the shots, buffs, spawned monsters and building sites that come of it. A test places
 * units in the field, lets act() run the passes that count waits down and use attacks, and lets
 * wait() or fight() carry animations to their end. Results are then read from the launcher's
 * recorded shots, the units' aura effects and the field's monster list. That state lasts for a
 * whole test, so tests that loop over cases must clear what an earlier case would distort. Several
 * checks sit on purpose between the start of an animation and its end, because the effect must not
 * show before then.
 */
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "tests/combat/world/battlefield_fixture.h"

namespace drunvald {
namespace {

constexpr int kOrc = 2041;
constexpr int kCrawlerNest = 2009;
constexpr int kFrostGolem = 2021;
constexpr int kMountainTroll = 2025;
constexpr int kTreasureDemon = 2000;
constexpr int kSite = 2048;
constexpr int kOrcishTurret = 2049;

constexpr int kFireball = 20121;
constexpr int kFrostarmour = 20124;
constexpr int kSpawnFrostgolem = 20126;
constexpr int kMendingChant = 20127;
constexpr int kBloodlust = 20128;
constexpr int kStealth = 20129;
constexpr int kWhirlingAxe = 20131;
constexpr int kBuildTurret = 20133;
constexpr int kDemonicHealing = 20137;
constexpr int kAxeStorm = 20138;

/// A shot in the air that records what the deflecting monster does with it.
struct FakeShot final : Group, Deflectable {
    // Only the pointer to the list is kept, so the list must outlive the shot. Null is accepted
    // and stands for a shot without a list of victims.
    FakeShot(Group& parent, Vec2 at, const UnitList* hits) : Group(parent), hits(hits) { setPosition(at); }

    bool isFlying() const override { return flying; }
    const UnitList* victims() const override { return hits; }
    Vec2 where() const override { return position(); }
    // Ends the flight and hands over what a returned shot is built from. The id, size and colour
    // are fixed values that the troll test looks for again in the launcher.
    DeflectedShot deflect() override {
        flying = false;
        ++deflected;
        return {.from = position(), .projectileID = 4006, .size = 18, .fillColor = Color{1, 0.5, 0}};
    }
    void shootDown() override {
        flying = false;
        ++shotDown;
    }

    // The address of the list tells whose side the shot is on: &field.monsters marks one that
    // threatens the troll, &field.allies one from the troll's own side.
    const UnitList* hits;
    bool flying = true;
    int deflected = 0;
    int shotDown = 0;
};

// Adds short ways to set up an attacker that is ready to strike, a fake shot in the air and a
// search by monster id.
class MonsterAttacksTest : public BattlefieldTest {
protected:
    /// A battle tick for each frame, so that the looks and the blows keep pace with the ticks.
    void fight(int ticks) {
        for (int count = 0; count < ticks; ++count) {
            act();
            tick();
        }
    }
    // Uses the orc as the body for whichever attack is tested and gives the attack a wait of 0, so
    // it is due on the first pass. The position in params is overwritten by the at argument.
    Monster& caster(int attack, Vec2 at = {100, 100}, MonsterParams params = {}) {
        params.position = at;
        Monster& monster = spawn(kOrc, params);
        monster.addSpecialAttack(attack, 0);
        return monster;
    }
    FakeShot& shot(Vec2 at, const UnitList* hits) {
        FakeShot& flying = field.layers.projectiles.add<FakeShot>(at, hits);
        // The shot has to be in the deflectable list as well as in the projectile layer. The entry
        // names one object twice, through its Deflectable side and as the shot itself.
        field.deflectableList.emplace_back(static_cast<Deflectable&>(flying), flying);
        return flying;
    }
    std::vector<Monster*> monstersOf(int id) {
        std::vector<Monster*> found;
        for (const Ref<BattleUnit>& unit : field.monsters) {
            // The cast yields null for an empty reference and for a unit that is no monster, and
            // both are skipped. Dead monsters are still found, since isAlive is not looked at.
            auto* monster = dynamic_cast<Monster*>(unit.get());
            if (monster && monster->id == id) found.push_back(monster);
        }
        return found;
    }
};

// A tick lasts 50 milliseconds, which makes 20 ticks a second. Cooldowns are counted in ticks.
constexpr double kTicksPerSecond = 1000 / 50.0;

TEST_F(MonsterAttacksTest, AddsEachKnownAttackOnceWithItsCooldownAndARandomFirstWait) {
    Monster& orc = spawn(kOrc, {.cdModifier = 2});
    orc.addSpecialAttack(kFireball);
    // The repeated id and the unknown one below must both be dropped without effect, so four calls
    // leave two entries.
    orc.addSpecialAttack(kFireball);
    orc.addSpecialAttack(99999);
    orc.addSpecialAttack(kFrostarmour, 0);
    ASSERT_EQ(orc.specialAttacks().size(), 2U);
    const SpecialAttack& fireball = orc.specialAttacks()[0];
    // 15 seconds are 300 ticks, and the modifier of 2 makes them 600.
    EXPECT_EQ(fireball.cooldown, 15 * kTicksPerSecond * 2);
    // 3 to 7 whole seconds, without the modifier.
    EXPECT_GE(fireball.remainingCooldown, 3 * kTicksPerSecond);
    EXPECT_LE(fireball.remainingCooldown, 7 * kTicksPerSecond);
    // The possible waits are 60, 80, 100, 120 and 140 ticks, so dividing by 20 leaves nothing
    // over.
    EXPECT_EQ(std::fmod(fireball.remainingCooldown, kTicksPerSecond), 0);
    // A wait passed as second argument replaces the random one.
    EXPECT_EQ(orc.specialAttacks()[1].remainingCooldown, 0);

    // The demon has its attacks from being spawned, without a call to addSpecialAttack. Comparing
    // vectors checks their order too.
    const Monster& demon = spawn(kTreasureDemon);
    std::vector<int> ids;
    for (const SpecialAttack& entry : demon.specialAttacks()) ids.push_back(entry.item->id);
    EXPECT_EQ(ids, (std::vector<int>{20102, 20121, 20129, 20130, 20131}));

    Monster& dead = spawn(kOrc);
    dead.isAlive = false;
    dead.addSpecialAttack(kFireball);
    EXPECT_TRUE(dead.specialAttacks().empty());
}

TEST_F(MonsterAttacksTest, AShotAtAPointNeedsAFoeInsideTheReachAndElseRetriesSoon) {
    struct Case {
        // Distance in pixels to the right of the caster; empty means that no foe is placed at all.
        std::optional<double> foeAt;
        std::size_t shots;
    };
    // The fireball reaches 4 cells, 320 pixels.
    for (const Case& one : {Case{{}, 0}, Case{320, 0}, Case{200, 1}}) {
        // Without clearing all three, a foe or a shot from the previous case would be counted in
        // this one.
        field.allies.clear();
        field.monsters.clear();
        launcher.shots.clear();
        Monster& golem = caster(kFireball);
        if (one.foeAt) ally({100 + *one.foeAt, 100});
        act();
        ASSERT_EQ(launcher.shots.size(), one.shots) << one.foeAt.value_or(-1);
        const SpecialAttack& entry = golem.specialAttacks()[0];
        if (one.shots == 0) {
            // A try that finds no foe costs exactly a tenth of the cooldown, while a shot costs
            // the full cooldown spread by a quarter either way. With a cooldown of 300 ticks that
            // is 30 against 225 to 375.
            EXPECT_EQ(entry.remainingCooldown, 0.1 * entry.cooldown);
            continue;
        }
        EXPECT_GE(entry.remainingCooldown, 0.75 * entry.cooldown);
        EXPECT_LE(entry.remainingCooldown, 1.25 * entry.cooldown);
        const ProjectileShot& fired = launcher.shots[0];
        // The shot gets a copy of where the foe stood, 100 + 200 = 300, and no target to follow.
        EXPECT_EQ(fired.targetPoint, (Vec2{300, 100}));
        EXPECT_FALSE(fired.target);
        // The shot leaves ahead of the golem's centre and above it, since y grows downwards. For a
        // size of 100 the offset would be 30 and -22.
        EXPECT_EQ(fired.from, (golem.position() + Vec2{0.3 * golem.size, -0.22 * golem.size}));
        EXPECT_EQ(fired.size, 0.25 * golem.size);
        EXPECT_EQ(fired.projectileID, 4003);
        EXPECT_EQ(fired.enemies, &field.allies);
        EXPECT_EQ(fired.attacker.get(), static_cast<Attacker*>(&golem));
        EXPECT_EQ(fired.damage, golem.damage());
        EXPECT_FALSE(fired.fillColor);
    }
}

TEST_F(MonsterAttacksTest, AShootAnimationFiresAScatteredVolleyWhenItEndsAndOnlyAtALivingTarget) {
    Dummy& guardian = ally({300, 100});
    // With an even chance of a fourth axe, twelve volleys are all of one length only once in 2048
    // runs, so both lengths can be expected below.
    constexpr int kShooters = 12;
    std::vector<Monster*> shooters;
    shooters.reserve(kShooters);
    for (int count = 0; count < kShooters; ++count) shooters.push_back(&caster(kAxeStorm));
    act();
    // The pass only starts the animation and takes the shooter off its path; the axes fly when the
    // animation ends.
    EXPECT_TRUE(launcher.shots.empty());
    EXPECT_EQ(shooters[0]->look()->sequence(), "_ATTACK");
    EXPECT_FALSE(shooters[0]->isOnPath());
    wait(1000);

    // Three axes and half a chance of a fourth; 200 of 400 pixels away, they scatter by whole pixels of 80 times 0.6.
    std::map<const Attacker*, std::vector<Vec2>> volleys;
    // The launcher keeps the shots of all shooters in one list. Grouping them by attacker
    // preserves their order, so the first point of each volley is its first axe.
    for (const ProjectileShot& fired : launcher.shots) volleys[fired.attacker.get()].push_back(*fired.targetPoint);
    ASSERT_EQ(volleys.size(), std::size_t{kShooters});
    std::set<std::size_t> sizes;
    for (const auto& [shooter, points] : volleys) {
        sizes.insert(points.size());
        // The first axe goes straight at the target; only the later ones scatter.
        EXPECT_EQ(points[0], guardian.position());
        for (std::size_t index = 1; index < points.size(); ++index) {
            for (const double offset : {points[index].x - 300, points[index].y - 100}) {
                // Dividing by 0.6 recovers the whole-pixel draw: an offset of 48 comes from 80,
                // one of -0.6 from -1. Each axis is bounded by itself, so the points fill a square
                // and not a circle.
                const double steps = offset / 0.6;
                EXPECT_LE(std::abs(steps), 80 + 1e-9);
                EXPECT_NEAR(steps, std::round(steps), 1e-9);
            }
        }
    }
    EXPECT_EQ(sizes, (std::set<std::size_t>{3, 4}));

    launcher.shots.clear();
    caster(kWhirlingAxe);
    act();
    // The target dies after the animation has begun and before it ends. Zero hp is enough for the
    // throw to be dropped.
    guardian.hp = 0;
    wait(1000);
    EXPECT_TRUE(launcher.shots.empty());
}

TEST_F(MonsterAttacksTest, AnArtilleryGolemStandsWhileItHasATargetAndWalksOnWithout) {
    Monster& golem = spawn(2016, {.position = {100, 100}, .path = PixelPath{{100, 100}, {3000, 100}}});
    ASSERT_TRUE(golem.isOnPath());
    Dummy& guardian = ally({500, 100});
    // Stops at the first shot, so the standing golem is looked at right after it has fired. The
    // limit of 400 keeps a golem that never fires from hanging the test.
    for (int tick = 0; tick < 400 && launcher.shots.empty(); ++tick) fight(1);
    ASSERT_EQ(launcher.shots.size(), 1U);
    EXPECT_EQ(launcher.shots[0].fillColor->r, 0.1);
    EXPECT_FALSE(golem.isOnPath());
    EXPECT_EQ(golem.look()->sequence(), "_IDLE");
    const Vec2 stood = golem.position();
    wait(1000);
    EXPECT_EQ(golem.position(), stood);

    guardian.hp = 0;
    // The golem notices that its target is gone only when the attack comes due again, so the rest
    // of the wait is run down plus one pass.
    act(static_cast<int>(golem.specialAttacks()[0].remainingCooldown) + 1);
    EXPECT_TRUE(golem.isOnPath());
    wait(1000);
    EXPECT_GT(golem.x, stood.x);
}

TEST_F(MonsterAttacksTest, AUnitWithMoreThanThreeAttacksPutsOffTheOthersByASecond) {
    // Stealth on itself is always used; the others wait.
    const std::vector<int> others = {kFireball, kFrostarmour, kWhirlingAxe, 20102};
    // The count includes the stealth attack that caster() adds, so three is the largest number
    // without a delay.
    for (const std::size_t count : {3U, 4U, 5U}) {
        Monster& unit = caster(kStealth);
        for (std::size_t index = 0; index + 1 < count; ++index) unit.addSpecialAttack(others[index], 100);
        unit.performAction();
        // One pass takes a tick off each waiting attack, 100 to 99. From four attacks on, the use
        // of stealth adds 20 ticks to the others, which gives 119.
        const double expected = count > 3 ? 100 + kTicksPerSecond - 1 : 99;
        for (std::size_t index = 1; index < count; ++index) {
            EXPECT_EQ(unit.specialAttacks()[index].remainingCooldown, expected) << count;
        }
        EXPECT_GE(unit.specialAttacks()[0].remainingCooldown, 0.75 * unit.specialAttacks()[0].cooldown);
    }
}

TEST_F(MonsterAttacksTest, ACrawlerNestMakesOneSpiderlingAtATimeThenFourAndDiesOfIt) {
    Monster& nest = spawn(kCrawlerNest, {.spawn = {.difficulty = 4}});
    // Each use costs a fifth of the full hp, rounded up, so the fifth use must be the last. With
    // 102 hp a share is 21 and five uses take 105; the hp is expected to go below zero and not to
    // be cut off there.
    const double share = std::ceil(nest.maxHp / 5);
    std::vector<std::size_t> made;
    std::vector<double> hp;
    for (int tick = 0; tick < 5000 && nest.isAlive; ++tick) {
        const std::size_t before = field.monsters.size();
        nest.performAction();
        // Most passes only count the wait down, so a use is recognised by the growth of the
        // monster list.
        if (field.monsters.size() == before) continue;
        made.push_back(field.monsters.size() - before);
        hp.push_back(nest.hp);
    }
    EXPECT_EQ(made, (std::vector<std::size_t>{1, 1, 1, 1, 4}));
    EXPECT_FALSE(nest.isAlive);
    for (std::size_t use = 0; use < hp.size(); ++use) EXPECT_EQ(hp[use], nest.maxHp - share * (use + 1));

    // A freshly spawned monster supplies the level to compare with. It joins the end of the list,
    // behind the spiderlings, and is therefore left out by the bound of the loop.
    const double expectedLevel = spawn(2001, {.spawn = {.difficulty = 2}}).difficulty();
    // Index 0 is the nest itself; the 1 + 1 + 1 + 1 + 4 spiderlings fill 1 to 8.
    for (std::size_t index = 1; index < 9; ++index) {
        const auto& spiderling = dynamic_cast<const Monster&>(*field.monsters[index]);
        EXPECT_TRUE(spiderling.id == 2001 || spiderling.id == 2002);
        EXPECT_EQ(spiderling.difficulty(), expectedLevel);
        EXPECT_EQ(spiderling.rewardMulti(), 0);
    }
}

TEST_F(MonsterAttacksTest, ASpawnedFrostGolemStandsTwoLevelsBelowItsSpawnerAndWalksItsPath) {
    Monster& boss = caster(kSpawnFrostgolem, {40, 40},
                           {.path = PixelPath{{40, 40}, {400, 40}}, .spawn = {.difficulty = 20, .robusteness = 2}});
    act();
    const std::vector<Monster*> golems = monstersOf(kFrostGolem);
    ASSERT_EQ(golems.size(), 1U);
    const Monster& golem = *golems[0];
    // The level 18 golem for comparison enters the field only here, after the golems were
    // collected; earlier it would have been counted among them.
    EXPECT_EQ(golem.difficulty(), spawn(kFrostGolem, {.spawn = {.difficulty = 18}}).difficulty());
    EXPECT_EQ(golem.rewardMulti(), 1);
    EXPECT_LT(distance(golem.position(), boss.position()), kBlock / 2);
    EXPECT_TRUE(golem.isOnPath());
    EXPECT_EQ(golem.look()->sequence(), "_WALK");
}

TEST_F(MonsterAttacksTest, ABuffGoesToOneWhoLacksItWhenTheCastEnds) {
    Monster& magus = caster(kFrostarmour);
    Monster& near = spawn(kOrc, {.position = {200, 100}});
    Monster& far = spawn(kOrc, {.position = {400, 100}});
    const auto armoured = [](const Monster& unit) {
        return unit.returnAuraEffectByName(AuraEffectName::Frostarmour) != nullptr;
    };
    act();
    EXPECT_EQ(magus.look()->sequence(), "_ATTACK");
    EXPECT_FALSE(armoured(magus) || armoured(near));
    wait(1000);
    // On two booleans, unequal means exactly one is true. Either of the two may be chosen, the
    // caster included.
    EXPECT_NE(armoured(magus), armoured(near));
    EXPECT_EQ(field.looks.count("Frostarmour"), 0);

    // Seven seconds of armour outlast the next cast, which therefore goes to the other one.
    fight(130);
    wait(1000);
    EXPECT_TRUE(armoured(magus) && armoured(near));
    EXPECT_FALSE(armoured(far));
}

TEST_F(MonsterAttacksTest, TheFirstEffectChoosesWhoIsBuffed) {
    struct Case {
        int attack;
        double hpShare;
        bool engaged;
        AuraEffectName shows;
        bool buffed;
    };
    using enum AuraEffectName;
    // The rows bracket each condition: demonic healing takes a unit with the slightest loss, the
    // mending chant one at 0.75 of its hp but not at 0.8, and bloodlust one that is engaged, even
    // at full hp.
    const Case cases[] = {
        {kDemonicHealing, 1, false, LifeRegen, false},   {kDemonicHealing, 0.5, false, LifeRegen, true},
        {kDemonicHealing, 0.99, false, LifeRegen, true}, {kMendingChant, 0.8, false, LifeRegen, false},
        {kMendingChant, 0.75, false, LifeRegen, true},   {kBloodlust, 1, false, Bloodlust, false},
        {kBloodlust, 1, true, Bloodlust, true},
    };
    // Stands far from the others and serves only as the enemy that makes the orc count as engaged.
    Dummy& guardian = ally({1000, 1000});
    for (const Case& one : cases) {
        field.monsters.clear();
        Monster& shaman = caster(one.attack);
        Monster& orc = spawn(kOrc, {.position = {150, 100}});
        // The shaman keeps its full hp and gets no enemy, so the orc is the only unit that can
        // qualify.
        orc.hp = orc.maxHp * one.hpShare;
        if (one.engaged) orc.addEnemy(guardian);
        const double before = orc.hp;
        act();
        wait(1000);
        EXPECT_EQ(orc.returnAuraEffectByName(one.shows) != nullptr, one.buffed) << one.attack << " " << one.hpShare;
        const SpecialAttack& entry = shaman.specialAttacks()[0];
        if (!one.buffed) {
            EXPECT_EQ(entry.remainingCooldown, 0.1 * entry.cooldown) << one.attack;
        } else if (one.attack == kDemonicHealing) {
            // The gain is 6 percent of the full hp and stops at the maximum: 0.5 becomes 0.56,
            // while 0.99 becomes 1 and not 1.05.
            EXPECT_EQ(orc.hp, std::min(orc.maxHp, before + 0.06 * orc.maxHp));
        }
    }
}

TEST_F(MonsterAttacksTest, TwoCastsOnOneTickBothLand) {
    Dummy& guardian = ally({1000, 1000});
    Monster& shaman = caster(kMendingChant);
    shaman.addSpecialAttack(kBloodlust, 0);
    Monster& orc = spawn(kOrc, {.position = {150, 100}});
    orc.hp = 0.5 * orc.maxHp;
    orc.addEnemy(guardian);
    // Both attacks have a wait of 0, so this one pass starts them together, and the second must
    // not displace the first.
    act();
    wait(1000);
    EXPECT_TRUE(orc.returnAuraEffectByName(AuraEffectName::LifeRegen));
    EXPECT_TRUE(orc.returnAuraEffectByName(AuraEffectName::Bloodlust));
    // The chant heals 15 percent of the full hp at once, from 0.5 to 0.65.
    EXPECT_EQ(orc.hp, 0.65 * orc.maxHp);
}

TEST_F(MonsterAttacksTest, APausedBattleHoldsACastUntilItResumes) {
    Monster& magus = caster(kFrostarmour);
    act();
    magus.onPause(true);
    // Twice the time that is enough for the cast after the pause, so it is the pause that holds it
    // back.
    wait(2000);
    EXPECT_FALSE(magus.returnAuraEffectByName(AuraEffectName::Frostarmour));
    magus.onResume();
    wait(1000);
    EXPECT_TRUE(magus.returnAuraEffectByName(AuraEffectName::Frostarmour));
}

TEST_F(MonsterAttacksTest, AStunnedMonsterNeitherCountsDownNorUsesItsAttacks) {
    ally({200, 100});
    Monster& golem = spawn(kOrc, {.position = {100, 100}});
    golem.addSpecialAttack(kFireball, 5);
    golem.getStatusImpaired({.stun = true, .duration = 1});
    // The stun lasts 20 ticks. After 19 of them the wait must still stand at its starting 5.
    act(19);
    EXPECT_EQ(golem.specialAttacks()[0].remainingCooldown, 5);
    act(5);  // the stun ends on the first of them, and the pass runs on that tick
    EXPECT_TRUE(launcher.shots.empty());
    // Five passes bring the wait from 5 to 0, and the attack goes off on the next one.
    act();
    EXPECT_EQ(launcher.shots.size(), 1U);
}

TEST_F(MonsterAttacksTest, ATrollKnocksBackOnlyALiveShotOfTheOtherSideThatComesClose) {
    Dummy& guardian = ally({300, 100});
    Monster& troll = spawn(kMountainTroll, {.position = {100, 100}});
    act(60);
    // Its size is 80 pixels, so it reaches 48.
    shot({110, 100}, &field.allies);
    shot({160, 100}, &field.monsters);
    shot({110, 100}, &field.monsters).flying = false;
    act();
    EXPECT_TRUE(launcher.shots.empty());
    // Finding no shot costs the troll nothing: the wait stays at 0, unlike the tenth of a cooldown
    // after a fireball without a foe, so the next arrow is met at once.
    EXPECT_EQ(troll.specialAttacks()[0].remainingCooldown, 0);

    FakeShot& arrow = shot({130, 100}, &field.monsters);
    act();
    EXPECT_EQ(arrow.deflected, 1);
    ASSERT_EQ(launcher.shots.size(), 1U);
    const ProjectileShot& back = launcher.shots[0];
    // The returned shot starts where the arrow was and keeps its look, while aim, list of enemies
    // and attacker become those of the troll.
    EXPECT_EQ(back.from, (Vec2{130, 100}));
    EXPECT_EQ(back.projectileID, 4006);
    EXPECT_EQ(back.size, 18);
    EXPECT_EQ(back.fillColor->g, 0.5);
    EXPECT_EQ(back.targetPoint, guardian.position());
    EXPECT_EQ(back.enemies, &field.allies);
    EXPECT_EQ(back.attacker.get(), static_cast<Attacker*>(&troll));
    EXPECT_EQ(troll.look()->sequence(), "_DEFLECT");
    EXPECT_GE(troll.specialAttacks()[0].remainingCooldown, 0.75 * troll.specialAttacks()[0].cooldown);
}

TEST_F(MonsterAttacksTest, WithNoFoeInReachTheShotIsStoppedAndTheWalkGoesOnAfterTheKnock) {
    ally({1000, 1000});
    Monster& troll = spawn(kMountainTroll, {.position = {100, 100}, .path = PixelPath{{100, 100}, {900, 100}}});
    act(60);
    ASSERT_TRUE(troll.isOnPath());
    // Placed from the troll's present position, because it has been walking. A shot with a null
    // list of victims is stopped like one aimed at monsters.
    FakeShot& stone = shot(troll.position() + Vec2{10, 0}, nullptr);
    act();
    EXPECT_EQ(stone.shotDown, 1);
    EXPECT_TRUE(launcher.shots.empty());
    EXPECT_FALSE(troll.isOnPath());
    wait(600);
    EXPECT_TRUE(troll.isOnPath());
    EXPECT_EQ(troll.look()->sequence(), "_WALK");
}

TEST_F(MonsterAttacksTest, BuildersRaiseASiteThatGainsItsAttacksOnceAndBecomesATurret) {
    Monster& carver = caster(kBuildTurret, {300, 300});
    constexpr int kFellows = 4;
    std::vector<Monster*> fellows;
    fellows.reserve(kFellows);
    for (int count = 0; count < kFellows; ++count)
        fellows.push_back(&spawn(kOrc, {.position = {300.0 + 10 * count, 320}}));
    act();
    const std::vector<Monster*> sites = monstersOf(kSite);
    ASSERT_EQ(sites.size(), 1U);
    Monster& site = *sites[0];
    EXPECT_EQ(carver.enemy(), &site);
    EXPECT_EQ(carver.constructionID, kSite);
    const auto joined = std::ranges::count_if(fellows, [&](const Monster* fellow) { return fellow->enemy() == &site; });
    // All four fellows stand close by, but only three are drawn into the work.
    EXPECT_EQ(joined, 3);
    EXPECT_EQ(fellows[0]->spawns, 1);
    EXPECT_TRUE(fellows[0]->isTaunted());

    const double siteHp = site.hp;
    // Blows on the site raise its count instead of lowering its hp, which the two checks after the
    // loop confirm.
    for (int tick = 0; tick < 2000 && site.constructionCount < 20; ++tick) fight(1);
    EXPECT_EQ(site.constructionCount, 20);
    EXPECT_EQ(site.hp, siteHp);
    ASSERT_EQ(site.specialAttacks().size(), 1U);
    EXPECT_EQ(site.specialAttacks()[0].item->id, 20134);
    // Further ticks must neither push the count past 20 nor add the attack a second time; in them
    // the site gives way to the turret.
    fight(60);
    EXPECT_EQ(site.constructionCount, 20);
    EXPECT_EQ(site.specialAttacks().size(), 1U);
    EXPECT_EQ(monstersOf(kOrcishTurret).size(), 1U);
    EXPECT_FALSE(site.isAlive);
    EXPECT_FALSE(site.isVisible);
}

TEST_F(MonsterAttacksTest, ASpawnerHelpsOnlyASiteThatLacksTwoBlowsAndAnEngagedOneKeepsItsBuild) {
    struct Case {
        int count;
        bool helps;
    };
    // A site is complete at 20 blows, so 18 leaves two to do and 19 only one. In the second case
    // the builder starts a site of its own, which makes two.
    for (const Case one : {Case{18, true}, Case{19, false}}) {
        field.monsters.clear();
        Monster& old = spawn(kSite, {.position = {320, 300}});
        old.constructionCount = one.count;
        Monster& builder = caster(kBuildTurret, {300, 300});
        act();
        EXPECT_EQ(monstersOf(kSite).size(), one.helps ? 1U : 2U) << one.count;
        EXPECT_EQ(builder.enemy() == &old, one.helps) << one.count;
        EXPECT_EQ(builder.isTaunted(), one.helps) << one.count;
    }

    field.monsters.clear();
    Dummy& guardian = ally({330, 300});
    Monster& busy = caster(kBuildTurret, {300, 300});
    busy.addEnemy(guardian);
    // While the builder has an enemy, its due attack neither raises a site nor counts as a spawn.
    // The build is only put off, and the passes after the guardian's death bring it about.
    act(5);
    EXPECT_TRUE(monstersOf(kSite).empty());
    EXPECT_EQ(busy.spawns, 0);
    guardian.hp = 0;
    guardian.isAlive = false;
    act(40);
    EXPECT_EQ(monstersOf(kSite).size(), 1U);
    EXPECT_EQ(busy.spawns, 1);
}

/// The same battle in a world of its own, to be played from a seed.
class SeededBattle final : public MonsterAttacksTest {
public:
    // An empty body makes the class concrete, so a test can create it directly. The framework does
    // not run SetUp on such an object, so the battle relies on what the constructors prepare.
    void TestBody() override {}

    std::vector<double> play(std::uint64_t seed) {
        // The seed has to be set before any monster is spawned, because spawning already draws
        // random first waits.
        state.random.seed(seed);
        ally({500, 300});
        spawn(kTreasureDemon, {.position = {300, 300}});
        spawn(2043, {.position = {260, 300}}).hp *= 0.5;
        spawn(kCrawlerNest, {.position = {200, 340}});
        spawn(2030, {.position = {240, 260}});
        fight(900);
        std::vector<double> trace;
        for (const ProjectileShot& fired : launcher.shots) {
            // -1 stands for a shot without a target point, and below for an empty unit reference,
            // so every entry keeps its place in the trace.
            trace.insert(trace.end(), {fired.targetPoint ? fired.targetPoint->x : -1, fired.damage});
        }
        for (const Ref<BattleUnit>& unit : field.monsters) trace.push_back(unit ? unit->hp : -1);
        return trace;
    }
};

TEST(MonsterAttacksSeedTest, TheSameSeedGivesTheSameBattle) {
    const std::vector<double> first = SeededBattle().play(11);
    // Guards against two traces that match only because almost nothing happened: the four monsters
    // placed at the start give just four values.
    EXPECT_GT(first.size(), 10U);
    EXPECT_EQ(SeededBattle().play(11), first);
}

TEST_F(MonsterAttacksTest, ATrollKnocksARealRockBackAtTheGuardian) {
    Dummy& guardian = ally({100, 300});  // within four cells of the troll
    Monster& troll = spawn(kMountainTroll, {.position = {100, 100}});
    act(60);
    TestTower tower;
    // This rock goes through the field's own projectiles and does not appear in launcher.shots, so
    // the one shot found there is the returned one.
    Projectile* rock = field.projectiles.newProjectile({.from = {400, 100},
                                                        .projectileID = 4006,
                                                        .target = troll,
                                                        .attacker = attackerRef(tower),
                                                        .enemies = &field.monsters,
                                                        .damage = 5});
    ASSERT_NE(rock, nullptr);
    for (int frame = 0; frame < 90 && launcher.shots.empty(); ++frame) {
        tick();
        act();
    }
    ASSERT_EQ(launcher.shots.size(), 1U);
    EXPECT_FALSE(rock->isFlying());
    EXPECT_EQ(launcher.shots[0].projectileID, 4006);
    EXPECT_EQ(launcher.shots[0].targetPoint, guardian.position());
    // The troll reaches 0.6 of its size; the extra pixel is slack for the point at which the
    // moving rock is met.
    EXPECT_LT(distance(launcher.shots[0].from, troll.position()), 0.6 * troll.size + 1);
}

}  // namespace
}  // namespace drunvald
