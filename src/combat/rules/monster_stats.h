#pragma once

#include <optional>

#include "board/grid/aura_entries.h"
#include "combat/rows/monster_items.h"
#include "combat/rules/server_multipliers.h"

namespace drunvald {

/// How a monster is made stronger or weaker than its row: the wave's level, the spawner's robustness and the
/// factors of a summoned ally.
struct MonsterSpawn {
    int difficulty = 0;  ///< Added to the row's and the type's difficulty.
    int robusteness = 0;
    double rewardMulti = 1;
    double hpModifier = 1;
    double damageModifier = 1;
    double armourModifier = 1;
    double attSpeedModifier = 1;  ///< Divides the seconds between attacks.
};

/// What the whole battle sets for every monster.
struct MonsterPace {
    double speedMode = 1;
    /// The player's monster speed factor, when the battle has one.
    std::optional<double> monsterSpeed;
};

/// The factors that a monster's level gives it, worked out once when it is made.
struct MonsterScaling {
    int difficulty = 0;  ///< Also the experience that it is worth.
    int level = 1;
    double levelMulti = 1;       ///< On hit points, armour and damage.
    double robustnessMulti = 1;  ///< On hit points and armour.
    double rewardMulti = 1;      ///< On metal scraps and cores.

    static MonsterScaling of(const MonsterItem& row, const MonsterSpawn& spawn, const ServerMultipliers& tables);
};

/// What a monster is made with.
struct MonsterStart {
    double hp = 0;
    double damageRed = 0;
    std::optional<double> damageRedMulti;
    double dodge = 0;
    double metalScraps = 0;
    double monsterCore = 0;
};

/// What a monster's row, level and running effects make of it; worked out again whenever those effects change.
struct MonsterStats {
    double speed = 0;  ///< Milliseconds for one cell; 0 stands.
    double armour = 0;
    double damage = 0;
    double Attackspeed = 2;
    double crit = 0.01;
    double critMultiplier = 150;
    double Armourpenetration = 0;
    DamageElement damageType = DamageElement::Physical;
    Resistances resistances;
    double inFightRegen = 0;
    bool ignoreExitPull = false;
    bool disrupted = false;
    bool stealth = false;
    double actioncooldown = 0;  ///< Ticks between attacks.
};

/// The value to which the first blows of a wave of monsters are tuned: shots deal damage times 0.7 to 1.3.
inline constexpr double kMinDamageMulti = 0.7;
inline constexpr double kDamageRange = 0.6;

MonsterStart monsterStart(const MonsterItem& row, const MonsterSpawn& spawn, const MonsterScaling& scaling,
                          const ServerMultipliers& tables);

/// Milliseconds for one cell at the row's speed, or 0 for a monster that stands.
double walkingTime(const MonsterItem& row, const MonsterPace& pace);

/// Stealth ends at once while disruption runs, so `auras` may change.
MonsterStats monsterStats(const MonsterItem& row, const MonsterSpawn& spawn, const MonsterScaling& scaling,
                          const ServerMultipliers& tables, const MonsterPace& pace, double brokenArmour,
                          AuraEntries& auras, double actionInterval);

/// The part of a hit that frost armour lets through: above its cap, only three quarters.
double frostArmourCap(double damage, double maxHp, const AuraEntries& auras);

}  // namespace drunvald
