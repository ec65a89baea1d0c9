#pragma once

#include <array>
#include <string_view>

#include "board/grid/element_ids.h"

namespace drunvald {

/// Unturned, a road leaves its cell to the north; then also south; east; east and south; or on every side.
enum class RoadShape { End, Straight, Bend, Fork, Crossing };
enum class Scenery { Tall, Rock, Tuft };

/// The look of a stretch of country. Each has the same set of tiles, in a run of ids of its own.
struct Landscape {
    std::string_view name;
    ElementId firstRoad = 0;
    ElementId firstRoadOverlay = 0;
    ElementId firstScenery = 0;
    /// Its pools are lava, which bubbles now and then away from their shores.
    bool boilingPools = false;

    constexpr ElementId road(RoadShape shape) const { return firstRoad - static_cast<int>(shape); }
    /// The road as a picture under a spawn point, an exit or the guardian's mark.
    constexpr ElementId roadOverlay(RoadShape shape) const { return firstRoadOverlay + static_cast<int>(shape); }
    constexpr ElementId scenery(Scenery kind) const { return firstScenery + static_cast<int>(kind); }
    /// Pools join their neighbours as roads do. Their ids follow the scenery's.
    constexpr ElementId pool(RoadShape shape) const { return scenery(Scenery::Tuft) + 1 + static_cast<int>(shape); }
};

inline constexpr std::array<Landscape, 6> kLandscapes{{
    {"cave", -201, 811, 53},
    {"snow", -211, 821, 103},
    {"lava", -221, 851, 153, true},
    {"marsh", -231, 861, 203},
    {"hills", -241, 871, 253},
    {"forest", -251, 881, 303},
}};

/// Blocks the way and shows the tile map beneath it.
inline constexpr ElementId kBareGroundId = 24;
inline constexpr ElementId kHiddenSpawnId = -10;
inline constexpr ElementId kFirstGroupSpawnId = -12;
inline constexpr ElementId kSecondGroupSpawnId = -16;
inline constexpr ElementId kHiddenExitId = -20;
inline constexpr ElementId kGateExitId = -21;
inline constexpr ElementId kGuardianMarkId = -271;

}  // namespace drunvald
