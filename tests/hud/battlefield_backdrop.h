#pragma once

#include <cmath>

#include "engine/stage/group.h"
#include "engine/stage/image.h"

namespace drunvald {

/// Grass with a road across it, filling `screen`: what the battle's controls stand over in their screenshots.
inline void layBattlefield(Group& root, Size screen) {
    constexpr double kTileSize = 128;
    constexpr double kRoadRow = 3.5;
    const auto centre = [](int index) { return (index + 0.5) * kTileSize; };
    for (int column = 0; centre(column) < screen.width + kTileSize; ++column) {
        for (int row = 0; centre(row) < screen.height + kTileSize; ++row) {
            const bool isRoad = std::abs(centre(row) - kRoadRow * kTileSize) < kTileSize;
            root.add<Image>(isRoad ? "images/tiles/7.png" : "images/tiles/42.png", square(kTileSize),
                            Vec2{centre(column), centre(row)});
        }
    }
}

}  // namespace drunvald
