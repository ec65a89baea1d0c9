/*
 * Holds the special attacks of monsters as one fixed table and finds a row by its id. The variant
 * in type decides what kind of attack a row is, and fields left out take the defaults of the
 * structs. The table is tied to the monster rows by plain numbers in both directions: monsters
 * list attack ids, and spawn attacks list monster ids. Monster 2010, for example, uses 20101 to
 * make 2009, whose own attack 20091 makes 2001 or 2002. The compiler does not check these numbers,
 * so an id changed on one side must be changed on the other.
 */
#include "combat/rows/monster_attacks.h"

#include "board/grid/row_lookup.h"

namespace drunvald {

// Built on the first call and kept until the program ends, so the span and pointers into it stay
// valid. In 20091, maxSpawns 5 with dmgOnSpawn costs a fifth of the spawner's life per use: four
// uses make one each, the last makes 4, 8 in all. In 20134 and 20136 maxSpawns is 1, so the single
// use costs the site its whole life, and difficultyMulti 0 keeps the finished building at the
// site's level. Effect order counts in BuffAttack: 20127 puts Heal ahead of LifeRegen, so Heal
// decides who needs the cast.
std::span<const MonsterAttack> monsterAttacks() {
    using enum AuraEffectName;
    // clang-format off
    static const std::vector<MonsterAttack> rows = {
        {.id = 20091, .name = "Spawn Spiderlings", .cooldown = 6,
         .type = SpawnAttack{.spawnID = {2001, 2002}, .rewardMulti = 0, .maxSpawns = 5, .finalSpawn = 4,
                             .dmgOnSpawn = true}},
        {.id = 20101, .name = "Spawn Cocoon", .cooldown = 10, .incStartCD = 1,
         .type = SpawnAttack{.spawnID = {2009}, .rewardMulti = 0}},
        {.id = 20102, .name = "Poisonspit", .cooldown = 6,
         .type = ProjectileAttack{.projectileID = 4002, .range = 6, .shootAnimation = true}},
        {.id = 20103, .name = "Spawn Cocoon 2CD", .cooldown = 20, .incStartCD = 3,
         .type = SpawnAttack{.spawnID = {2009}}},
        {.id = 20121, .name = "Fireball", .cooldown = 15,
         .type = ProjectileAttack{.projectileID = 4003, .range = 4}},
        {.id = 20122, .name = "Artillery Fireball", .cooldown = 15,
         .type = ProjectileAttack{.projectileID = 4003, .range = 10, .fillColor = Color{0.1, 1, 1}}},
        {.id = 20123, .name = "Fiery Fireball", .cooldown = 30,
         .type = ProjectileAttack{.projectileID = 4005, .range = 5, .fillColor = Color{1, 0.3, 0.3}}},
        {.id = 20124, .name = "Frostarmour", .cooldown = 5,
         .type = BuffAttack{.range = 2, .duration = 7, .effects = {
             {.name = Frostarmour, .value = 0.05, .unit = "%", .sprite = SpriteKind::BlueSphere,
              .sizeMultiplier = 1.3}}}},
        {.id = 20126, .name = "Spawn Frostgolem", .cooldown = 4,
         .type = SpawnAttack{.spawnID = {2021}}},
        {.id = 20127, .name = "Mending Chant", .cooldown = 7,
         .type = BuffAttack{.range = 2.5, .duration = 2, .effects = {
             {.name = Heal, .value = 0.15, .instantEffect = true, .heal = true, .maximumHP = 0.75},
             {.name = LifeRegen, .value = 0.01, .sprite = SpriteKind::HealingAura, .sizeMultiplier = 1.2}}}},
        {.id = 20128, .name = "Bloodlust", .cooldown = 10,
         .type = BuffAttack{.range = 2.5, .duration = 8, .effects = {
             {.name = Bloodlust, .value = 0.3, .sprite = SpriteKind::BloodlustAura, .sizeMultiplier = 1.3,
              .debuffvalue = 0.25, .infight = true}}}},
        {.id = 20129, .name = "Stealth", .cooldown = 14,
         .type = BuffAttack{.range = 0, .duration = 5, .effects = {
             {.name = Stealth, .value = 0.25, .infight = false}}}},
        {.id = 20130, .name = "Deflection", .cooldown = 5,
         .type = DeflectionAttack{.range = 4}},
        {.id = 20131, .name = "Whirling Axe", .cooldown = 9,
         .type = ProjectileAttack{.projectileID = 4009, .range = 4, .shootAnimation = true}},
        {.id = 20132, .name = "Sling Stones", .cooldown = 7,
         .type = ProjectileAttack{.projectileID = 4011, .range = 5, .shootAnimation = true, .projectiles = 2,
                                  .stray = 0.6}},
        {.id = 20133, .name = "Build Turret", .cooldown = 40,
         .type = SpawnAttack{.spawnID = {2048}, .rewardMulti = 0, .maxSpawns = 1}},
        {.id = 20134, .name = "Finish Turret", .cooldown = 1,
         .type = SpawnAttack{.spawnID = {2049}, .difficultyMulti = 0, .maxSpawns = 1, .dmgOnSpawn = true,
                             .hideOnSpawn = true}},
        {.id = 20135, .name = "Build Statue", .cooldown = 40,
         .type = SpawnAttack{.spawnID = {2050}, .rewardMulti = 0, .maxSpawns = 1}},
        {.id = 20136, .name = "Finish Statue", .cooldown = 1,
         .type = SpawnAttack{.spawnID = {2051}, .difficultyMulti = 0, .maxSpawns = 1, .dmgOnSpawn = true,
                             .hideOnSpawn = true}},
        {.id = 20137, .name = "Demonic Healing", .cooldown = 6,
         .type = BuffAttack{.range = 2.5, .duration = 2, .targets = true, .effects = {
             {.name = Heal, .value = 0.06, .instantEffect = true, .heal = true, .damaged = true},
             {.name = LifeRegen, .value = 0.005, .sprite = SpriteKind::HealingAura, .sizeMultiplier = 1.2}}}},
        {.id = 20138, .name = "Axe Storm", .cooldown = 12,
         .type = ProjectileAttack{.projectileID = 4009, .range = 5, .shootAnimation = true, .projectiles = 3,
                                  .additionalProjectiles = 0.5, .stray = 1.2}},
    };
    // clang-format on
    return rows;
}

// The result points into the static table, so callers may keep it but do not own it. Ids must stay
// unique, since an id is all that a monster row gives to name its attack. Numbers may have gaps,
// such as 20125, and an id in a gap gives null like any other unknown one.
const MonsterAttack* findMonsterAttackByID(int id) {
    return findRow(monsterAttacks(), id);
}

}  // namespace drunvald
