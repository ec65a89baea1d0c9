#pragma once

#include <optional>

#include "combat/world/battle_unit.h"
#include "engine/core/color.h"

namespace drunvald {

/// What a knocked-back shot keeps of the one that it replaces.
struct DeflectedShot {
    Vec2 from;
    int projectileID = 0;
    double size = 0;
    std::optional<Color> fillColor;
};

/// A shot in the air that a monster with a deflection may take over or stop. The projectiles implement it and list
/// every such shot of the battle in the battlefield's `deflectableList`, pooled ones included.
class Deflectable {
public:
    /// False once it has landed, been knocked back or gone to the pool.
    virtual bool isFlying() const = 0;
    /// The units that it may hurt; null when it was given none.
    virtual const UnitList* victims() const = 0;
    virtual Vec2 where() const = 0;
    /// Ends the flight with no impact at all, and says what the shot that goes back must look like.
    virtual DeflectedShot deflect() = 0;
    /// Ends the flight as if it had landed, but hurts nobody.
    virtual void shootDown() = 0;

protected:
    ~Deflectable() = default;
};

}  // namespace drunvald
