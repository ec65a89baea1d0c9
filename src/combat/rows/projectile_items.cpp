/*
 * Holds the constant tables of missiles and ground effects and hands them out whole, as spans, or
 * row by row through the finders, which search the same spans. A row writes down just what differs
 * from its struct's member defaults, and its designators must keep the declaration's order to
 * compile. The tables are tied by number alone: a missile's `groundEffectID` names a row of the
 * second one, so an id has to change in both places. Both arrays have static storage, so spans and
 * pointers into them stay valid for the whole run.
 */
#include "combat/rows/projectile_items.h"

#include "board/grid/row_lookup.h"

namespace drunvald {
namespace {

using Look = SpriteKind;
using enum DamageElement;
// Under the rules in damage.cpp a Physical hit can be parried, dodged or blocked and may be
// answered by thorns; a Spell hit skips all of that.
constexpr DamageType kBlow = DamageType::Physical;
constexpr DamageType kSpell = DamageType::Spell;

// clang-format off
// A thrown sheet's frame holds its stone or shell with room for the burst, so its size is about twice the stone's.
constexpr ProjectileItem kProjectiles[] = {
    {.id = 4001, .name = "Arrow", .file_name = "arrow", .widthHeightRatio = 4, .sizeMultiplier = 0.08, .speed = 6,
     .damageType = kBlow},
    {.id = 4002, .name = "Poisonspit", .sprite = Look::PoisonBall, .sizeMultiplier = 0.3, .speed = 3, .area = 0.8,
     .explosionSound = "impact_poison", .damageType = kSpell, .damageElement = Poison},
    {.id = 4003, .name = "Fireball", .sprite = Look::Fireball, .sizeMultiplier = 0.35, .shootSound = "spell_fireball",
     .speed = 3, .area = 0.8, .explosionSound = "spell_fireball_impact", .damageType = kSpell, .damageElement = Fire},
    {.id = 4004, .name = "Wand Bolt", .sprite = Look::MagicMissile, .sizeMultiplier = 0.25, .speed = 5,
     .linear = true, .damageType = kSpell, .damageElement = Arcane},
    {.id = 4005, .name = "Fiery Fireball", .sprite = Look::Fireball, .sizeMultiplier = 0.55,
     .shootSound = "spell_fireball", .speed = 2.5, .area = 1.4, .explosionSound = "spell_fireball_impact",
     .damageType = kSpell, .damageElement = Fire, .duration = 5, .groundEffectID = 3503, .damageMult = 0.25},
    {.id = 4006, .name = "Rock", .sprite = Look::BasicRock, .sizeMultiplier = 0.5, .speed = 3, .deflectable = true,
     .area = 1, .explosionSound = "impact_rock", .damageType = kBlow},
    {.id = 4007, .name = "Stun Bolt", .file_name = "bolt", .widthHeightRatio = 3, .sizeMultiplier = 0.11, .speed = 7,
     .damageType = kBlow, .stun = true, .duration = 1.5},
    {.id = 4008, .name = "Turret Bolt", .file_name = "bolt", .widthHeightRatio = 3, .sizeMultiplier = 0.08,
     .speed = 7, .linear = true, .damageType = kBlow},
    {.id = 4009, .name = "Whirling Axe", .sprite = Look::WhirlingAxe, .sizeMultiplier = 0.35,
     .shootSound = "whirling_axe", .speed = 3.5, .linear = true, .earlyCollision = true, .area = 0.5,
     .noExplosion = true, .damageType = kBlow},
    {.id = 4010, .name = "Bomb", .sprite = Look::TowerBomb, .sizeMultiplier = 0.6, .speed = 3, .deflectable = true,
     .area = 1.25, .explosionSound = "impact_bomb", .explosionSprite = Look::Explosion2, .damageType = kBlow},
    {.id = 4011, .name = "Sling Stone", .sprite = Look::BasicRock, .sizeMultiplier = 0.32, .speed = 4.5, .area = 0.5,
     .explosionSound = "impact_rock", .damageType = kBlow},
    {.id = 4012, .name = "Orcish Shell", .sprite = Look::TowerBomb, .sizeMultiplier = 0.65, .speed = 3,
     .fixedAim = true, .area = 1, .explosionSound = "impact_bomb", .explosionSprite = Look::Explosion2,
     .damageType = kBlow},
};

// LesserSpell hits use the spell crit chance but bring half the incineration of a Spell hit. The
// ring is 2 cells wide and leaves out a middle of 2 * 0.5 = 1 cell; it gives no `tickdelay`, so it
// keeps the default of one second.
constexpr GroundEffectItem kGroundEffects[] = {
    {.id = 3502, .name = "Frost Field", .sprite = Look::FrostField, .size = 1, .tickdelay = 0.5, .duration = 5,
     .damageMult = 0.05, .damageType = DamageType::LesserSpell, .damageElement = Frost, .Slow = 0.4},
    {.id = 3503, .name = "Ring of Fire", .sprite = Look::Firering, .size = 2, .innerCircle = 0.5, .duration = 5,
     .damageType = DamageType::LesserSpell, .damageElement = Fire},
};
// clang-format on

}  // namespace

std::span<const ProjectileItem> projectileItems() {
    return kProjectiles;
}

std::span<const GroundEffectItem> groundEffectItems() {
    return kGroundEffects;
}

// The row belongs to the table: callers test for null and must not free it.
const ProjectileItem* findProjectileByID(int id) {
    return findRow(projectileItems(), id);
}

const GroundEffectItem* findGroundEffectByID(int id) {
    return findRow(groundEffectItems(), id);
}

}  // namespace drunvald
