#pragma once

#include <functional>
#include <vector>

#include "board/grid/grid.h"
#include "combat/world/battle_unit.h"

namespace drunvald {

/// What one despawn run needs beyond the unit lists.
struct DespawnRules {
    /// The killer that is booked for the dead: the guardian, or none before it stands.
    BattleUnit* guardian = nullptr;
    /// The guardian's coin multipliers worked into a dead monster's reward.
    std::function<double(const BattleUnit&)> reward;
    int remainingLives = 0;
    /// In the editor a monster at an exit always takes a life.
    bool editorMode = false;
};

/// What the run changed.
struct DespawnTally {
    double reward = 0;
    int remainingLives = 0;
    /// The monsters that reached an exit and took a life.
    int livesLost = 0;
};

/// The run of every second: books the kill of each dead monster, takes the monsters that reached an exit off the
/// field, one life each while lives are left, and removes the guardian's dead allies. Each unit in the lists at the
/// start is looked at once, also when another one was removed meanwhile.
DespawnTally monsterDespawn(UnitList& monsters, UnitList& allies, const std::vector<ExitPoint>& exits,
                            const DespawnRules& rules);

}  // namespace drunvald
