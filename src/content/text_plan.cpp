/*
 * Turns a board drawn as text into a BoardPlan. The drawing starts as darkness, drawOver lays the
 * plan's lines on it, and cellAt translates each sign into a cell state, choosing the shape and
 * turn of roads and pools from the neighbouring signs. Each timeline entry is then drawn over the
 * result of the one before, and addState stores a variant for the cells whose state has changed.
 * The drawing therefore carries over from state to state, and the entries take effect in the order
 * of the file.
 */
#include "content/text_plan.h"

#include <algorithm>

#include <fmt/format.h>

#include "board/grid/landscape.h"
#include "content/table.h"

namespace drunvald {
namespace {

using Drawing = std::vector<std::string>;

// Signs that join up as road, the spawn, exit and guardian marks included, so a road runs on
// through them.
constexpr std::string_view kRoadSigns = "=SABXGsx";
constexpr std::string_view kPoolSigns = "~";
// The signs that drawOver accepts besides the roads. The pool's '~' is listed again because
// drawOver does not consult kPoolSigns. A sign added here needs its own case in blockingId, or it
// falls to the default meant for '1' to '4'.
constexpr std::string_view kOtherSigns = "#.,T^~obH1234";
constexpr char kUnchanged = ' ';
// The digits '1' to '4' count up from here, so '3' gives 1513.
constexpr ElementId kFirstAncestorHallId = 1511;

/// The sides by which a road leaves its cell are four bits, clockwise from the north.
constexpr unsigned kNorth = 1, kEast = 2, kSouth = 4, kWest = 8;
constexpr unsigned kAllSides = kNorth | kEast | kSouth | kWest;
// The open sides of each shape at a turn of 0. No shape can be turned into another, so the order
// of the rows does not matter.
constexpr std::array<std::pair<RoadShape, unsigned>, 5> kUnturnedRoads{{
    {RoadShape::End, kNorth},
    {RoadShape::Straight, kNorth | kSouth},
    {RoadShape::Bend, kNorth | kEast},
    {RoadShape::Fork, kNorth | kEast | kSouth},
    {RoadShape::Crossing, kAllSides},
}};

struct RoadPiece {
    RoadShape shape = RoadShape::End;
    double rot = 0;
};

// A position outside the drawing holds nothing. That covers the neighbours above row 0 and left of
// column 0 as well: the unsigned subtraction wraps to a huge number, which fails the size test.
bool holdsAny(const Drawing& drawing, std::string_view signs, size_t column, size_t row) {
    return row < drawing.size() && column < drawing[row].size() &&
           signs.find(drawing[row][column]) != std::string_view::npos;
}

/// The piece that joins a cell to those of its neighbours that hold one of `signs`.
RoadPiece joiningPiece(const Drawing& drawing, std::string_view signs, size_t column, size_t row) {
    const unsigned wanted = (holdsAny(drawing, signs, column, row - 1) ? kNorth : 0) |
                            (holdsAny(drawing, signs, column + 1, row) ? kEast : 0) |
                            (holdsAny(drawing, signs, column, row + 1) ? kSouth : 0) |
                            (holdsAny(drawing, signs, column - 1, row) ? kWest : 0);
    // The entry is copied, so turning `sides` leaves the table alone. Each step moves the bits one
    // side clockwise, west wrapping round to north. With neighbours to the east and south `wanted`
    // is 6: the bend starts at 3, becomes 6 after one step, and is returned with 90.
    for (auto [shape, sides] : kUnturnedRoads) {
        for (const double rot : {0, 90, 180, 270}) {
            if (sides == wanted) return {shape, rot};
            sides = (sides << 1 | sides >> 3) & kAllSides;
        }
    }
    // No neighbour on any side matches no row, which leaves an unturned end piece.
    return {};
}

CellState roadCell(char sign, RoadPiece piece, const Landscape& land) {
    const auto onRoad = [&](ElementId id, std::optional<int> type = {}) {
        // A mark takes the cell's id, so the road beneath it moves to the overlay and the turn
        // goes to subRot. A plain road is the cell itself and is turned by rot.
        return CellState{.id = id, .sub = land.roadOverlay(piece.shape), .subRot = namedTurn(piece.rot), .type = type};
    };
    switch (sign) {
        case 'S': return onRoad(kFirstGroupSpawnId);
        case 'A': return onRoad(kFirstGroupSpawnId, 1);
        case 'B': return onRoad(kSecondGroupSpawnId, 2);
        case 'X': return onRoad(kGateExitId);
        case 'G': return onRoad(kGuardianMarkId);
        case 's': return onRoad(kHiddenSpawnId);
        case 'x': return onRoad(kHiddenExitId);
        default: return {.id = land.road(piece.shape), .rot = namedTurn(piece.rot)};
    }
}

ElementId blockingId(char sign, const Landscape& land) {
    switch (sign) {
        case '#': return kDarknessId;
        case '.': return kBareGroundId;
        case ',': return land.scenery(Scenery::Tuft);
        case 'T': return land.scenery(Scenery::Tall);
        case '^': return land.scenery(Scenery::Rock);
        case 'o': return kBuildingSpotId;
        case 'b': return kTownSpotId;
        case 'H': return kNpcHallId;
        default: return kFirstAncestorHallId + (sign - '1');
    }
}

// The result depends on the four neighbours as well as on the cell's own sign. Roads and pools
// must be sorted out first, since blockingId has no case for them.
CellState cellAt(const Drawing& drawing, size_t column, size_t row, const Landscape& land) {
    const char sign = drawing[row][column];
    if (holdsAny(drawing, kRoadSigns, column, row))
        return roadCell(sign, joiningPiece(drawing, kRoadSigns, column, row), land);
    if (holdsAny(drawing, kPoolSigns, column, row)) {
        const RoadPiece piece = joiningPiece(drawing, kPoolSigns, column, row);
        return {.id = land.pool(piece.shape), .rot = namedTurn(piece.rot)};
    }
    return {.id = blockingId(sign, land)};
}

/// Draws `lines` over `drawing`, the first of them in row `top`, counted from 1.
void drawOver(Drawing& drawing, const TableNode& lines, int top) {
    // Row `top` 1 is index 0. A `top` of 0 or below wraps to a huge row, which the size test
    // refuses at the first line.
    size_t row = static_cast<size_t>(top) - 1;
    for (const TableNode& line : lines.list()) {
        const auto signs = line.as<std::string>();
        // A line may be shorter than the board, and then the rest of its row stays as it was.
        if (row >= drawing.size() || signs.size() > drawing[row].size()) line.fail("the line lies outside the board");
        for (size_t column = 0; column < signs.size(); ++column) {
            const char sign = signs[column];
            if (sign == kUnchanged) continue;
            if (kRoadSigns.find(sign) == std::string_view::npos && kOtherSigns.find(sign) == std::string_view::npos) {
                line.fail(fmt::format("'{}' is not in the legend", sign));
            }
            drawing[row][column] = sign;
        }
        ++row;
    }
}

const Landscape& readLandscape(const TableNode& node) {
    const auto name = node.as<std::string>();
    const auto found = std::ranges::find(kLandscapes, name, &Landscape::name);
    if (found == kLandscapes.end()) node.fail("unknown landscape");
    return *found;
}

void addState(BoardPlan& plan, int index, const Drawing& before, const Drawing& after, const Landscape& land) {
    for (size_t row = 0; row < after.size(); ++row) {
        for (size_t column = 0; column < after[row].size(); ++column) {
            const CellState state = cellAt(after, column, row, land);
            // Compares finished states instead of signs, because a cell can change while its own
            // sign does not: a road drawn below an end piece that opens to the north turns that
            // piece into a straight one.
            if (state != cellAt(before, column, row, land)) plan.rows[row][column].variants[index] = state;
        }
    }
}

}  // namespace

BoardPlan readTextPlan(const TableNode& board, int width, int height) {
    board.allowOnly({"landscape", "plan", "timeline"});
    const Landscape& land = readLandscape(board.at("landscape"));
    // What the plan leaves out, to the right of short lines or below the last one, stays '#',
    // which is darkness.
    Drawing drawing(static_cast<size_t>(height), std::string(static_cast<size_t>(width), '#'));
    drawOver(drawing, board.at("plan"), 1);

    BoardPlan plan{width, height, {}};
    for (size_t row = 0; row < drawing.size(); ++row) {
        std::vector<BoardCell>& cells = plan.rows.emplace_back(drawing[row].size());
        for (size_t column = 0; column < cells.size(); ++column)
            cells[column].base = cellAt(drawing, column, row, land);
    }
    if (const TableNode* timeline = board.find("timeline")) {
        for (const TableNode& state : timeline->list()) {
            state.allowOnly({"index", "top", "plan"});
            // drawOver changes the drawing in place, so the earlier state has to be copied first
            // for the comparison.
            const Drawing before = drawing;
            drawOver(drawing, state.at("plan"), state.at("top").as<int>());
            addState(plan, state.at("index").as<int>(), before, drawing, land);
        }
    }
    return plan;
}

}  // namespace drunvald
