#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "board/grid/sprite_kind.h"
#include "combat/rows/damage_kinds.h"
#include "engine/core/color.h"

namespace drunvald {

/// The families that the guardian's coin bonuses tell apart.
enum class MonsterFamily : std::uint8_t { Arachnoid, Fire, Frost, Orc, Lightning, Minion };

/// A kind of creature: the base values that its monsters start from.
struct MonsterType {
    std::string_view name;
    double speed = 0;  ///< Cells in two seconds; 0 stands still.
    double hp = 10;
    double armour = 5;
    double damage = 1;
    double Attackspeed = 2;  ///< Seconds between attacks.
    double metalScraps = 10;
    double monsterCore = 0;
    double size = 1;  ///< The diameter in cells.
    Resistances resistances;
    DamageElement damageType = DamageElement::Physical;
    double crit = 0.01;
    double Armourpenetration = 0;
    std::optional<double> range;  ///< Cells. With a range it shoots `projectileID` instead of striking.
    std::optional<int> projectileID;
    bool sentinent = false;  ///< Looks for foes by itself.
    int difficulty = 1;
    std::vector<MonsterFamily> types;
    SpriteKind sprite = SpriteKind::Cocoon;
    std::string_view spawnsound;
    std::vector<std::string_view> deathSounds;  ///< One of them is drawn.
};

/// One monster of the game. What it leaves out comes from its `base`.
struct MonsterItem {
    int id = 0;
    std::string_view name;  ///< Also its text key.
    const MonsterType* base = nullptr;
    int difficulty = 1;
    int wavedif = 0;  ///< The wave difficulty that it is meant for; raises the rewards when above `difficulty`.

    std::optional<double> speed;
    std::optional<double> size;
    double hpMultiplier = 1;
    double dmgMultiplier = 1;
    std::optional<double> Attackspeed;
    std::optional<double> crit;
    double dodge = 0;
    std::optional<double> Armourpenetration;
    std::optional<DamageElement> damageType;
    std::optional<double> range;
    std::optional<int> projectileID;
    int aggressionLevel = 3;  ///< How many foes a unit may already hold and still take this one on.

    std::optional<SpriteKind> sprite;
    std::optional<Color> fillColor;
    double y_offset = 0;  ///< Shifts the look down, in sizes.
    int defaultFrame = 1;
    bool fixed_direction = false;

    std::vector<int> specialAttacks;
    bool staySafe = false;            ///< Stops walking while it has something to shoot at.
    int needsConstruction = 0;        ///< Above 0 for a construction site: the builders' blows that finish it.
    std::vector<int> onConstruction;  ///< The attacks that the finished site gains.

    std::string_view spawnsound;
    std::string_view deathSound;
    std::string_view achID;
    bool lastoftype = false;  ///< Ends a row of the encyclopaedia.

    SpriteKind look() const { return sprite.value_or(base->sprite); }
    double diameter() const { return size.value_or(base->size); }
};

/// The monsters in the encyclopaedia's order.
std::span<const MonsterItem> monsterItems();

/// The finders answer null for an id without a row.
const MonsterItem* findMonsterByID(int id);
const MonsterItem* findMinionByID(int id);
/// What the wave generator pays for a monster (its `wavedif`); nothing for an id without a row.
std::optional<int> monsterWaveCost(int id);

}  // namespace drunvald
