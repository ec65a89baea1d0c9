#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "board/grid/sprite_kind.h"
#include "combat/rows/damage_kinds.h"
#include "engine/core/color.h"

namespace drunvald {

/// A stun, a root or a taunt that is laid on a monster.
struct StatusImpairment {
    bool stun = false;
    bool root = false;
    bool taunt = false;
    double duration = 0;               ///< Seconds.
    std::optional<SpriteKind> sprite;  ///< Shown on a rooted monster in place of the block of ice.
    double y_offset = 0;               ///< Of that sprite, in sizes of the monster.
};

/// Describes a missile: its look, its flight and its impact. The guardian's abilities fill one in too.
struct ProjectileItem {
    int id = 0;
    std::string_view name = "projectile";

    std::optional<SpriteKind> sprite;
    std::string_view file_name;  ///< Without a sprite: a picture in images/projectiles/.
    double widthHeightRatio = 1;
    std::optional<double> sizeMultiplier;  ///< The height in cells, in place of the size that the shooter asks for.
    double scaleSize = 1;
    std::optional<Color> fillColor;
    std::string_view shootSound;

    double speed = 1;  ///< Cells a second.
    bool linear = false;
    bool fixedAim = false;        ///< Lands where the target stood at the launch.
    bool earlyCollision = false;  ///< Bursts at the first unit that it touches.
    bool deflectable = false;

    std::optional<double> area;  ///< The burst's diameter in cells. Without one, only the target is hit.
    std::string_view explosionSound;
    SpriteKind explosionSprite = SpriteKind::Explosion1;
    bool noExplosion = false;
    bool dontHideOnCleanup = false;

    DamageType damageType = DamageType::Plain;
    DamageElement damageElement = DamageElement::Physical;
    double crit = 0;            ///< The least crit chance of its hits.
    double critMultiplier = 0;  ///< The least crit damage of its hits, in percent.
    bool stun = false;
    std::optional<double> duration;  ///< Seconds of the stun and of the ground effect.

    std::optional<int> groundEffectID;  ///< What it leaves where it lands.
    double damageMult = 1;              ///< The ground effect's share of the damage.
    std::optional<double> Slow;         ///< In place of the ground effect's own.
};

/// Describes a patch of ground that hurts or slows those who stand on it.
struct GroundEffectItem {
    int id = 0;
    std::string_view name = "groundeffect";
    std::optional<SpriteKind> sprite;
    bool in_proj_group = false;  ///< Drawn above the units.

    std::optional<double> size;  ///< The diameter in cells. Without one it is only a picture.
    bool ignoreParentSize = false;
    double innerCircle = 0;  ///< The share of the diameter that is left out in the middle.
    double tickdelay = 1;    ///< Seconds between two actions.
    double duration = 30;    ///< Seconds.

    double damageMult = 1;
    DamageType damageType = DamageType::Plain;
    DamageElement damageElement = DamageElement::Physical;
    std::optional<double> Slow;
};

std::span<const ProjectileItem> projectileItems();
std::span<const GroundEffectItem> groundEffectItems();

/// The finders answer null for an id without a row.
const ProjectileItem* findProjectileByID(int id);
const GroundEffectItem* findGroundEffectByID(int id);

}  // namespace drunvald
