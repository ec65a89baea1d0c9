/*
 * Turns a board plan into open and blocked cells, and derives from them the spawn points, the
 * exits and the ways between. The constructor and `applyTimeline` set the occupants and then call
 * `boardFindPath`, which rebuilds `pathing_` from nothing. Whoever changes an occupant through
 * `find` must call it too before relying on obstacles or paths. Cells count from 1 in both
 * directions.
 */
#include "board/grid/grid.h"

#include <algorithm>

#include "board/grid/element_row.h"
#include "engine/core/numbers.h"

namespace drunvald {
namespace {

constexpr double kExitMargin = 1;
constexpr double kCellMiddle = 0.1;     // Of a cell, either side of its centre.
constexpr double kNeighbourStep = 0.6;  // Of a cell: just over the border.

double sign(double value) {
    return value < 0 ? -1 : 1;
}

}  // namespace

Grid::Grid(const BoardPlan& plan, double blocksize)
    : width_(std::max(0, plan.width)),
      height_(std::max(0, plan.height)),
      blocksize_(blocksize),
      cells_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {
    for (const GridPos position : positions()) {
        const BoardCell* planned = plan.find(position);
        // A cell that the plan leaves out keeps its defaults: blocked for both walkers, with no
        // occupant.
        if (!planned) continue;
        GridCell& cell = *find(position);
        cell = {.id = planned->base.id, .isObstacle = false, .isGuardianObstacle = false};
        // An empty cell gets no occupant, so the scan leaves it open and `applyTimeline` passes it
        // over.
        if (cell.id != kEmptyCellId) cell.occupant = {cell.id, planned->base.type};
    }
    boardFindPath();
}

bool Grid::isOpen(GridPos position, Walker walker) const {
    const GridCell* cell = find(position);
    return cell && !(walker == Walker::Guardian ? cell->isGuardianObstacle : cell->isObstacle);
}

std::vector<GridPos> Grid::positions() const {
    std::vector<GridPos> all;
    all.reserve(cells_.size());
    for (int i = 1; i <= width_; ++i) {
        for (int j = 1; j <= height_; ++j) all.push_back({i, j});
    }
    return all;
}

// With a block size of 40, x = 50 gives (50 + 20) / 40 = 1.75, hence column 2, whose centre
// `gridToPixelCoords` puts at 60.
GridPos Grid::pixelToGridCoords(Vec2 point) const {
    return {roundToInt((point.x + blocksize_ / 2) / blocksize_), roundToInt((point.y + blocksize_ / 2) / blocksize_)};
}

Vec2 Grid::gridToPixelCoords(GridPos cell) const {
    return {cell.i * blocksize_ - blocksize_ / 2, cell.j * blocksize_ - blocksize_ / 2};
}

std::vector<Vec2> Grid::pixelToNearestNeighbours(Vec2 point) const {
    const Vec2 centre = gridToPixelCoords(pixelToGridCoords(point));
    const Vec2 offset = (point - centre) / blocksize_;
    if (std::abs(offset.x) <= kCellMiddle && std::abs(offset.y) <= kCellMiddle) return {};

    // With a block size of 40, the point (75, 62) lies in the cell centred on (60, 60). The step
    // is 24, so the diagonal is (84, 84), sideways (84, 62) and upright (75, 84), returned as
    // sideways, upright, diagonal. Points may fall outside the board.
    const Vec2 diagonal = centre + Vec2{sign(offset.x), sign(offset.y)} * (kNeighbourStep * blocksize_);
    const Vec2 sideways = {diagonal.x, point.y};
    const Vec2 upright = {point.x, diagonal.y};
    // On a centre line `sign` still gives 1, an arbitrary side, so only the neighbour straight
    // ahead is returned.
    if (offset.y == 0) return {sideways};
    if (offset.x == 0) return {upright};
    if (std::abs(offset.x) > std::abs(offset.y)) return {sideways, upright, diagonal};
    return {upright, sideways, diagonal};
}

bool Grid::boardFindPath() {
    pathing_ = {};
    // Every cell must be scanned before the first search, since `findPath` reads the obstacle
    // flags of the whole board.
    for (const GridPos position : positions()) scanOccupant(position, *find(position));
    for (SpawnPoint& spawn : pathing_.spawnPoints) {
        // Pushed even when no way is found, so that a spawn's paths keep the same indices as
        // `exitPoints`.
        for (const ExitPoint& exit : pathing_.exitPoints) spawn.paths.push_back(findPath(spawn.cell, exit.cell));
    }
    return !pathing_.spawnPoints.empty() && !pathing_.exitPoints.empty();
}

void Grid::scanOccupant(GridPos position, GridCell& cell) {
    // The flags stay as they are here, which keeps planned empty cells open and unplanned ones
    // blocked.
    if (!cell.occupant) return;
    const ElementId id = cell.occupant->id;
    const ElementRow* row = findItemByID(id);
    cell.isObstacle = !isWalkableId(id);
    cell.isGuardianObstacle = cell.isObstacle && !(row && row->guardianPath);

    const Vec2 centre = gridToPixelCoords(position);
    if (isSpawnId(id)) pathing_.spawnPoints.push_back({position, centre, cell.occupant->type});
    if (isExitId(id)) {
        pathing_.exitPoints.push_back({position, centre, Bounds::around(centre, square(blocksize_ - 2 * kExitMargin))});
    }
    if (row && row->guardianSpawn) pathing_.guardianSpawnPoints.push_back({position, centre});
}

void Grid::applyTimeline(const BoardPlan& plan, int index) {
    for (const GridPos position : positions()) {
        std::optional<CellOccupant>& occupant = find(position)->occupant;
        const BoardCell* planned = plan.find(position);
        if (!occupant || !planned) continue;
        if (index == kBaseTimelineIndex) {
            // Without a variant for the index, a cell keeps its present occupant, so successive
            // indices build on each other; the base index resets them.
            occupant = {planned->base.id, planned->base.type};
        } else if (const auto variant = planned->variants.find(index); variant != planned->variants.end()) {
            occupant = {variant->second.id, variant->second.type};
        }
    }
    boardFindPath();
}

}  // namespace drunvald
