/*
 * Works out a battle's sizes, tick length and zoom limits from plain numbers, and reads the town's
 * building records out of storage. The functions keep no state and don't depend on each other's
 * order.
 */
#include "battle/scene/battle_setup.h"

#include <algorithm>
#include <string>

#include "engine/core/numbers.h"
#include "engine/time/clock.h"
#include "town/rules/town_box.h"

namespace drunvald::battle_setup {

double blockSize(int width, int height, Size screen) {
    double size = kStartBlockSize;
    if (height > 0 && height * size < screen.height) size = screen.height / height;
    if (width > 0 && width * size < screen.width) size = screen.width / width;
    // Rounds to an even number that is never below the size, so the board still covers the screen:
    // 80 gives 82 and 83.2 gives 84.
    return roundHalfUp((size + 1) * 0.5) * 2;
}

double actionInterval(double frameRate, double speedMode) {
    // At 50 frames and an effective speed of 2 a tick counts as 40 ms. A rate of zero or less
    // falls back to the default, which avoids the division by zero.
    return 1000 / (frameRate > 0 ? frameRate : kFramesPerSecond) * effectiveGameSpeed(speedMode);
}

double zoomFactor(std::optional<double> zoomValue) {
    const double value = std::clamp(zoomValue.value_or(kDefaultZoomValue), 0.0, 100.0);
    // A value of 50 gives 3 - 2.5 * 0.5 = 1.75.
    return kMostZoom - (kMostZoom - kLeastZoom) * (100 - value) * 0.01;
}

double leastZoom(int width, int height, double blockSize, Size screen) {
    double least = kLeastZoom;
    if (width > 0) least = std::max(least, screen.width / (width * blockSize));
    if (height > 0) least = std::max(least, screen.height / (height * blockSize));
    return least;
}

std::vector<TownBuildingRecord> readTownBuildings(const StorageBox& town) {
    std::vector<TownBuildingRecord> buildings;
    for (int slot = 1; slot <= kMostBuildingRecords; ++slot) {
        const std::optional<std::string> text = town["building" + std::to_string(slot)].asString();
        if (!text) continue;
        if (const std::optional<BuildingRecord> record = readBuildingRecord(*text)) {
            buildings.push_back({.id = record->id, .cell = record->cell, .rank = record->rank, .lvl = record->level});
        }
    }
    return buildings;
}

}  // namespace drunvald::battle_setup
