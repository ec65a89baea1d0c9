#include <algorithm>
#include <cstdlib>

#include "board/grid/grid.h"

namespace drunvald {
namespace {

constexpr std::size_t kMaxOpenNodes = 100;
constexpr GridPos kSteps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

struct SearchNode {
    GridPos cell;
    int steps = 0;
    int estimate = 0;        // Of the whole way through this node.
    std::size_t parent = 0;  // In the closed list.
};

/// Of equally promising nodes the latest wins, which keeps the search running straight on.
SearchNode takeBest(std::vector<SearchNode>& open) {
    const auto best = std::min_element(
        open.rbegin(), open.rend(), [](const SearchNode& a, const SearchNode& b) { return a.estimate < b.estimate; });
    const SearchNode node = *best;
    open.erase(std::prev(best.base()));
    return node;
}

/// A cell that is already waiting at no higher cost is listed again; the copies count towards the limit.
void offer(std::vector<SearchNode>& open, const SearchNode& node) {
    const auto dearer = std::ranges::find_if(
        open, [&](const SearchNode& waiting) { return waiting.cell == node.cell && waiting.steps > node.steps; });
    if (dearer == open.end()) {
        open.push_back(node);
    } else {
        *dearer = node;
    }
}

PixelPath calcPath(const Grid& grid, const std::vector<SearchNode>& closed) {
    PixelPath path(static_cast<std::size_t>(closed.back().steps) + 1);
    const SearchNode* node = &closed.back();
    for (auto point = path.rbegin(); point != path.rend(); ++point, node = &closed[node->parent]) {
        *point = grid.gridToPixelCoords(node->cell);
    }
    return path;
}

}  // namespace

std::optional<PixelPath> Grid::findPath(GridPos start, GridPos goal, Walker walker) const {
    if (!contains(start) || !contains(goal)) return std::nullopt;
    const auto toGoal = [goal](GridPos cell) { return std::abs(cell.i - goal.i) + std::abs(cell.j - goal.j); };

    std::vector<SearchNode> open = {{.cell = start, .estimate = toGoal(start)}};
    std::vector<SearchNode> closed;
    std::vector<bool> isClosed(cells_.size());
    while (!open.empty() && open.size() <= kMaxOpenNodes) {
        const SearchNode node = takeBest(open);
        closed.push_back(node);
        if (node.cell == goal) return calcPath(*this, closed);
        isClosed[indexOf(node.cell)] = true;

        for (const GridPos step : kSteps) {
            const GridPos next = {node.cell.i + step.i, node.cell.j + step.j};
            if (!isOpen(next, walker) || isClosed[indexOf(next)]) continue;
            offer(open, {next, node.steps + 1, node.steps + 1 + toGoal(next), closed.size() - 1});
        }
    }
    return std::nullopt;
}

}  // namespace drunvald
