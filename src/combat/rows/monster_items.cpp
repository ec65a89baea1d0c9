/*
 * Describes the monsters in two layers: a small set of base types with shared stats, looks and
 * sounds, and a longer list of rows that each point to a base and add their own values. Both
 * layers are built once, on first use, and then stay unchanged, and lookups by id hand out
 * pointers into them. The rows hold raw pointers to the bases, so the bases have to be built first
 * and live at least as long. Minions sit in a list of their own, and a monster lookup does not
 * find them.
 */
#include "combat/rows/monster_items.h"

#include "board/grid/row_lookup.h"

namespace drunvald {
namespace {

using enum MonsterFamily;
using Look = SpriteKind;

// Shared by most of the sets below, so changing it shifts several monster families at once.
constexpr double kUsual = 0.25;
// The values are positional, in the order fire, frost, lightning, poison, arcane; a swap compiles
// and silently changes the balance. Physical damage has no entry, and against() gives 0 for it.
// Keep shares at 1 or below, because a value above 1 is read as a percentage.
constexpr Resistances kUsualResistances{kUsual, kUsual, kUsual, kUsual, kUsual};
constexpr Resistances kDemonResistances{0.7, 0.7, kUsual, 0.8, 0.7};
constexpr Resistances kSpiderResistances{0, kUsual, kUsual, 0.7, kUsual};
// Of 20 fire damage, 0.5 shrugs off 10; of 20 frost damage, 0 shrugs off nothing. The frost set
// below mirrors this one, and the other three elements stay at the usual share.
constexpr Resistances kFireResistances{0.5, 0, kUsual, kUsual, kUsual};
constexpr Resistances kFrostResistances{0, 0.5, kUsual, kUsual, kUsual};
constexpr Resistances kOrcResistances{0.1, 0.1, kUsual, 0.35, 0.35};
// Used by both the construction site 2048 and the turret 2049 that it turns into, so the two keep
// the same tint.
constexpr Color kOrcishRed{0.8, 0.1, 0.05};

// clang-format off
struct MonsterTypes {
    // The one base without a family in types. Its metalScraps is set to 0 outright rather than
    // left to the default.
    MonsterType treasure_monster{
        .name = "treasure_monster", .speed = 1, .hp = 100, .armour = 24, .damage = 9, .metalScraps = 0, .size = 0.8,
        .resistances = kDemonResistances, .sprite = Look::TreasureDemon,
        .spawnsound = "war_horn", .deathSounds = {"firegolem_death_3"}};
    // Base of 2001 and 2002. The second carries its own speed of 1.9 against 1 here, and an
    // hpMultiplier of 0.7.
    MonsterType babycrawler{
        .name = "babycrawler", .speed = 1, .hp = 30, .armour = 6, .damage = 8, .Attackspeed = 1.5, .size = 0.3,
        .resistances = kSpiderResistances, .types = {Arachnoid}, .sprite = Look::BabyCrawlerPurple,
        .deathSounds = {"spider_death_1"}};
    // Serves the ordinary rows 2003 and 2004 as well as the boss 2010, so a change to hp or armour
    // here reaches all three. The boss sets itself apart with its own speed, size and multipliers.
    MonsterType crawler{
        .name = "crawler", .speed = 0.6, .hp = 30, .armour = 9, .damage = 10, .size = 0.6,
        .resistances = kSpiderResistances, .types = {Arachnoid}, .sprite = Look::CrawlerBlue,
        .deathSounds = {"spider_death_2"}};
    // More than the Crawler Nest rests on this base: the construction sites 2048 and 2050 and the
    // statue 2051 use it too, for something that stands still and deals no damage. Changing its
    // hp, armour, resistances or family therefore changes the orcish buildings as well.
    MonsterType cocoon{
        .name = "cocoon", .speed = 0, .hp = 30, .armour = 10, .damage = 0, .Attackspeed = 10, .size = 0.4,
        .resistances = kSpiderResistances, .types = {Arachnoid}, .sprite = Look::Cocoon};
    // Belongs to the Fire family but sets no damageType, unlike the other fire golems below.
    // Family and damage element are separate settings, and neither follows from the other.
    MonsterType lavagolem{
        .name = "lavagolem", .speed = 0.7, .hp = 30, .armour = 24, .damage = 14, .Attackspeed = 4, .metalScraps = 12,
        .size = 0.45, .resistances = kFireResistances, .types = {Fire}, .sprite = Look::LavaGolem,
        .spawnsound = "firegolem_spawn_1", .deathSounds = {"firegolem_death_1"}};
    // The two uses of Fire come from different enums: in types the bare name is a MonsterFamily,
    // brought in by the using above, while damageType needs the qualified DamageElement. Despite
    // its name, the field damageType does not take the DamageType enum, which is about how a hit
    // is delivered.
    MonsterType firegolem{
        .name = "firegolem", .speed = 0.7, .hp = 30, .armour = 19, .damage = 12, .Attackspeed = 3, .metalScraps = 12,
        .size = 0.45, .resistances = kFireResistances, .damageType = DamageElement::Fire, .types = {Fire},
        .sprite = Look::FireGolem, .spawnsound = "firegolem_spawn_1", .deathSounds = {"firegolem_death_3"}};
    // Stands apart from firegolem by speed, damage, Attackspeed and sprite, and serves 2016 alone.
    // The sounds are the same, so a change of sound has to be made in both.
    MonsterType blueFiregolem{
        .name = "blueFiregolem", .speed = 0.6, .hp = 30, .armour = 19, .damage = 13, .Attackspeed = 4,
        .metalScraps = 12, .size = 0.45, .resistances = kFireResistances, .damageType = DamageElement::Fire,
        .types = {Fire}, .sprite = Look::BlueFireGolem,
        .spawnsound = "firegolem_spawn_1", .deathSounds = {"firegolem_death_3"}};
    // Also the base of the Mountain Troll, 2025. That row sets damageType to Physical, because the
    // Frost given here would otherwise be its element; it states no resistances of its own.
    MonsterType frostgolem{
        .name = "frostgolem", .speed = 0.7, .hp = 30, .armour = 24, .damage = 15, .Attackspeed = 4, .metalScraps = 13,
        .size = 0.45, .resistances = kFrostResistances, .damageType = DamageElement::Frost, .types = {Frost},
        .sprite = Look::FrostGolem, .spawnsound = "icegolem_spawn_1", .deathSounds = {"icegolem_death_1"}};
    // Base of 2023 and 2024, which share the attack 20124 and differ in size, difficulty and death
    // sound.
    MonsterType frostgolemMagus{
        .name = "frostgolemMagus", .speed = 0.7, .hp = 30, .armour = 18, .damage = 15, .Attackspeed = 3,
        .metalScraps = 13, .size = 0.45, .resistances = kFrostResistances, .damageType = DamageElement::Frost,
        .types = {Frost}, .sprite = Look::FrostGolemMagi,
        .spawnsound = "icegolem_spawn_1", .deathSounds = {"icegolem_death_1"}};
    // A stronger copy of frostgolemMagus for the boss 2030: speed 0.9 against 0.7, armour 19
    // against 18, damage 25 against 15. The copy is written out in full, so later changes to one
    // do not reach the other.
    MonsterType enhancedFrostgolemMagus{
        .name = "enhancedFrostgolemMagus", .speed = 0.9, .hp = 30, .armour = 19, .damage = 25, .Attackspeed = 3,
        .metalScraps = 13, .size = 0.45, .resistances = kFrostResistances, .damageType = DamageElement::Frost,
        .types = {Frost}, .sprite = Look::EnhancedFrostGolemMagi,
        .spawnsound = "icegolem_spawn_1", .deathSounds = {"icegolem_death_1"}};
    // A base takes a list of death sounds, here four, whereas a monster row names a single one in
    // deathSound.
    MonsterType orc{
        .name = "orc", .speed = 0.8, .hp = 30, .armour = 12, .damage = 10, .metalScraps = 9, .size = 0.4,
        .resistances = kOrcResistances, .crit = 0.05, .types = {Orc}, .sprite = Look::MaceOrc,
        .spawnsound = "orc_spawn_1", .deathSounds = {"orc_death_5", "orc_death_6", "orc_death_7", "orc_death_9"}};
    // Deals poison although its family is Orc and its resistances are the orcish ones. Its crit of
    // 0.25 is five times that of the plain orc.
    MonsterType orcAssassin{
        .name = "orcAssassin", .speed = 0.9, .hp = 20, .armour = 6, .damage = 9, .Attackspeed = 1, .size = 0.4,
        .resistances = kOrcResistances, .damageType = DamageElement::Poison, .crit = 0.25, .types = {Orc},
        .sprite = Look::OrcAssassin, .spawnsound = "orc_spawn_1", .deathSounds = {"orc_death_2"}};
    // Armourpenetration sits on the base here because 2042 gives none of its own; other monsters,
    // such as 2011, state it in their row.
    MonsterType hammerOrc{
        .name = "hammerOrc", .speed = 0.7, .hp = 50, .armour = 15, .damage = 14, .Attackspeed = 2.5, .size = 0.45,
        .resistances = kOrcResistances, .Armourpenetration = 0.35, .types = {Orc}, .sprite = Look::HammerOrc,
        .spawnsound = "orc_spawn_1", .deathSounds = {"orc_death_8"}};
    // Its row, 2043, brings the two support casts, 20127 and 20128; the base holds plain combat
    // stats.
    MonsterType orcCaster{
        .name = "orcCaster", .speed = 0.6, .hp = 25, .armour = 6, .damage = 12, .size = 0.4,
        .resistances = kOrcResistances, .types = {Orc}, .sprite = Look::OrcWizard,
        .spawnsound = "orc_spawn_1", .deathSounds = {"orc_death_4"}};
    // Five rows build on this one base, from the grunts 2047 and 2052 at difficulty 3 to the boss
    // 2060 at 13, so any change here spreads widely. It belongs to two families, Orc and
    // Lightning, yet takes the usual resistances rather than the orcish set.
    MonsterType rakuiGeneral{
        .name = "rakuiGeneral", .speed = 0.8, .hp = 35, .armour = 10, .damage = 13, .metalScraps = 12, .size = 0.8,
        .resistances = kUsualResistances, .damageType = DamageElement::Lightning, .types = {Orc, Lightning},
        .sprite = Look::RakuiGeneral, .spawnsound = "orc_spawn_1", .deathSounds = {"orc_death_8"}};
    // Shared by the monster 2049 and the minion 10001, so tuning it for one side of the battle
    // also touches the other. Row 2049 brings its own range of 15 in place of 3, its own
    // projectile and its own Attackspeed; the minion row takes these from here.
    MonsterType turret{
        .name = "turret", .speed = 0, .hp = 20, .armour = 20, .damage = 10, .metalScraps = 0, .size = 0.45,
        .resistances = kUsualResistances, .range = 3, .projectileID = 4008, .sentinent = true, .types = {Minion},
        .sprite = Look::BasicTurret, .deathSounds = {"turret_death_1"}};
};

// Each row stores the address of a member of types, so the argument must outlive the rows; a
// temporary would bind to this reference and leave the pointers dangling. Numbers in
// specialAttacks and onConstruction must match rows of monsterAttacks(). Follow such chains before
// removing a row: 2047 uses 20133 to place the site 2048, whose onConstruction runs 20134, which
// makes the turret 2049. Rows are not sorted by id, as 2000 stands last, so a search that relies
// on order would fail here.
std::vector<MonsterItem> makeMonsters(const MonsterTypes& types) {
    return {
        {.id = 2001, .name = "Workerling", .base = &types.babycrawler, .difficulty = 1, .wavedif = 1,
         .spawnsound = "spider_spawn_1"},
        {.id = 2002, .name = "Hunterling", .base = &types.babycrawler, .difficulty = 1, .wavedif = 1, .speed = 1.9,
         .hpMultiplier = 0.7, .sprite = Look::BabyCrawlerRed, .spawnsound = "spider_spawn_2"},
        {.id = 2003, .name = "Brawlerling", .base = &types.crawler, .difficulty = 5, .wavedif = 4,
         .hpMultiplier = 1.2, .crit = 0.05, .spawnsound = "spider_spawn_3"},
        {.id = 2004, .name = "Eggling", .base = &types.crawler, .difficulty = 7, .wavedif = 10, .hpMultiplier = 1.3,
         .dmgMultiplier = 0.8, .fillColor = Color{0.7, 0.7, 0}, .specialAttacks = {20103},
         .spawnsound = "spider_spawn_4", .deathSound = "spider_death_3"},
        {.id = 2009, .name = "Crawler Nest", .base = &types.cocoon, .specialAttacks = {20091}},
        {.id = 2010, .name = "Crawler Boss", .base = &types.crawler, .difficulty = 11, .speed = 0.4, .size = 0.9,
         .hpMultiplier = 11, .dmgMultiplier = 0.55, .damageType = DamageElement::Poison, .sprite = Look::CrawlerPoison,
         .specialAttacks = {20101, 20102}, .spawnsound = "spider_spawn_5", .deathSound = "spider_death_3",
         .lastoftype = true},

        {.id = 2011, .name = "Lava Golem", .base = &types.lavagolem, .difficulty = 4, .wavedif = 3,
         .Armourpenetration = 0.15},
        {.id = 2012, .name = "Fire Golem", .base = &types.firegolem, .difficulty = 7, .wavedif = 7,
         .dmgMultiplier = 0.8, .specialAttacks = {20121}},
        {.id = 2013, .name = "Big Lava Golem", .base = &types.lavagolem, .difficulty = 10, .wavedif = 10,
         .speed = 0.5, .size = 0.6, .hpMultiplier = 2, .dmgMultiplier = 0.8, .Armourpenetration = 0.25,
         .deathSound = "firegolem_death_2"},
        {.id = 2014, .name = "Big Fire Golem", .base = &types.firegolem, .difficulty = 11, .wavedif = 11, .size = 0.6,
         .dmgMultiplier = 0.8, .specialAttacks = {20121}, .deathSound = "firegolem_death_4"},
        {.id = 2015, .name = "Little Fire Golem", .base = &types.firegolem, .difficulty = 5, .wavedif = 5,
         .speed = 2.2, .size = 0.3, .hpMultiplier = 0.3, .dodge = 0.15, .aggressionLevel = 2,
         .specialAttacks = {20121}, .deathSound = "firegolem_death_1"},
        {.id = 2016, .name = "Artillery Golem", .base = &types.blueFiregolem, .difficulty = 8, .wavedif = 8,
         .specialAttacks = {20122}, .staySafe = true},
        {.id = 2020, .name = "Fire Golem Boss", .base = &types.firegolem, .difficulty = 13, .speed = 0.4, .size = 0.9,
         .hpMultiplier = 12, .dmgMultiplier = 0.8, .sprite = Look::BossGolem, .specialAttacks = {20122, 20123},
         .deathSound = "firegolem_death_5", .lastoftype = true},

        {.id = 2021, .name = "Frost Golem", .base = &types.frostgolem, .difficulty = 4, .wavedif = 4},
        {.id = 2022, .name = "Big Frost Golem", .base = &types.frostgolem, .difficulty = 10, .wavedif = 10,
         .speed = 0.5, .size = 0.6, .hpMultiplier = 2, .dmgMultiplier = 0.8, .deathSound = "icegolem_death_3"},
        {.id = 2023, .name = "Frost Golem Magus", .base = &types.frostgolemMagus, .difficulty = 7, .wavedif = 7,
         .dmgMultiplier = 0.8, .specialAttacks = {20124}, .deathSound = "icegolem_death_2"},
        {.id = 2024, .name = "Big Frost Golem Magus", .base = &types.frostgolemMagus, .difficulty = 10, .wavedif = 10,
         .size = 0.6, .dmgMultiplier = 0.8, .specialAttacks = {20124}, .deathSound = "icegolem_death_4"},
        {.id = 2025, .name = "Mountain Troll", .base = &types.frostgolem, .difficulty = 10, .wavedif = 10,
         .speed = 0.35, .size = 1, .dmgMultiplier = 0.8, .Armourpenetration = 0.2,
         .damageType = DamageElement::Physical, .sprite = Look::MountainTroll, .y_offset = -0.25,
         .specialAttacks = {20130}, .deathSound = "troll_death_1"},
        {.id = 2030, .name = "Frost Golem Boss", .base = &types.enhancedFrostgolemMagus, .difficulty = 13,
         .speed = 0.4, .size = 0.9, .hpMultiplier = 12, .dmgMultiplier = 0.8, .specialAttacks = {20124, 20126},
         .deathSound = "icegolem_death_5", .lastoftype = true},

        {.id = 2041, .name = "Orc", .base = &types.orc, .difficulty = 2, .wavedif = 1},
        {.id = 2042, .name = "Hammer Orc", .base = &types.hammerOrc, .difficulty = 5, .wavedif = 4},
        {.id = 2043, .name = "Orc Shaman", .base = &types.orcCaster, .difficulty = 8, .wavedif = 10,
         .specialAttacks = {20127, 20128}},
        {.id = 2044, .name = "Orc Assassin", .base = &types.orcAssassin, .difficulty = 3, .wavedif = 3, .size = 0.3,
         .specialAttacks = {20129}, .lastoftype = true},

        {.id = 2045, .name = "Rakui General", .base = &types.rakuiGeneral, .difficulty = 11, .wavedif = 14,
         .hpMultiplier = 1.2, .dmgMultiplier = 0.8, .specialAttacks = {20131}},
        {.id = 2046, .name = "Rakui Slinger", .base = &types.rakuiGeneral, .difficulty = 7, .wavedif = 7, .size = 0.6,
         .dmgMultiplier = 0.65, .sprite = Look::RakuiSlinger, .specialAttacks = {20132}},
        {.id = 2047, .name = "Rakui Grunt Carver", .base = &types.rakuiGeneral, .difficulty = 3, .wavedif = 2,
         .size = 0.5, .dmgMultiplier = 0.95, .Armourpenetration = 0.2, .sprite = Look::RakuiGrunt,
         .specialAttacks = {20133}},
        {.id = 2048, .name = "Orcish Construction", .base = &types.cocoon, .difficulty = 3, .wavedif = 2, .size = 0.9,
         .hpMultiplier = 2, .sprite = Look::ConstructionSite, .fillColor = kOrcishRed, .defaultFrame = 15,
         .needsConstruction = 20, .onConstruction = {20134}},
        {.id = 2049, .name = "Orcish Turret", .base = &types.turret, .difficulty = 3, .wavedif = 2, .size = 1,
         .hpMultiplier = 4, .dmgMultiplier = 0.95, .Attackspeed = 10, .range = 15, .projectileID = 4012,
         .fillColor = kOrcishRed},
        {.id = 2050, .name = "Orcish Demon Construction", .base = &types.cocoon, .difficulty = 3, .wavedif = 2,
         .size = 0.9, .hpMultiplier = 2, .sprite = Look::DemonConstructionSite, .defaultFrame = 15,
         .needsConstruction = 20, .onConstruction = {20136}},
        {.id = 2051, .name = "Healing Demon Statue", .base = &types.cocoon, .difficulty = 3, .wavedif = 2, .size = 1,
         .hpMultiplier = 1.5, .sprite = Look::DemonStatue, .fixed_direction = true, .specialAttacks = {20137}},
        {.id = 2052, .name = "Rakui Grunt Mason", .base = &types.rakuiGeneral, .difficulty = 3, .wavedif = 2,
         .size = 0.5, .dmgMultiplier = 0.95, .Armourpenetration = 0.2, .sprite = Look::RakuiGrunt,
         .specialAttacks = {20135}},
        {.id = 2060, .name = "Rakui Boss", .base = &types.rakuiGeneral, .difficulty = 13, .speed = 0.5, .size = 0.95,
         .hpMultiplier = 14, .sprite = Look::RakuiBoss, .specialAttacks = {20138}, .lastoftype = true},

        {.id = 2000, .name = "Treasure Demon", .base = &types.treasure_monster, .difficulty = 13, .hpMultiplier = 12,
         .crit = 0.2, .Armourpenetration = 0.3, .specialAttacks = {20102, 20121, 20129, 20130, 20131},
         .achID = "ACHIEVEMENT_TREASURE_DEMON", .lastoftype = true},
    };
}
// clang-format on

const MonsterTypes& monsterTypes() {
    // The static object gives the bases fixed addresses until the program ends. Every member has
    // its own initialiser in the struct, so this plain declaration fills them all.
    static const MonsterTypes types;
    return types;
}

}  // namespace

std::span<const MonsterItem> monsterItems() {
    // Evaluating the argument finishes the bases before the rows are complete, and statics are
    // destroyed in reverse order, so the base pointers hold for as long as the rows do.
    static const std::vector<MonsterItem> rows = makeMonsters(monsterTypes());
    return rows;
}

// Gives null for an id without a row, which includes minion ids such as 10001. The pointer leads
// into the static list and stays valid for the rest of the run.
const MonsterItem* findMonsterByID(int id) {
    return findRow(monsterItems(), id);
}

// An unknown id gives an empty result, which callers must keep apart from a cost: 2003 gives 4,
// 10001 gives nothing. Rows that state no wavedif, such as the bosses 2010 and 2020, yield
// whatever the field holds by default.
std::optional<int> monsterWaveCost(int id) {
    const MonsterItem* monster = findMonsterByID(id);
    return monster ? std::optional(monster->wavedif) : std::nullopt;
}

const MonsterItem* findMinionByID(int id) {
    // Kept apart from monsterItems(), so code that walks all monsters does not come across
    // minions. The base is the same object that monster rows point to, not a copy.
    static const std::vector<MonsterItem> minions = {
        {.id = 10001, .name = "Auto Turret", .base = &monsterTypes().turret}};
    // The element type is spelled out because a vector is passed here, while the monster lookup
    // passes a span. An id from the monster list, such as 2049, gives null.
    return findRow<MonsterItem>(minions, id);
}

}  // namespace drunvald
