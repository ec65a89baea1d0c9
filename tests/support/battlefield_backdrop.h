#pragma once

#include <cmath>
#include <optional>

#include "engine/stage/group.h"
#include "engine/stage/image.h"

namespace drunvald {

/// Ground tiles filling `screen` and one tile beyond it, with a road across at `roadRow` (in tiles) if given: what the
/// battle's controls stand over in their screenshots.
inline void layGround(Group& root, Size screen, std::optional<double> roadRow) {
    constexpr double kTileSize = 128;
    const auto centre = [](int index) { return (index + 0.5) * kTileSize; };
    for (int column = 0; centre(column) < screen.width + kTileSize; ++column) {
        for (int row = 0; centre(row) < screen.height + kTileSize; ++row) {
            const bool isRoad = roadRow && std::abs(centre(row) - *roadRow * kTileSize) < kTileSize;
            root.add<Image>(isRoad ? "images/tiles/7.png" : "images/tiles/42.png", square(kTileSize),
                            Vec2{centre(column), centre(row)});
        }
    }
}

/// Grass with a road across it.
inline void layBattlefield(Group& root, Size screen) {
    constexpr double kRoadRow = 3.5;
    layGround(root, screen, kRoadRow);
}

inline void layGrass(Group& root, Size screen) {
    layGround(root, screen, std::nullopt);
}

}  // namespace drunvald
