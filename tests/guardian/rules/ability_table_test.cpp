/*
 * Checks the ability table and the ability lists built from it, mostly through a fixture that owns
 * an adventure, item totals and stats. A test writes talents, gear or game speed into the fixture,
 * and the next request for abilities works out the stats and then a new list from whatever is set
 * at that moment. A small helper reduces such a list to slot and name, so that whole wheels can be
 * compared at once. Other tests ask the table's lookup functions directly, without building a
 * list.
 */
#include "guardian/rules/ability_table.h"

#include <gtest/gtest.h>

#include "engine/core/value.h"
#include "guardian/rules/guardian_stats.h"
#include "items/equipment_totals.h"

namespace drunvald {
namespace {

/// A guardian's adventure and gear with its stats worked out, ready for an ability list.
struct AbilityFixture {
    Value adventure = Value::object();
    EquipmentTotals items;
    GuardianStats stats;
    // Cooldowns are divided by this, so it has to be set before the abilities are asked for.
    double gameSpeed = 1;

    explicit AbilityFixture(GuardianPath path, int level = 1) {
        adventure.set("guardianPath", guardianPathName(path));
        adventure.set("guardianLevel", level);
    }
    // A key set again replaces its old value and the other keys stay, so a test can change one
    // talent between two lists. The same holds for gear().
    void set(std::initializer_list<std::pair<std::string_view, Value>> keys) {
        for (const auto& [key, value] : keys) adventure.set(key, value);
    }
    void gear(std::initializer_list<std::pair<std::string_view, double>> totals) {
        for (auto [name, total] : totals) items.itemStats[name] = total;
    }
    // The stats must be updated first, because updateAbilities reads them through the pointer.
    // Running both steps on each call is what lets a changed talent or item show without further
    // setup. The resources are thrown away, as no test here looks at life or mana.
    std::vector<Ability> abilities() {
        GuardianResources resources;
        const GuardianStatInputs inputs{
            .level = adventure["guardianLevel"].intOr(1),
            .adventurePath = parseGuardianPath(adventure["guardianPath"].stringOr("")),
            .adventure = &adventure,
            .items = &items,
        };
        updateStats(stats, inputs, {.fullHeal = true}, resources);
        return updateAbilities({.adventure = &adventure, .items = &items, .stats = &stats, .gameSpeed = gameSpeed});
    }
    // Returns a copy, since the list it was found in dies with the call; a later change to the
    // fixture does not reach an Ability fetched earlier. An unknown name fails the test but does
    // not stop it, and the checks that follow then see a default Ability.
    Ability ability(std::string_view name) {
        for (Ability& a : abilities()) {
            if (a.name == name) return a;
        }
        ADD_FAILURE() << name;
        return {};
    }
};

/// The names of the available abilities, by wheel slot.
std::map<int, std::string_view> wheel(const std::vector<Ability>& abilities) {
    std::map<int, std::string_view> slots;
    for (const Ability& a : abilities) {
        // Two available abilities with the same slot would leave one entry, the later one, so the
        // size of the map also shows that the slots differ.
        if (a.available) slots[a.slot] = a.name;
    }
    return slots;
}

TEST(AbilityTable, RowsKeepTheirOrderIdsAndWireSockets) {
    const auto table = abilityTable();
    ASSERT_EQ(table.size(), 18u);
    EXPECT_EQ(table[0].name, "Attack Command");
    EXPECT_EQ(table[7].name, "Charge");
    EXPECT_EQ(table[12].id, 50201);
    EXPECT_EQ(table[17].name, "Icenova");
    // Each spell owns six consecutive entries: Arcane Bolt has 1 to 6, Frost Bolt starts at 7, and
    // the last socket of Icenova is 36. An ability without rune sockets, or a socket number above
    // 6, gives no entry.
    EXPECT_EQ(runeSocketEntry(*findAbility("Arcane Bolt"), 1), 1);
    EXPECT_EQ(runeSocketEntry(*findAbility("Arcane Bolt"), 6), 6);
    EXPECT_EQ(runeSocketEntry(*findAbility("Frost Bolt"), 1), 7);
    EXPECT_EQ(runeSocketEntry(*findAbility("Icenova"), 6), 36);
    EXPECT_FALSE(runeSocketEntry(*findAbility("Attack Command"), 1));
    EXPECT_FALSE(runeSocketEntry(*findAbility("Icenova"), 7));
    // Spaces in the name turn into underscores in the key. Charge shows the other case, an ability
    // that falls back to the bare key.
    EXPECT_EQ(abilityDescriptionKey(*findAbility("Shout of Carnage")), "Shout_of_Carnage_description");
    EXPECT_EQ(abilityDescriptionKey(*findAbility("Charge")), "description");
    EXPECT_EQ(abilityImagePath(*findAbility("Stun Bomb")), "images/abilities/Stun Bomb.png");
    EXPECT_EQ(findAbility("Tornado"), nullptr);
}

TEST(AbilityTable, EachPathFillsTheWheelInTableOrder) {
    struct Case {
        GuardianPath path;
        std::initializer_list<std::pair<std::string_view, Value>> keys;
        std::map<int, std::string_view> slots;
    };
    // The keys are given in another order than the expected slots: Battle Shout comes first among
    // the Fighter's keys, yet Taunting Shout takes slot 3 because its row is earlier. A talent
    // stored as 0 counts as not learnt, as Auto Turret shows, and a specialization may be a
    // non-empty string instead of true. The brace-initialised array keeps the lists inside each
    // Case alive; a Case returned from a function would lose them.
    const Case cases[] = {
        {GuardianPath::Builder, {}, {{1, "Attack Command"}, {2, "Bombshower"}}},
        {GuardianPath::Builder,
         {{"Stasis", 1}, {"Clockwork", 1}, {"Stun Bomb", 1}, {"Auto Turret", 0}},
         {{1, "Attack Command"}, {2, "Bombshower"}, {3, "Stasis"}, {4, "Clockwork"}, {5, "Stun Bomb"}}},
        {GuardianPath::Fighter, {}, {{1, "Attack Command"}, {2, "Whirlwind"}}},
        {GuardianPath::Fighter,
         {{"Battle Shout", 2}, {"Shout of Carnage", 1}, {"Aura of Aggression", 1}, {"Taunting Shout", 1}},
         {{1, "Attack Command"},
          {2, "Whirlwind"},
          {3, "Taunting Shout"},
          {4, "Battle Shout"},
          {5, "Aura of Aggression"},
          {6, "Shout of Carnage"}}},
        {GuardianPath::Magician,
         {{"Frost Specialization", true}, {"Arcane Specialization", false}},
         {{1, "Attack Command"}, {2, "Frost Bolt"}}},
        {GuardianPath::Magician,
         {{"Arcane Specialization", true}, {"Armageddon", 1}, {"Icenova", 2}},
         {{1, "Attack Command"}, {2, "Arcane Bolt"}, {3, "Fireball"}, {4, "Icenova"}}},
        {GuardianPath::Magician,
         {{"Fire Specialization", "yes"}, {"Ring of Fire", 1}, {"Teleport", 1}},
         {{1, "Attack Command"}, {2, "Fireball"}, {3, "Teleport"}, {4, "Ring of Fire"}}},
    };
    for (const Case& c : cases) {
        AbilityFixture g(c.path);
        g.set(c.keys);
        const auto abilities = g.abilities();
        EXPECT_EQ(wheel(abilities), c.slots) << guardianPathName(c.path);
        // The Builder with Stun Bomb is the one case that meets both conditions. The Fighter with
        // six abilities shows that a full wheel alone is not enough.
        EXPECT_EQ(hasAmmunitionSkills(abilities), c.slots.size() >= 5 && c.path == GuardianPath::Builder);
    }
}

TEST(AbilityTable, ItemStatsMeetRequirementsAndOverwrites) {
    AbilityFixture builder(GuardianPath::Builder);
    // Stasis on an item opens the ability although the talent is missing, whereas Whirlwind on an
    // item does not give the Fighter's ability to a Builder.
    builder.gear({{"Stasis", 1}, {"Whirlwind", 1}});
    EXPECT_EQ(wheel(builder.abilities()),
              (std::map<int, std::string_view>{{1, "Attack Command"}, {2, "Bombshower"}, {3, "Stasis"}}));

    AbilityFixture magician(GuardianPath::Magician);
    // Teleport is opened here by teleport_carry instead of its own name, and the same total
    // becomes the number carried. Charge comes from gear alone and pushes Teleport from slot 2 to
    // 3.
    magician.gear({{"teleport_carry", 2}, {"Charge", 1}});
    const auto abilities = magician.abilities();
    EXPECT_EQ(wheel(abilities),
              (std::map<int, std::string_view>{{1, "Attack Command"}, {2, "Charge"}, {3, "Teleport"}}));
    EXPECT_EQ(magician.ability("Teleport").transportCount, 2);
}

TEST(AbilityTable, ANinthAbilityGetsNoSlot) {
    AbilityFixture g(GuardianPath::Builder);
    // Seven abilities from gear join the Builder's own two, one more than the eight slots hold.
    // The last in table order stays available but keeps slot 0, which is why the map still has
    // nine entries.
    g.gear({{"Stasis", 1},
            {"Clockwork", 1},
            {"Stun Bomb", 1},
            {"Auto Turret", 1},
            {"Taunting Shout", 1},
            {"Battle Shout", 1},
            {"Aura of Aggression", 1}});
    const auto slots = wheel(g.abilities());
    EXPECT_EQ(slots.size(), 9u);
    EXPECT_EQ(slots.at(0), "Aura of Aggression");
    EXPECT_EQ(slots.at(8), "Battle Shout");
}

TEST(AbilityTable, SavedSlotsAreHonouredOnce) {
    AbilityFixture g(GuardianPath::Fighter);
    // Whirlwind gets its saved slot 3. Battle Shout asks for the same slot, finds it taken and
    // moves to the first free one, 2. Slot 9 lies outside the wheel, so Attack Command is placed
    // as if nothing were saved.
    g.set({{"WhirlwindSlot", 3}, {"Battle Shout", 1}, {"Battle ShoutSlot", 3}, {"Attack CommandSlot", 9}});
    EXPECT_EQ(wheel(g.abilities()),
              (std::map<int, std::string_view>{{1, "Attack Command"}, {2, "Battle Shout"}, {3, "Whirlwind"}}));
}

TEST(AbilityTable, TalentCooldownsReplaceTheRowsAndShrinkWithSpeed) {
    AbilityFixture g(GuardianPath::Fighter);
    g.set({{"Battle Shout", 4}});
    EXPECT_DOUBLE_EQ(g.ability("Battle Shout").cd.value(), 16);
    // The gear and talent stay set through the following steps, so the factors build up: 16 × 0.9
    // = 14.4, then 14.4 / 2 = 7.2, and at the lowest counted speed 14.4 / 0.5 = 28.8.
    g.gear({{"CD_Reduction", 0.1}});
    EXPECT_DOUBLE_EQ(g.ability("Battle Shout").cd.value(), 14.4);
    g.gameSpeed = 2;
    EXPECT_DOUBLE_EQ(g.ability("Battle Shout").cd.value(), 7.2);
    g.gameSpeed = 0.25;  // slower than half speed counts as half
    EXPECT_DOUBLE_EQ(g.ability("Battle Shout").cd.value(), 28.8);

    AbilityFixture builder(GuardianPath::Builder);
    builder.gameSpeed = 1.5;
    EXPECT_NEAR(builder.ability("Bombshower").cd.value(), 10 / 1.5, 1e-12);
}

TEST(AbilityTable, IcenovaAndTeleportGrowWithTheirTalents) {
    AbilityFixture g(GuardianPath::Magician);
    g.set({{"Icenova", 6}, {"Teleport", 1}, {"Improved Teleport", 0}});
    Ability icenova = g.ability("Icenova");
    EXPECT_DOUBLE_EQ(icenova.cd.value(), 27);
    EXPECT_NEAR(icenova.baseDamage.value(), 27 * 1.6, 1e-12);
    EXPECT_FALSE(g.ability("Teleport").stun);

    // Icenova stays at level 6 from the first set. Both new talents act on the stun, 1.1 × 1.1 =
    // 1.21, while the range takes one factor, 3.5 × 1.05 = 3.675. Icenova has to be fetched again
    // below, because the earlier copy was made without Frozen Bones.
    g.set({{"Improved Teleport", 2}, {"Frozen Bones", 2}});
    const Ability teleport = g.ability("Teleport");
    EXPECT_TRUE(teleport.stun);
    EXPECT_NEAR(teleport.duration.value(), 1.1 * 1.1, 1e-12);
    EXPECT_NEAR(teleport.baseDamage.value(), 25 * 1.05 * 1.1, 1e-12);
    EXPECT_NEAR(teleport.range.value(), 3.5 * 1.05, 1e-12);
    EXPECT_EQ(teleport.cd, 20);  // its base cooldown has no reduction per level
    icenova = g.ability("Icenova");
    EXPECT_NEAR(icenova.duration.value(), 4 * 1.1, 1e-12);  // a root lasts longer with Frozen Bones
}

TEST(AbilityTable, StunBombChargesCountTalentAndItems) {
    AbilityFixture g(GuardianPath::Builder);
    g.set({{"Stun Bomb", 3}});
    g.gear({{"Stun Bomb", 2}});
    const Ability bomb = g.ability("Stun Bomb");
    // Three charges from the talent and two from the item add up, and a new list starts with all
    // of them loaded.
    EXPECT_EQ(bomb.maxAmmo, 5);
    EXPECT_EQ(bomb.ammo, 5);
}

TEST(AbilityTable, BombsTakeTheExplosivesTalents) {
    AbilityFixture g(GuardianPath::Builder);
    g.set({{"Aerodynamic", 5}, {"Enhanced Explosives", 2}});
    g.gear({{"bomb_Crit", 0.05}, {"Crit", 0.1}});
    // Two levels of Enhanced Explosives take a tenth off the cooldown of 10, which gives 9. Crit
    // from bomb items comes on top of the general crit: 0.05 + 0.1 = 0.15.
    const Ability bombs = g.ability("Bombshower");
    EXPECT_NEAR(bombs.range.value(), 4.5, 1e-12);
    EXPECT_NEAR(bombs.speed.value(), 6, 1e-12);
    EXPECT_NEAR(bombs.area.value(), 0.72, 1e-12);
    EXPECT_NEAR(bombs.additionalProjectiles.value(), 1, 1e-12);
    EXPECT_NEAR(bombs.cd.value(), 9, 1e-12);
    EXPECT_NEAR(bombs.crit, 0.15, 1e-12);
}

TEST(AbilityTable, SpellsTakeSpellStatsRunesAndElementCrit) {
    AbilityFixture g(GuardianPath::Magician);
    // The guardian is level 1 and has one open socket, so the rune must lie in the first one to
    // count.
    g.set({{"Fire Specialization", true},
           {"Arcane Overload", 2},
           {"Combustion", 4},
           {"Velocity", 2},
           {"Violent Impact", 3},
           {"Fireball_rune1", "YT13;YS1;YR1;YA1;CR10;DM5;"}});
    g.gear({{"Crit", 0.05}, {"fire_Crit", 0.02}, {"Crit_Multiplier", 10}});
    const Ability fireball = g.ability("Fireball");
    EXPECT_NEAR(fireball.cd.value(), 9, 1e-12);
    EXPECT_NEAR(fireball.area.value(), 1.2, 1e-12);
    EXPECT_NEAR(fireball.range.value(), 3.85, 1e-12);
    EXPECT_NEAR(fireball.speed.value(), 4.4, 1e-12);
    EXPECT_EQ(fireball.baseDamage, 27);
    // spellcrit 0.05 + 0.03, the rune's 10 %, then the fire items' 2 %
    EXPECT_NEAR(fireball.crit, 0.08 + 0.1 + 0.02, 1e-12);
    // The item's 10 is added to the base of 150 as points, not as a percentage of it.
    EXPECT_EQ(fireball.critMultiplier, 160);
}

TEST(AbilityTable, RuneSocketsGrowWithLevelExtrasAndMastery) {
    // Level 44 is the last level with three sockets by level. Frost Rune Mastery adds one to the
    // frost spells, the extraRunes key adds one to the spell it names, and without an adventure
    // there are none.
    AbilityFixture g(GuardianPath::Magician, 44);
    g.set({{"Frost Rune Mastery", 1}, {"Fireball_extraRunes", 1}});
    EXPECT_EQ(getRuneCountForAbility(*findAbility("Arcane Bolt"), &g.adventure), 3);
    EXPECT_EQ(getRuneCountForAbility(*findAbility("Frost Bolt"), &g.adventure), 4);
    EXPECT_EQ(getRuneCountForAbility(*findAbility("Icenova"), &g.adventure), 4);
    EXPECT_EQ(getRuneCountForAbility(*findAbility("Fireball"), &g.adventure), 4);
    EXPECT_EQ(getRuneCountForAbility(*findAbility("Arcane Bolt"), nullptr), 0);
    // One socket to begin with and one more for each full 15 levels, up to four: level 14 still
    // has 1, level 15 has 2, and level 200 has no more than level 45. The first element names the
    // pair type, which lets the others be plain braces.
    for (auto [level, sockets] : {std::pair{0, 1}, {14, 1}, {15, 2}, {30, 3}, {45, 4}, {200, 4}}) {
        g.set({{"guardianLevel", level}, {"Frost Rune Mastery", 0}});
        EXPECT_EQ(getRuneCountForAbility(*findAbility("Teleport"), &g.adventure), sockets) << level;
    }
}

TEST(AbilityTable, RunesRaiseManaWithTheirSpecialization) {
    AbilityFixture g(GuardianPath::Magician, 14);
    g.set({{"Frost Specialization", true},
           {"Frost Rune Specialization", 5},
           {"Frost Bolt_rune1", "YT13;YS2;YR1;YA1;MM130;"},
           {"Frost Bolt_rune2", "YT13;YS2;YR1;YA1;MM200;"}});  // beyond the one usable socket
    // The first rune asks for 30 % more mana, and five levels of the specialization leave 0.85 of
    // that increase: 1 + 0.3 × 0.85 = 1.255, so 20 becomes 25.1. Counting the second rune as well
    // would give a higher cost.
    EXPECT_NEAR(g.ability("Frost Bolt").mana.value(), 20 * 1.255, 1e-12);

    // A socket whose text is not a readable item counts as empty and leaves the cost at its base.
    g.set({{"Frost Bolt_rune1", "nil"}});
    EXPECT_EQ(g.ability("Frost Bolt").mana, 20);
    g.set({{"Frost Bolt_rune1", "not an item"}});
    EXPECT_EQ(g.ability("Frost Bolt").mana, 20);
}

TEST(AbilityTable, MultiplicativeRuneStatsStackOnWhatIsLeft) {
    AbilityFixture g(GuardianPath::Magician, 15);
    g.set({{"Arcane Specialization", true},
           {"Arcane Bolt_rune1", "YT13;YS3;YR1;YA1;YU2;CD20;RN10;"},
           {"Arcane Bolt_rune2", "YT13;YS3;YR1;YA1;CD50;AO20;"}});
    const Ability bolt = g.ability("Arcane Bolt");
    // Level 15 opens both sockets. The second rune takes half of the 0.798 left by the first,
    // 0.202 + 0.399 = 0.601, where a plain sum would give 0.702. The cooldown of 10 therefore ends
    // at 3.99.
    const double reduction = 0.202 + (1 - 0.202) * 0.5;  // the first with its upgrade level 2
    EXPECT_NEAR(bolt.runestats.at("CD_Reduction"), reduction, 1e-12);
    EXPECT_NEAR(bolt.runestats.at("Range"), 12, 1e-12);  // 10 + max(2, 2 × 0.1 × 10)
    EXPECT_NEAR(bolt.cd.value(), 10 * (1 - reduction), 1e-12);
    EXPECT_NEAR(bolt.range.value(), 3.5 * 1.12, 1e-12);
    // The Range total also speeds up the projectile, by the same factor 1.12.
    EXPECT_NEAR(bolt.speed.value(), 4 * 1.12, 1e-12);
    EXPECT_NEAR(bolt.area.value(), 0.4 * 1.2, 1e-12);
}

TEST(AbilityTable, AnAbilityListStartsAfreshEachTime) {
    AbilityFixture g(GuardianPath::Builder);
    g.set({{"Stun Bomb", 2}});
    auto first = g.abilities();
    // Using up ammunition in one list must reach neither the next list, which takes its charges
    // from the talent again, nor the shared table row, which keeps its own 1.
    first[4].ammo = 0;
    EXPECT_EQ(g.ability("Stun Bomb").ammo, 2);
    EXPECT_EQ(findAbility("Stun Bomb")->ammo, 1);
}

}  // namespace
}  // namespace drunvald
