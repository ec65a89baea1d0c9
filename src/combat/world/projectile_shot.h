#pragma once

#include <functional>
#include <optional>

#include "combat/rows/projectile_items.h"
#include "combat/world/battle_unit.h"

namespace drunvald {

/// Everything that a shooter hands to a missile: what flies, from where, at whom and with what on its impact. The
/// missile keeps it for its whole flight, and a deflection takes it over.
struct ProjectileShot {
    Vec2 from;
    /// Pixels; a record with its own size in cells ignores it.
    double size = 3;
    /// The row of ProjectileItems, unless `item` is given.
    int projectileID = 0;
    /// A record of its own, such as one of the guardian's abilities.
    const ProjectileItem* item = nullptr;
    /// Degrees; the flight turns it at once.
    double rotation = 0;
    /// Whom it flies at; or, without one, the point.
    Ref<BattleUnit> target;
    std::optional<Vec2> targetPoint;
    /// Every shot has one, held only as long as it lasts: a shot of a shooter who is gone, or who can no longer fight,
    /// hurts nobody and lays no status.
    Ref<Attacker> attacker;
    /// Those whom it may hurt: its shooter's enemies.
    const UnitList* enemies = nullptr;
    double damage = 0;
    bool displayDamage = true;
    std::optional<double> ignoreArmourChance;
    double poisoning = 0;
    /// Laid on every unit that it hits.
    std::optional<StatusImpairment> statusImpairingItem;
    KillHandler onKill;
    /// Called once, when it lands, unless its shooter is gone.
    std::function<void()> onHit;
    /// Tints it for this shot only.
    std::optional<Color> fillColor;
    double arcMultiplier = 1;
    double inverter = 1;
};

/// A shooter, for a shot to hold until it lands.
template <class Shooter>
Ref<Attacker> attackerRef(Shooter& shooter) {
    return Ref<Attacker>(shooter, shooter);
}

/// Flies what units and towers shoot. The projectiles implement it.
class ProjectileLauncher {
public:
    virtual ~ProjectileLauncher() = default;
    virtual void launch(const ProjectileShot& shot) = 0;
};

}  // namespace drunvald
