#pragma once

#include <optional>
#include <span>
#include <vector>

#include "board/grid/targeting_mode.h"
#include "engine/core/geometry.h"
#include "engine/core/random.h"

namespace drunvald {

/// What a tower sees of a monster.
struct TargetSighting {
    Vec2 position;
    double hp = 0;
    double difficulty = 0;
    double remainingPath = 0;  ///< Cells left to its exit.
    bool isAlive = true;
    bool stealth = false;
};

/// A tower about to fire a volley.
struct TowerAim {
    Vec2 position;
    double range_p = 0;
    std::optional<TargetingMode> mode;  ///< A tower without modes draws from the first five monsters in reach.
    int shots = 1;
};

/// For each shot, the place of its target in `monsters`; empty when nothing is in reach.
std::vector<std::size_t> chooseTargets(const TowerAim& aim, std::span<const TargetSighting> monsters, Random& random);

}  // namespace drunvald
