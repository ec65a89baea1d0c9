#pragma once

#include <optional>
#include <vector>

#include "battle/rules/battle_level.h"
#include "board/grid/board_plan.h"
#include "board/grid/grid.h"
#include "engine/core/geometry.h"
#include "frame/state/storage_box.h"

namespace drunvald {

/// The figures that a battle works out once, when it is built.
namespace battle_setup {

inline constexpr double kStartBlockSize = 80;
inline constexpr double kDefaultZoomValue = 50;
inline constexpr double kLeastZoom = 0.5;
inline constexpr double kMostZoom = 3;

/// Pixels per cell: at least 80, and enough that the board covers the screen; always even.
double blockSize(int width, int height, Size screen);
/// Milliseconds of game time in one tick: the game speed makes each tick count for more, not the frames come faster.
double actionInterval(double frameRate, double speedMode);
/// The setting 0 to 100 maps onto the factors 0.5 to 3.
double zoomFactor(std::optional<double> zoomValue);
/// The least zoom at which the board still covers the screen, and never below 0.5.
double leastZoom(int width, int height, double blockSize, Size screen);

/// The town box's buildings, from every record 1 to 1000 that it holds: a gap in the numbers does not end the walk.
std::vector<TownBuildingRecord> readTownBuildings(const StorageBox& town);

}  // namespace battle_setup
}  // namespace drunvald
