#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "content/waves.h"
#include "engine/core/random.h"

namespace drunvald {

/// The `wavedif` of a monster id; nothing for a monster that is unknown or is never drawn.
using MonsterCosts = std::function<std::optional<int>(int id)>;

/// A monster that the generator may draw: what it costs, and its weight in the draw.
struct MonsterDraw {
    int id = 0;
    int wavedif = 0;
    int chance = 0;

    bool operator==(const MonsterDraw&) const = default;
};

/// The monsters of a group that have a cost, the dearest first. The cheaper a monster, the greater its weight.
std::vector<MonsterDraw> drawTable(const std::vector<int>& group, const MonsterCosts& costs);

/// One main wave for each recipe, filled with monsters drawn within its budget. The entries name monster ids, not
/// `typeConv` indices. A group with nothing to draw adds nothing.
std::vector<MainWave> generateWaves(const MonsterGroups& types, const std::vector<WaveRecipe>& recipes,
                                    const MonsterCosts& costs, Random& random);

}  // namespace drunvald
