#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "board/grid/auras.h"

namespace drunvald {

/// Makes other monsters, or starts a construction site.
struct SpawnAttack {
    std::vector<int> spawnID;    ///< One of them is drawn for each use.
    double difficultyMulti = 1;  ///< The brood is twice this many levels below the spawner.
    double rewardMulti = 1;
    std::optional<int> maxSpawns;
    int finalSpawn = 1;       ///< How many the last use makes.
    bool dmgOnSpawn = false;  ///< Each use costs the spawner an equal share of its life.
    bool hideOnSpawn = false;
};

/// Shoots at the spot where a foe stands.
struct ProjectileAttack {
    int projectileID = 0;
    double range = 10;  ///< Cells.
    bool shootAnimation = false;
    std::optional<Color> fillColor;
    int projectiles = 1;
    double additionalProjectiles = 0;  ///< Its fraction is the chance of one more.
    double area = 1;                   ///< Cells over which the further shots scatter...
    double stray = 10;                 ///< ...times this, at full range.
};

/// Casts effects on the caster's own side. The first effect says who needs them.
struct BuffAttack {
    double range = 1;      ///< Cells; 0 means the caster alone.
    double duration = 1;   ///< Seconds.
    bool targets = false;  ///< Reaches all who need it, not just one of them.
    std::vector<AuraEffect> effects;
};

/// Knocks a missile back at a foe within `range` cells.
struct DeflectionAttack {
    double range = 0;
};

/// Something that a monster does now and then besides its plain attack.
struct MonsterAttack {
    int id = 0;
    std::string_view name;
    double cooldown = 10;          ///< Seconds.
    double incStartCD = 0;         ///< Seconds added to the wait for the first use.
    double incStartVariety = 0.5;  ///< The longest such wait, as a share of the cooldown.
    std::variant<SpawnAttack, ProjectileAttack, BuffAttack, DeflectionAttack> type;
};

std::span<const MonsterAttack> monsterAttacks();

/// Null for an id without a row.
const MonsterAttack* findMonsterAttackByID(int id);

}  // namespace drunvald
