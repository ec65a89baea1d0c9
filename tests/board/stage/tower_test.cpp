/*
 * Tests how towers shoot, pass on auras and show their effects, on a small board with four
 * building spots. Two clocks are driven by hand: actBoard() counts the board's ticks, on which
 * cooldowns, pulses and effect durations run, while wait() lets time pass for constructions and
 * for the swing before a volley. A shot therefore needs both, first a tick that finds a target and
 * then a wait. Shots end up in the recording launcher instead of flying, and AuraLog notes the
 * auras that allies are offered.
 */
#include <cmath>

#include "engine/stage/shape.h"
#include "tests/board/stage/board_fixture.h"

namespace drunvald {
namespace {

constexpr ElementId kArcher = 1001;
constexpr ElementId kDoubleShot = 1033;
constexpr ElementId kDamageSupport = 1007;
constexpr ElementId kSpeedSupport = 1008;
constexpr ElementId kSlowSupport = 1010;
constexpr int kOrc = 2041;

/// An ally that notes each aura offered to it.
struct AuraLog final : BattleUnit {
    explicit AuraLog(Group& parent) : BattleUnit(parent) {}
    double takeDamage(const IncomingDamage& incoming) override { return incoming.damage; }
    void updateLifebar() override {}
    void showDamage(const DamageNumber&) override {}
    void getAuraEffects(const AuraItem& aura, Vec2, double range, double seconds, ElementId source = 0) override {
        offers.push_back({aura.id, range, seconds, source});
    }
    struct Offer {
        ElementId aura;
        double range;
        double seconds;
        ElementId source;
    };
    std::vector<Offer> offers;
};

class TowerTest : public BoardTest {
protected:
    TowerTest() {
        // The spots are columns 2 to 5 of the second row, so towers built side by side are 80
        // pixels apart.
        makeBoard({"S.......E", "#oooo####"});
        boardHost.metal = 100'000;
    }

    Monster& monsterAt(Vec2 at) {
        Monster& orc = spawn(kOrc, {.position = at});
        // Both values are raised together, so the monster starts at full life.
        orc.hp = orc.maxHp = 10'000;
        return orc;
    }
    // The order of calls matters: the first ally added is treated as the guardian, as the rage
    // test shows, where nothing else tells the two logs apart. The units layer owns the unit and
    // the list of allies only refers to it.
    AuraLog& logAlly() {
        AuraLog& unit = field.layers.units.add<AuraLog>();
        field.allies.emplace_back(unit);
        return unit;
    }
};

TEST_F(TowerTest, ShootsAMonsterInReachWhenItsSwingEndsAndThenWaitsItsInterval) {
    Tower& archer = build(2, 2, kArcher);
    ASSERT_DOUBLE_EQ(archer.range_p(), 160);              // (1.5 + 0.5) cells
    ASSERT_DOUBLE_EQ(archer.stats().actioncooldown, 48);  // 2.4 s at 50 ms a tick
    // Reach ends before the full range: a monster exactly 160 pixels away is not a target. It is
    // spawned first, so that being earlier in the list does not help it either.
    monsterAt(archer.position() + Vec2{160, 0});          // just out of reach
    Monster& orc = monsterAt(archer.position() + Vec2{100, 0});

    actBoard();
    EXPECT_TRUE(launcher.shots.empty());
    wait(Tower::kVolleyDelay * 3 + 50);
    ASSERT_EQ(launcher.shots.size(), 1u);
    const ProjectileShot& shot = launcher.shots[0];
    EXPECT_EQ(shot.attacker.get(), static_cast<Attacker*>(&archer));
    EXPECT_EQ(shot.target.get(), &orc);
    EXPECT_EQ(shot.projectileID, 4001);
    EXPECT_EQ(shot.from, (archer.position() + Vec2{20, -20}));  // the bow's side, a quarter cell up
    EXPECT_GE(shot.damage, 7);
    EXPECT_LE(shot.damage, 14);
    EXPECT_EQ(owner.projectilesShot, 1);

    // With the first shot these make 48 calls, but only 47 ticks have passed since that shot. The
    // single call further down is the 48th and starts the second volley.
    actBoard(47);
    wait(300);
    EXPECT_EQ(launcher.shots.size(), 1u);
    actBoard();
    wait(300);
    EXPECT_EQ(launcher.shots.size(), 2u);

    board->selectElement(archer);
    board->sellCurrentElement();  // with its shots still in the air
    tick(2);
    // A shot outlives its tower, and its attacker reads as null once the tower is gone, so whoever
    // uses it must check first.
    EXPECT_EQ(launcher.shots[1].attacker.get(), nullptr);
}

TEST_F(TowerTest, ASoldOrRemovedTowerTakesItsRangeCircleWithIt) {
    // The circle lies in the top animation layer and not inside the tower, so it does not
    // disappear with the tower by itself. Comparing with the count from before the build leaves
    // out any circles that were there already.
    const auto circles = [this] {
        int count = 0;
        for (const DisplayObject& child : field.layers.topAnimation)
            count += dynamic_cast<const Circle*>(&child) ? 1 : 0;
        return count;
    };
    const auto before = circles();
    Tower& archer = build(2, 2, kArcher);
    ASSERT_NE(archer.rangeCircle(), nullptr);
    EXPECT_EQ(archer.rangeCircle(), archer.rangeCircle());  // asking twice makes no second one
    EXPECT_EQ(circles(), before + 1);

    board->selectElement(archer);
    EXPECT_TRUE(archer.rangeCircle()->isVisible);
    board->sellCurrentElement();
    // Checked without a tick in between: the circle has to go with the sale itself.
    EXPECT_EQ(circles(), before);

    board->selectElement(build(3, 2, kArcher));
    board->removeCurrentElem(false);
    EXPECT_EQ(circles(), before);
}

TEST_F(TowerTest, FindingNothingItTriesAgainAfterATenthOfItsInterval) {
    Tower& archer = build(2, 2, kArcher);
    actBoard();
    monsterAt(archer.position() + Vec2{-60, 0});
    // A tenth of 48 ticks is 4.8. Four ticks after the failed try are too few, and the fifth is
    // the first to pass that mark.
    actBoard(4);
    wait(300);
    EXPECT_TRUE(launcher.shots.empty());
    actBoard();  // 4.8 ticks after the first try
    wait(300);
    ASSERT_EQ(launcher.shots.size(), 1u);
    EXPECT_EQ(launcher.shots[0].from.x, archer.x - 20);  // shooting to the left, from the other side
}

TEST_F(TowerTest, TheGuardiansRootChanceNetsTheWholeVolley) {
    Tower& tower = build(2, 2, kDoubleShot);
    monsterAt(tower.position() + Vec2{100, 0});
    owner.bonuses.towerRootChance = 100;  // while a tower consumable runs
    // The flag makes the towers take over the guardian's changed bonuses on this tick, before the
    // volley starts.
    board->performAction(true);
    wait(1000);
    ASSERT_EQ(launcher.shots.size(), 2u);
    for (const ProjectileShot& shot : launcher.shots) {
        ASSERT_TRUE(shot.statusImpairingItem);
        EXPECT_TRUE(shot.statusImpairingItem->root);
        EXPECT_EQ(shot.statusImpairingItem->duration, 2);
    }
}

TEST_F(TowerTest, AVolleyIsDroppedWhenItsTowerIsSoldDuringTheSwing) {
    Tower& archer = build(2, 2, kArcher);
    monsterAt(archer.position() + Vec2{100, 0});
    // This tick only starts the swing. The tower is sold before any time passes, so the volley is
    // still pending and has to be dropped.
    actBoard();
    board->selectElement(archer);
    board->sellCurrentElement();
    wait(1000);
    EXPECT_TRUE(launcher.shots.empty());
}

TEST_F(TowerTest, ExtraShotsLeaveInTurnFromTheOffsetAndTheCentreEachLower) {
    Tower& tower = build(2, 2, kDoubleShot);
    monsterAt(tower.position() + Vec2{100, 0});
    actBoard();
    wait(1000);
    ASSERT_EQ(launcher.shots.size(), 2u);
    EXPECT_EQ(launcher.shots[0].from, (tower.position() + Vec2{20, -20}));
    // The second shot leaves from the middle of the tower and 8 pixels lower, since y grows
    // downwards: -20 + 8 = -12.
    EXPECT_EQ(launcher.shots[1].from, (tower.position() + Vec2{0, -20 + 8}));
    EXPECT_EQ(owner.projectilesShot, 2);
}

TEST_F(TowerTest, ASupportTowerPulsesItsAurasOntoOtherKindsAndSellingItWipesThem) {
    Tower& support = build(2, 2, kDamageSupport);
    Tower& archer = build(3, 2, kArcher);
    Tower& other = build(4, 2, kSpeedSupport);
    AuraLog& guardian = logAlly();
    // Taken before the first pulse, so that it holds the value without any aura.
    const double plainDamage = archer.stats().minDamage;

    actBoard();
    // Each support tower takes the other's aura but not its own: the speed tower gets the damage
    // bonus and the damage tower the speed bonus, while the archer gets both.
    EXPECT_DOUBLE_EQ(archer.state().auras().valueOf(AuraEffectName::Damage), 0.15);
    EXPECT_DOUBLE_EQ(archer.state().auras().valueOf(AuraEffectName::Attackspeed), 0.2);
    EXPECT_DOUBLE_EQ(other.state().auras().valueOf(AuraEffectName::Damage), 0.15);
    EXPECT_DOUBLE_EQ(support.state().auras().valueOf(AuraEffectName::Attackspeed), 0.2);
    EXPECT_EQ(std::ranges::count(archer.shownEffects(), AuraEffectName::Damage), 1);
    EXPECT_FALSE(guardian.offers.empty());
    EXPECT_EQ(guardian.offers[0].aura, 4101);
    EXPECT_DOUBLE_EQ(guardian.offers[0].range, support.range_p());
    EXPECT_EQ(guardian.offers[0].source, kDamageSupport) << "the guardian hears which tower sent it";

    // The aura is there after the first tick, but the tower's stats take it in on the next one.
    // The same holds after the sale: the aura goes at once and the damage falls back a tick later.
    actBoard();
    EXPECT_DOUBLE_EQ(archer.stats().minDamage, plainDamage * 1.15);

    board->selectElement(support);
    board->sellCurrentElement();
    EXPECT_EQ(archer.state().auras().valueOf(AuraEffectName::Damage), 0);
    EXPECT_TRUE(archer.shownEffects().empty());
    actBoard();
    EXPECT_DOUBLE_EQ(archer.stats().minDamage, plainDamage);
}

TEST_F(TowerTest, ASupportTowerStoresTheGuardiansRageCapOrTenWithoutAGuardian) {
    // A cap of 0 and no cap at all are different cases: a guardian without rage gives 0, and only
    // a missing guardian gives the default of 10.
    const struct {
        std::optional<double> guardianCap;
        double stored;
    } cases[] = {{100, 100}, {0, 0}, {std::nullopt, 10}};
    int column = 2;
    for (const auto& c : cases) {
        // Set before the build, because the new tower takes its cap from the owner.
        owner.rageCap = c.guardianCap;
        EXPECT_EQ(build(column++, 2, kDamageSupport).maxRage, c.stored);
    }
}

TEST_F(TowerTest, SupportTowersOfOneKindTakeNothingFromEachOther) {
    Tower& first = build(2, 2, kDamageSupport);
    Tower& second = build(3, 2, kDamageSupport);
    actBoard();
    EXPECT_EQ(first.state().auras().valueOf(AuraEffectName::Damage), 0);
    EXPECT_EQ(second.state().auras().valueOf(AuraEffectName::Damage), 0);
}

TEST_F(TowerTest, AnAuraLastsBeyondThePulseIntervalSoThatItNeverFlickers) {
    build(2, 2, kDamageSupport);
    Tower& archer = build(3, 2, kArcher);
    // Every 3 s, that is 60 ticks; the effect lasts 3000 / 49 + 3 ticks.
    for (int tick = 0; tick < 200; ++tick) {
        actBoard();
        ASSERT_GT(archer.state().auras().valueOf(AuraEffectName::Damage), 0) << "tick " << tick;
    }
}

TEST_F(TowerTest, StoredRageGoesToTowersAndTheGuardianButToNoOtherAlly) {
    Tower& support = build(2, 2, kDamageSupport);
    Tower& archer = build(3, 2, kArcher);
    AuraLog& guardian = logAlly();
    AuraLog& turret = logAlly();
    actBoard();
    EXPECT_EQ(archer.state().auras().valueOf(AuraEffectName::Rage), 0);

    // The first pulse had no rage to give. Sixty ticks later comes the second one, which passes on
    // the full 20.
    support.rage = 20;
    actBoard(60);
    EXPECT_DOUBLE_EQ(archer.state().auras().valueOf(AuraEffectName::Rage), 20);
    const auto rageOffers = [](const AuraLog& unit) {
        return std::ranges::count(unit.offers, 4199, &AuraLog::Offer::aura);
    };
    EXPECT_EQ(rageOffers(guardian), 1);
    EXPECT_EQ(rageOffers(turret), 0);
    EXPECT_EQ(turret.offers.size(), 2u);  // the damage aura, twice
}

TEST_F(TowerTest, ADebuffAuraGoesToTheMonstersInReach) {
    Tower& support = build(2, 2, kSlowSupport);
    Monster& near = monsterAt(support.position() + Vec2{60, 0});
    // Far beyond the tower's reach, to show that the aura is limited by distance and does not
    // touch every monster on the field.
    Monster& far = monsterAt(support.position() + Vec2{600, 0});
    actBoard();
    EXPECT_GT(near.auras().valueOf(AuraEffectName::Slow), 0);
    EXPECT_EQ(far.auras().valueOf(AuraEffectName::Slow), 0);
}

TEST_F(TowerTest, FrenzyReachesEveryTowerNearbyAndItsSpriteGoesBackToThePool) {
    Tower& archer = build(2, 2, kArcher);
    Tower& neighbour = build(3, 2, kArcher);
    AuraLog& guardian = logAlly();
    // Frenzy spreads at once, without waiting for a tick of the board.
    archer.createFrenzy();
    EXPECT_DOUBLE_EQ(archer.state().auras().valueOf(AuraEffectName::Frenzy), 0.15);
    EXPECT_DOUBLE_EQ(neighbour.state().auras().valueOf(AuraEffectName::Frenzy), 0.15);
    ASSERT_EQ(guardian.offers.size(), 1u);
    EXPECT_DOUBLE_EQ(guardian.offers[0].seconds, archer.stats().Attackspeed);
    EXPECT_EQ(guardian.offers[0].source, kArcher);
    EXPECT_EQ(archer.shownEffects(), std::vector{AuraEffectName::Frenzy});

    // 5000 / 49 + 3 is about 105.04, rounded up to 106 ticks, the first whole number at which the
    // effect has surely ended.
    actBoard(static_cast<int>(std::ceil(5000 / 49.0 + 3)));
    EXPECT_EQ(archer.state().auras().valueOf(AuraEffectName::Frenzy), 0);
    EXPECT_TRUE(archer.shownEffects().empty());
    // One sprite from each of the two towers. The next frenzy reaches both towers again and takes
    // both sprites back out of the pool instead of leaving them there.
    EXPECT_EQ(board->auraSprites.count("frenzy"), 2);
    neighbour.createFrenzy();
    EXPECT_EQ(board->auraSprites.count("frenzy"), 0);
}

TEST_F(TowerTest, WithoutDamageNumbersAnAuraSpriteStandsStillOnItsMiddleFrame) {
    // Switched off before the frenzy starts, since the sprite is set up when the effect appears.
    board->settings.isTowerDamageOn = false;
    Tower& archer = build(2, 2, kArcher);
    archer.createFrenzy();
    const CatalogueSprite* shown = nullptr;
    for (DisplayObject& child : archer) {
        if (auto* sprite = dynamic_cast<CatalogueSprite*>(&child); sprite && sprite->id == "frenzy") shown = sprite;
    }
    ASSERT_TRUE(shown);
    EXPECT_FALSE(shown->isPlaying());
    // Half the number of frames, rounded up: with 15 frames it would rest on frame 8.
    EXPECT_EQ(shown->frame(), static_cast<int>(std::ceil(shown->numFrames() * 0.5)));
    EXPECT_DOUBLE_EQ(shown->height() * shown->yScale, archer.size);
}

TEST_F(TowerTest, AnAbilityReachesOnlyTheTowersInItsArea) {
    Tower& near = build(2, 2, kArcher);
    Tower& far = build(5, 2, kArcher);
    // The board passes the ability on by distance from its position. The far tower stands three
    // cells, or 240 pixels, away and is left out.
    board->getBuff({.name = "Double Damage", .position = near.position(), .area = 3, .duration = 2});
    actBoard();
    EXPECT_TRUE(near.showsExtraDamageIcon());
    EXPECT_FALSE(far.showsExtraDamageIcon());
}

TEST_F(TowerTest, TheGuardiansFlagBringsItsNewBonusesToEveryTower) {
    Tower& archer = build(2, 2, kArcher);
    const double before = archer.stats().maxDamage;
    owner.bonuses.towerDamage = 2;
    // A plain tick keeps the old stats although the bonus has already changed; only the flag
    // passed below makes the towers read it again.
    actBoard();
    EXPECT_DOUBLE_EQ(archer.stats().maxDamage, before);
    board->performAction(true);
    EXPECT_DOUBLE_EQ(archer.stats().maxDamage, before * 2);
}

TEST_F(TowerTest, TheGuardiansAbilitiesShowTheirIcons) {
    Tower& archer = build(2, 2, kArcher);
    archer.getBuff({.name = "Double Damage", .duration = 1});
    // Clockwork has two phases, one after the other: a buff of 1 s and then a debuff of 2 s. At 50
    // ms a tick these are 20 and 40 ticks, which the two longer runs below step through.
    archer.getBuff({.name = "Clockwork", .duration = 1, .debuffDuration = 2});
    actBoard();
    EXPECT_TRUE(archer.showsExtraDamageIcon());
    EXPECT_TRUE(archer.showsBuffIcon());
    EXPECT_FALSE(archer.showsDebuffIcon());
    actBoard(20);
    EXPECT_FALSE(archer.showsExtraDamageIcon());
    EXPECT_FALSE(archer.showsBuffIcon());
    EXPECT_TRUE(archer.showsDebuffIcon());
    actBoard(40);
    EXPECT_FALSE(archer.showsDebuffIcon());
}

}  // namespace
}  // namespace drunvald
