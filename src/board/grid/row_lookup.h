#pragma once

#include <algorithm>
#include <span>

#include "board/grid/element_ids.h"

namespace drunvald {

/// The first row of a game-data table with this id, or null.
template <class Row>
const Row* findRow(std::span<const Row> rows, ElementId id) {
    const auto found = std::ranges::find(rows, id, &Row::id);
    return found == rows.end() ? nullptr : &*found;
}

}  // namespace drunvald
