#pragma once

#include "combat/rules/combat_unit.h"
#include "engine/core/geometry.h"

namespace drunvald {

struct Ability;

/// The guardian's casting (abilities, targeting, buffs, consumables, ammunition) as its movement, fighting and status
/// panel call it. `GuardianCasting` implements it; a guardian without one casts nothing.
class CastingUnit {
public:
    virtual ~CastingUnit() = default;

    /// The ability that waits for a target point; null when none does.
    virtual Ability* itemOnCursor() const = 0;
    /// Uses the ability at the point (a targeted one is put on the cursor first). False when it was not used.
    virtual bool useAbility(Ability& ability, Vec2 point, bool autocast) = 0;
    /// Drops the ability waiting on the cursor, with its range circle and wheel frame unless the marks are kept.
    virtual void deselectAbility(bool keepMarks) = 0;
    /// An aura of a tower or an ability reaches the guardian.
    virtual void getAuraEffects(const AuraItem& aura, Vec2 origin, double range, double seconds, ElementId source) = 0;
    /// Lays the consumable icons out again under the status panel.
    virtual void updateBuffbar() = 0;
    /// A tower has shot a volley: Armageddon may answer with a fireball from the tower at the first target.
    virtual void castArmageddon(Vec2 /*tower*/, Vec2 /*target*/) {}
    /// The casts in progress halt and go on with the battle; a second pause keeps what the first one paused.
    virtual void pause() {}
    virtual void resume() {}
};

}  // namespace drunvald
