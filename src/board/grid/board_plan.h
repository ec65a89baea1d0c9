#pragma once

#include <map>
#include <optional>
#include <span>
#include <vector>

#include "board/grid/element_ids.h"

namespace drunvald {

/// A cell's column and row, both counted from 1.
struct GridPos {
    int i = 0;
    int j = 0;

    bool operator==(const GridPos&) const = default;
};

/// What a cell shows from one point of the level's timeline on. A turn that the cell does not name is none: the
/// level file keeps the difference, and play turns by 0.
struct CellState {
    ElementId id = kDarknessId;
    std::optional<double> rot;
    std::optional<ElementId> sub;  ///< The two overlays, and how far each is turned beyond the element.
    std::optional<double> subRot;
    std::optional<ElementId> subX;
    std::optional<double> subRotX;
    std::optional<int> type;  ///< On a spawn tile: the monster group that it sends.
    bool mIsUnit = false;     ///< The element is sorted with the units.
    bool sIsUnit = false;     ///< The first overlay is drawn with the element, not on the ground.

    bool operator==(const CellState&) const = default;
};

/// A turn that a cell must name: none for no turn at all.
inline std::optional<double> namedTurn(double degrees) {
    return degrees != 0 ? std::optional(degrees) : std::nullopt;
}

/// The timeline index that stands for a cell's `base`.
inline constexpr int kBaseTimelineIndex = 1;

/// One cell of a level's board as it is authored.
struct BoardCell {
    CellState base;
    std::map<int, CellState> variants;  ///< By timeline index; an entry for the base index is ignored.
    int rank = 1;                       ///< Of a town building.
    int lvl = 1;

    bool operator==(const BoardCell&) const = default;
};

/// A building that the player has put up in the town.
struct TownBuildingRecord {
    ElementId id = 0;
    GridPos cell;
    int rank = 1;
    int lvl = 1;
};

/// A level's board as it is authored. Rows may be short or missing, and cells beyond the size are not read.
struct BoardPlan {
    int width = 0;
    int height = 0;
    std::vector<std::vector<BoardCell>> rows;

    /// Null for a cell that the plan leaves out.
    const BoardCell* find(GridPos cell) const;
    /// The highest timeline index that a cell within the size names; 0 when none names any.
    int lastTimelineIndex() const;
    /// Each building takes the place of the cell that it names.
    void placeBuildings(std::span<const TownBuildingRecord> buildings);
};

}  // namespace drunvald
