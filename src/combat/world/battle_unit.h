#pragma once

#include <optional>

#include "combat/rules/combat_unit.h"
#include "engine/stage/group.h"

namespace drunvald {

/// A unit of either side as it stands in the map's unit layer: monsters, summoned allies and the guardian. Its group
/// holds its look, its bars and its damage numbers, and its life is the group's, so lists hold it by `Ref`.
class BattleUnit : public Group, public CombatUnit {
public:
    explicit BattleUnit(Group& parent) : Group(parent) {}

    /// The distance from the centre down to the feet, by which the units are drawn in order.
    double feet_offset = 0;

    Vec2 centre() const override { return position(); }
    /// Alive, with hit points left.
    bool isStanding() const { return isAlive && hp > 0; }

    /// Played where a projectile hits it; none when empty.
    virtual std::string_view proj_impact_sound() const { return {}; }

    /// A unit of the other side takes it on. True when it takes the fight up; a unit that fights nobody ignores it.
    virtual bool addEnemy(BattleUnit& /*foe*/) { return false; }
    /// How many foes it may already hold and still be drawn into one more fight; none for a unit that is never drawn
    /// in that way.
    virtual std::optional<double> aggressionLevel() const { return std::nullopt; }
    /// It fights a foe of its own.
    virtual bool hasEnemy() const { return false; }

    /// Gains what a kill is worth. Only the guardian collects.
    virtual void receiveExperience(double /*experience*/, BattleUnit& /*victim*/) {}
};

using UnitList = std::vector<Ref<BattleUnit>>;

/// Whether the unit is still there, alive and with hit points left.
inline bool stands(const Ref<BattleUnit>& unit) {
    return unit && unit->isStanding();
}

}  // namespace drunvald
