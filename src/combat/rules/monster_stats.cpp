/*
 * Computes a monster's numbers from its row, its spawn and the multiplier tables.
 * `MonsterScaling::of` comes first, since `monsterStart` and `monsterStats` both take its result.
 * `monsterStats` begins again from the row at each call, so aura effects don't compound from one
 * call to the next. Its `speed` is a walking time, so a bigger value means a slower monster.
 */
#include "combat/rules/monster_stats.h"

#include <algorithm>
#include <cmath>

#include "engine/core/numbers.h"

namespace drunvald {
namespace {

constexpr double kSlowestPace = 0.5;
constexpr double kMostSlowing = 0.1;
constexpr double kStealthCrit = 0.5;
constexpr double kFrostArmourLeak = 0.75;

// Multiplies a walking time: a slow of 0.4 gives 1 / 0.6, about 1.67 times as long. The floor of
// 0.1 limits the factor to ten and avoids dividing by zero at a value of 1.
double speedFactor(double value) {
    return 1 / std::max(kMostSlowing, 1 - value);
}

double rowDamage(const MonsterItem& row, const MonsterSpawn& spawn, const MonsterScaling& scaling,
                 const ServerMultipliers& tables) {
    return roundHalfUp(row.base->damage * std::pow(scaling.levelMulti, tables.monsterDamageExp) * row.dmgMultiplier *
                       spawn.damageModifier);
}

double rowArmour(const MonsterItem& row, const MonsterSpawn& spawn, const MonsterScaling& scaling) {
    return row.base->armour * scaling.levelMulti * scaling.robustnessMulti * spawn.armourModifier;
}

}  // namespace

// With a row difficulty of 5, a type difficulty of 3 and a spawn difficulty of 2, the level is 5
// and `levelMulti` is read at 4. A `wavedif` of 8 changes the reward alone, which is then read at
// 5 instead of 2.
MonsterScaling MonsterScaling::of(const MonsterItem& row, const MonsterSpawn& spawn, const ServerMultipliers& tables) {
    const int typeDifficulty = row.base->difficulty;
    const int reward = row.wavedif > row.difficulty ? row.wavedif : row.difficulty;
    return {.difficulty = row.difficulty + spawn.difficulty,
            .level = typeDifficulty + spawn.difficulty,
            .levelMulti = tables.difMulti(std::max(row.difficulty - typeDifficulty + spawn.difficulty, 1)),
            .robustnessMulti = tables.difMulti(spawn.robusteness),
            .rewardMulti = tables.difMulti(reward - typeDifficulty)};
}

// `damageRed` comes from the type's armour and one fixed table entry, so the spawn's difficulty
// and armour modifier don't move it.
MonsterStart monsterStart(const MonsterItem& row, const MonsterSpawn& spawn, const MonsterScaling& scaling,
                          const ServerMultipliers& tables) {
    const MonsterType& type = *row.base;
    const double reward = spawn.rewardMulti * scaling.rewardMulti;
    return {.hp = roundHalfUp(type.hp * std::pow(scaling.levelMulti, tables.monsterLifeExp) * scaling.robustnessMulti *
                              row.hpMultiplier * spawn.hpModifier),
            .damageRed = std::min(0.9, type.armour / (type.armour + tables.armMulti(2))),
            .damageRedMulti = tables.damageRedMulti(scaling.level),
            .dodge = row.dodge,
            .metalScraps = roundHalfUp(type.metalScraps * reward),
            .monsterCore = roundHalfUp(type.monsterCore * reward)};
}

// Gives the milliseconds for one cell: speed 4 makes 2000 / 4 = 500, and a `speedMode` of 2 halves
// that to 250. An answer of 0 means standing still, and slowing factors leave it at 0.
double walkingTime(const MonsterItem& row, const MonsterPace& pace) {
    const double speed = row.speed.value_or(row.base->speed);
    if (speed <= 0) return 0;
    double time = roundHalfUp(2000 / speed) / std::max(kSlowestPace, pace.speedMode);
    if (pace.monsterSpeed) time /= *pace.monsterSpeed;
    return time;
}

MonsterStats monsterStats(const MonsterItem& row, const MonsterSpawn& spawn, const MonsterScaling& scaling,
                          const ServerMultipliers& tables, const MonsterPace& pace, double brokenArmour,
                          AuraEntries& auras, double actionInterval) {
    const MonsterType& type = *row.base;
    MonsterStats stats{.speed = walkingTime(row, pace),
                       .armour = roundHalfUp(rowArmour(row, spawn, scaling) - brokenArmour),
                       .damage = rowDamage(row, spawn, scaling, tables),
                       .Attackspeed = row.Attackspeed.value_or(type.Attackspeed) / spawn.attSpeedModifier,
                       .crit = row.crit.value_or(type.crit),
                       .Armourpenetration = row.Armourpenetration.value_or(type.Armourpenetration),
                       .damageType = row.damageType.value_or(type.damageType),
                       .resistances = type.resistances};

    if (const AuraEffect* slow = auras.running(AuraEffectName::Slow)) stats.speed *= speedFactor(slow->value);
    stats.disrupted = auras.running(AuraEffectName::Disruption) != nullptr;
    stats.inFightRegen += auras.valueOf(AuraEffectName::LifeRegen);
    if (const AuraEffect* bloodlust = auras.running(AuraEffectName::Bloodlust)) {
        stats.Attackspeed /= 1 + bloodlust->value;
        stats.damage *= 1 + bloodlust->value;
        stats.armour *= 1 - bloodlust->debuffvalue;
        stats.ignoreExitPull = true;
    }
    // Has to come before the stealth check, or a disrupted monster would still get the crit bonus
    // and the stealth flag from this call.
    if (stats.disrupted) auras.end(AuraEffectName::Stealth);
    if (const AuraEffect* stealth = auras.running(AuraEffectName::Stealth)) {
        stats.crit += kStealthCrit;
        stats.stealth = true;
        stats.speed *= speedFactor(stealth->value);
    }
    // An attack every 2 seconds with an `actionInterval` of 100 makes a cooldown of 20 actions.
    stats.actioncooldown = stats.Attackspeed * 1000 / actionInterval;
    return stats;
}

// Damage above the cap is lessened, not removed: with a `maxHp` of 200 and an aura value of 0.2, a
// hit of 100 becomes 40 + 0.75 * 60 = 85, and one of 40 or less passes unchanged.
double frostArmourCap(double damage, double maxHp, const AuraEntries& auras) {
    const AuraEffect* frost = auras.running(AuraEffectName::Frostarmour);
    if (!frost) return damage;
    const double capped = std::min(damage, maxHp * frost->value);
    return capped < damage ? capped + kFrostArmourLeak * (damage - capped) : damage;
}

}  // namespace drunvald
