/*
 * Checks that casting works when a real guardian drives it: taps, ticks, pauses, refusal texts,
 * payment, rescue from death and stat computation. The fixture builds a small board with a
 * guardian on it and takes the casting from that guardian, so the tests act through the guardian's
 * own methods and read the effect in its mana, energy, health and stats. Only the buttons are
 * replaced by a fake, which records the cooldowns. Time passes through frames(), and a cast needs
 * some of them before it hits.
 */
#include "items/item_string.h"
#include "tests/guardian/battle/guardian_fixture.h"
#include "tests/guardian/casting/casting_fixture.h"

namespace drunvald {
namespace {

constexpr int kOrc = 2041;

/// A real guardian on a board, casting through the casting that it installs, on the fake clock.
class GuardianCastingJourney : public GuardianTest {
protected:
    GuardianCastingJourney() {
        adventure().set("guardianPath", "Magician");
        makeBoard({"oooooooooo", "S........E", "oooooooooo"});
        Guardian& g = makeGuardian(cellCentre(3, 2));
        casting = g.spells();  // every battle guardian has one
        g.setAbilityButtons(&castButtons);
    }

    Ability& give(std::string_view name) {
        Ability ability;
        static_cast<AbilityRow&>(ability) = *findAbility(name);
        ability.available = true;
        castButtons.enabled.insert(std::string(name));
        // Reserving before the first ability is added keeps earlier references valid for up to 32
        // entries; without it a second give() could move the first ability away from under its
        // reference.
        guardian->abilityList.reserve(32);
        return guardian->abilityList.emplace_back(std::move(ability));
    }

    FakeButtons castButtons;
    GuardianCasting* casting = nullptr;
};

TEST_F(GuardianCastingJourney, ATapWithABoltWaitingCastsItOnceAndAPauseOnAPauseKeepsTheCast) {
    Guardian& g = *guardian;
    ASSERT_NE(casting, nullptr);
    Ability& bolt = give("Arcane Bolt");
    Monster& orc = spawn(kOrc, cellCentre(6, 2));
    g.stats.spelldamage = 50;
    const double mana = g.mana;

    g.select();
    ASSERT_TRUE(g.useAbility(bolt, {}, false));
    EXPECT_EQ(g.itemOnCursor(), &bolt);
    // With an ability on the cursor, a move order releases it at the point instead of walking
    // there. Mana is paid at this moment, well before the bolt hits.
    g.moveTo(orc.position());
    EXPECT_EQ(g.itemOnCursor(), nullptr);
    const double paid = g.mana;
    EXPECT_EQ(paid, mana - 20 * g.stats.manaMultiplier);
    EXPECT_EQ(g.currentAction, GuardianAction::Move);

    g.pauseTimers();
    // The second pause must not disturb what the first one stored: the orc stands through 60
    // frames, and a single resume is enough to let the bolt go on.
    g.pauseTimers();
    frames(60);
    EXPECT_TRUE(orc.isStanding());
    g.resumeTimers();
    frames(90);
    EXPECT_FALSE(orc.isStanding());
    EXPECT_EQ(g.currentAction, GuardianAction::Idle);
    EXPECT_GE(g.mana, paid);  // paid once, and only regenerated since
}

TEST_F(GuardianCastingJourney, TheGuardiansTickAutocastsAtAMonsterInReach) {
    Guardian& g = *guardian;
    Ability& bolt = give("Arcane Bolt");
    bolt.autocastActivated = true;
    g.hasAutocast = true;
    g.stats.spelldamage = 50;
    Monster& orc = spawn(kOrc, g.position() + Vec2{120, 0});

    // No test code casts here; the frames alone run the guardian's tick, which finds the orc 120
    // away. One recorded cooldown shows that the bolt was cast once.
    frames(90);
    EXPECT_FALSE(orc.isStanding());
    ASSERT_EQ(castButtons.cooldowns.size(), 1u);
    EXPECT_EQ(castButtons.cooldowns[0].first, "Arcane Bolt");
}

TEST_F(GuardianCastingJourney, TheRefusalsOverTheGuardiansHeadSpeakThePlayersLanguage) {
    state.databox.set("language", "german");
    Guardian& g = *guardian;
    Ability& bolt = give("Arcane Bolt");
    g.mana = 1;
    EXPECT_FALSE(g.useAbility(bolt, {}, false));
    EXPECT_NE(findText("Nicht genug Mana!"), nullptr);
    // The English text is looked for as well, so a message shown in both languages would fail.
    EXPECT_EQ(findText("Not enough Mana!"), nullptr);
    g.energy = 0;
    EXPECT_FALSE(g.spendEnergy(10));
    EXPECT_NE(findText("Nicht genug Energie!"), nullptr);
}

TEST_F(GuardianCastingJourney, AnAbilityPaysManaBeforeEnergyAndNothingWithoutAmmunition) {
    guardian->mana = 50;
    guardian->energy = 50;
    Ability both;
    both.mana = 10;
    both.energy = 10;
    // An ability with both costs takes only the mana while there is enough of it, so energy stays
    // at 50.
    EXPECT_TRUE(casting->spendResources(both));
    EXPECT_EQ(guardian->mana, 50 - 10 * guardian->stats.manaMultiplier);
    EXPECT_EQ(guardian->energy, 50);
    Ability empty;
    empty.ammo = 0;
    empty.mana = 1;
    // Ammunition of 0 refuses before anything is taken, which the unchanged mana proves. A default
    // ability below has no cost and passes.
    EXPECT_FALSE(casting->spendResources(empty));
    EXPECT_EQ(guardian->mana, 50 - 10 * guardian->stats.manaMultiplier);
    EXPECT_TRUE(casting->spendResources(Ability{}));
}

TEST_F(GuardianCastingJourney, AnOrbSavesTheGuardianFromOneDeathOnly) {
    Guardian& g = *guardian;
    Item orb = *stringToItem("YT12;YS3;YR7;YA1;HP400;YC2;");
    ASSERT_TRUE(casting->useConsumable(orb));
    g.hp = 0;
    // Writing hp directly changes nothing else; death, or the rescue by the orb, is decided in
    // updateLifebar(). The orb is used up the first time, so the same two steps then kill.
    g.updateLifebar();
    EXPECT_TRUE(g.isAlive);
    EXPECT_EQ(g.hp, std::min(400.0, g.maxHp));
    g.hp = 0;
    g.updateLifebar();
    EXPECT_FALSE(g.isAlive);
}

// The chance of a tower Fireball is one value of the guardian: its Fireballs raise it, and a full stat computation sets
// it back, while the quick one after an aura leaves it.
TEST_F(GuardianCastingJourney, ArmageddonsChanceGoesBackOnlyWithAFullStatComputation) {
    Guardian& g = *guardian;
    adventure().set("Armageddon", 5);
    g.updateStats();
    ASSERT_EQ(g.stats.armageddon, 5);
    Ability& fireball = give("Fireball");
    g.select();
    ASSERT_TRUE(g.useAbility(fireball, {}, false));
    g.moveTo(cellCentre(6, 2));
    EXPECT_TRUE(casting->armageddonInstalled());
    // A stat of 5 gives a base chance of 0.05, and one Fireball adds another 0.05.
    EXPECT_NEAR(g.stats.armageddon_chance, 0.1, 1e-9);
    // The last argument asks for the quick computation, which must keep the raised chance.
    g.updateStats(false, false, kGearSlotCount, true);
    EXPECT_NEAR(g.stats.armageddon_chance, 0.1, 1e-9);
    g.updateStats();
    EXPECT_NEAR(g.stats.armageddon_chance, 0.05, 1e-9);
}

}  // namespace
}  // namespace drunvald
