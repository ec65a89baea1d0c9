#pragma once

#include <optional>

#include "combat/sprites/sprite_catalogue.h"
#include "combat/world/projectile_shot.h"

namespace drunvald {

class Battlefield;

struct GroundEffectParams {
    /// The layer, the board's ground-effect layer when absent; the effect lies below everything already in it.
    Group* g = nullptr;
    Vec2 position;
    const GroundEffectItem* item = nullptr;
    /// The projectile or ability that left it: its blast, lifetime and slow count over the row's own.
    const ProjectileItem* parentItem = nullptr;
    /// Of one action, before the row's factor.
    double damage = 0;
    /// Seconds, over everything else.
    std::optional<double> durationOverwrite;
    Ref<Attacker> attacker;
    /// Read afresh at every action; without one the effect is only a picture.
    const UnitList* enemyList = nullptr;
    bool displayDamage = true;
    KillHandler onKill;
};

/// A patch of burning, freezing or poisoned ground. Every few seconds of game time it hurts and may slow the enemies
/// that stand in its circle or ring, and it lives a number of battle ticks. Its shooter's death ends its hits but not
/// its slow. It is never pooled.
class GroundEffect final : public Group {
public:
    /// From the end of its life until it leaves the battle.
    static constexpr double kRemovalDelay = 500;

    GroundEffect(Group& parent, Battlefield& field, const GroundEffectParams& params);

    const GroundEffectItem& item;
    const ProjectileItem* const parentItem;
    /// The diameter in pixels.
    const double area;
    const double damage;
    const std::string_view name;
    const int id;
    bool isAlive = true;
    /// Seconds between two actions.
    const double tickdelay;
    /// Seconds that one slow lasts on a unit.
    const double effectDuration;
    /// Ticks.
    const double actioncooldown;
    double remainingActionCooldown;
    double remainingDuration;

    /// Null for a row without a picture.
    CatalogueSprite* sprite() const { return sprite_.get(); }

    /// One tick of the battle.
    void performAction();
    /// Hides it at once; it leaves the battle's list a moment later.
    void destroy();
    void pause();
    void resume();

private:
    void act();
    bool covers(const BattleUnit& unit) const;

    Battlefield& field_;
    GroundEffectParams params_;
    Ref<CatalogueSprite> sprite_;
    /// The slow that it offers, made once.
    std::optional<AuraItem> slow_;
};

/// Makes the effect; the caller appends it to the battle's list.
GroundEffect& newGroundEffect(Battlefield& field, const GroundEffectParams& params);

}  // namespace drunvald
