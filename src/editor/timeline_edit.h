#pragma once

#include <functional>
#include <map>
#include <optional>

#include "board/grid/board_plan.h"
#include "engine/core/geometry.h"

namespace drunvald {

/// A cell's states by wave, as a board element keeps them; the base state is always there.
using Timeline = std::map<int, CellState>;

/// The wave that the timeline controls step to. They never return to the base state's wave 1: past the last wave
/// they start again at 2, and below 2 they go to the last. With fewer than two waves they stay where they are.
int steppedWave(int index, int step, int waveCount);

/// Moves the state at wave `from` to wave `to`. A later state in the way is pushed on by one wave first, an earlier
/// one is replaced. The base state left behind becomes darkness; any other is removed. A move onto the same wave, or
/// of a wave the cell has no state for, changes nothing.
void moveEntry(Timeline& timeline, int from, int to);

/// Only states after the base can be deleted. True when one was.
bool deleteEntry(Timeline& timeline, int wave);

/// The spawn type cycles through none-counted-as-0, 1 to 4 and back to 0. Nothing without a state at the wave.
std::optional<int> cycleType(Timeline& timeline, int wave);

enum class DrawLayer { Main, Sub };
/// Whether the element, or its first overlay, is now drawn with the units.
std::optional<bool> flipLayer(Timeline& timeline, int wave, DrawLayer layer);

enum class Turn { Clockwise, Counterclockwise };
/// A quarter turn that also lands an odd rotation on the nearest quarter, kept within 0 to 359.
double turned(double rotation, Turn turn);

/// Where a dropped or placed block ends up: a free cell's centre, back at its start, or nowhere (it goes).
struct Placement {
    Vec2 position;
    bool backToStart = false;
};
/// `taken` answers for the cell of a point, off the board too. `start` is where a dragged block was picked up.
std::optional<Placement> tryPositioning(Vec2 point, std::optional<Vec2> start, double blockSize,
                                        const std::function<bool(Vec2)>& taken);

}  // namespace drunvald
