#pragma once

#include <optional>
#include <vector>

#include "board/grid/board_plan.h"
#include "engine/core/geometry.h"

namespace drunvald {

/// Whose obstacles count: some cells are open to the guardian alone.
enum class Walker { Monster, Guardian };

/// The centres of the cells along a way, the start first.
using PixelPath = std::vector<Vec2>;

struct SpawnPoint {
    GridPos cell;
    Vec2 centre;
    std::optional<int> type;
    std::vector<std::optional<PixelPath>> paths;  ///< One for each exit; empty where no way was found.
};

struct ExitPoint {
    GridPos cell;
    Vec2 centre;
    Bounds area;

    /// Whether a monster at `position` has escaped. The edge does not count.
    bool swallows(Vec2 position) const {
        return position.x > area.xMin && position.x < area.xMax && position.y > area.yMin && position.y < area.yMax;
    }
};

struct GuardianSpawnPoint {
    GridPos cell;
    Vec2 centre;
};

/// The points of a board, each kind column by column from the left.
struct Pathing {
    std::vector<SpawnPoint> spawnPoints;
    std::vector<ExitPoint> exitPoints;
    std::vector<GuardianSpawnPoint> guardianSpawnPoints;
};

/// What the path scan needs to know of the element on a cell.
struct CellOccupant {
    ElementId id = 0;
    std::optional<int> type;
};

struct GridCell {
    ElementId id = kEmptyCellId;  ///< Follows building and selling, but not the timeline.
    bool isObstacle = true;
    bool isGuardianObstacle = true;
    std::optional<CellOccupant> occupant;
};

/// The board as those who walk on it see it: open and blocked cells, spawn points, exits and the ways between them.
class Grid {
public:
    /// Starts in the plan's base state, with its paths found.
    Grid(const BoardPlan& plan, double blocksize);

    int width() const { return width_; }
    int height() const { return height_; }
    double blocksize() const { return blocksize_; }
    const Pathing& pathing() const { return pathing_; }

    /// Null outside the board.
    GridCell* find(GridPos cell) { return contains(cell) ? &cells_[indexOf(cell)] : nullptr; }
    const GridCell* find(GridPos cell) const { return contains(cell) ? &cells_[indexOf(cell)] : nullptr; }
    bool contains(GridPos cell) const { return cell.i >= 1 && cell.i <= width_ && cell.j >= 1 && cell.j <= height_; }
    bool isOpen(GridPos cell, Walker walker) const;
    /// Every cell, column by column.
    std::vector<GridPos> positions() const;

    /// A point on a border belongs to the cell to its right or below.
    GridPos pixelToGridCoords(Vec2 point) const;
    Vec2 gridToPixelCoords(GridPos cell) const;
    /// Points just inside the cells next to `point`'s own, the nearest first; none from the middle of a cell.
    std::vector<Vec2> pixelToNearestNeighbours(Vec2 point) const;

    /// The way from `start` to `goal`. The search is short-sighted on purpose: it gives up when it has more than a
    /// hundred cells waiting, which wide open ground brings about.
    std::optional<PixelPath> findPath(GridPos start, GridPos goal, Walker walker = Walker::Monster) const;

    /// Works out the obstacles, the points and the ways between them from the cells' occupants.
    /// False when there is no spawn point or no exit.
    bool boardFindPath();
    /// For a grid without a board of elements on top: takes the occupants of a timeline index from the plan.
    void applyTimeline(const BoardPlan& plan, int index);

private:
    std::size_t indexOf(GridPos cell) const { return static_cast<std::size_t>((cell.i - 1) * height_ + cell.j - 1); }
    void scanOccupant(GridPos position, GridCell& cell);

    int width_;
    int height_;
    double blocksize_;
    std::vector<GridCell> cells_;
    Pathing pathing_;
};

}  // namespace drunvald
