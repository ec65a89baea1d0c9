#pragma once

#include <optional>
#include <span>

#include "combat/rules/combat_unit.h"
#include "engine/core/random.h"

namespace drunvald {

/// One attempt to hurt a unit.
struct DamageHit {
    double damage = 1;
    Attacker* attacker = nullptr;
    int attackerlevel = 1;      ///< Counts only without an attacker.
    double accuracy = 0;        ///< Counts only when the attacker has none.
    double crit = 0;            ///< The least crit chance, from the projectile or ability behind the hit.
    double critMultiplier = 0;  ///< The least crit damage, likewise.
    DamageType damageType = DamageType::Plain;
    DamageElement damageElement = DamageElement::Physical;
    bool projectile = false;
    bool DoT = false;
    double poisoning = 0;  ///< The share of the dealt damage that is added to each poison tick.
    std::optional<double> ignoreArmourChance;
    bool displayDamage = true;
    KillHandler onKill;
    bool thorns = false;  ///< A reflected hit, which is never reflected again.
};

/// What the hits of one battle share.
struct DamageContext {
    Random& random;
    /// By attacker level, the armour that halves a hit. A level outside the table takes the nearest entry; with no
    /// table, only a unit's fixed `damageRed` counts.
    std::span<const double> armMultis;
};

/// No armour takes more than this share of a hit.
inline constexpr double kMaxArmourReduction = 0.9;

/// Resolves one hit. False when the attacker is dead, or when the hit was avoided or wholly absorbed.
bool dealDamage(const DamageContext& context, CombatUnit& target, const DamageHit& hit);

/// Applies one tick of poison, which only poison resistance lessens.
void takePoisonDamage(CombatUnit& target, double damage, bool displayDamage);

/// The hit chance in percent, for the statistics screen. Unlike the roll itself it has no lower bound.
double calcHitChance(int attackerLevel, int targetLevel, double accuracy);

}  // namespace drunvald
