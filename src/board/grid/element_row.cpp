/*
 * Finds game-data rows by id and holds the price table. The finders share `findRow`, a linear
 * scan, and turn an absent id into null before searching any table.
 */
#include "board/grid/element_row.h"

#include "board/grid/row_lookup.h"

namespace drunvald {

std::span<const CostRow> costs() {
    // Static storage keeps the returned span valid after the call.
    static constexpr CostRow kRows[] = {
        {.id = 3001, .metalScraps = 50, .cTime = 1500},  {.id = 3002, .metalScraps = 90, .cTime = 2000},
        {.id = 3003, .metalScraps = 150, .cTime = 2500}, {.id = 3004, .metalScraps = 220, .cTime = 3000},
        {.id = 3005, .metalScraps = 280, .cTime = 3500}, {.id = 3006, .metalScraps = 350, .cTime = 4000},
        {.id = 3101, .diamonds = 100, .cTime = 3000},
    };
    return kRows;
}

// Terrain is searched before towers and town buildings: id 1 is found in the first table, while
// 1001 falls through to `findAdvItemByID`.
const ElementRow* findItemByID(std::optional<ElementId> id) {
    if (!id) return nullptr;
    const ElementRow* basic = findRow(basicItems(), *id);
    return basic ? basic : findAdvItemByID(id);
}

const ElementRow* findAdvItemByID(std::optional<ElementId> id) {
    return id ? findRow(advancedItems(), *id) : nullptr;
}

const SubItemRow* findSubItemByID(std::optional<ElementId> id) {
    return id ? findRow(subItems(), *id) : nullptr;
}

const CostRow* findCostByID(std::optional<ElementId> id) {
    return id ? findRow(costs(), *id) : nullptr;
}

std::string blockImagePath(std::string_view fileName) {
    return "images/blocks/" + std::string(fileName) + ".png";
}

}  // namespace drunvald
