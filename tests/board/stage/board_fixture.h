#pragma once

#include <memory>
#include <stdexcept>

#include "board/stage/board.h"
#include "tests/board/grid/sketch.h"
#include "tests/board/stage/board_fakes.h"
#include "tests/combat/world/battlefield_fixture.h"

namespace drunvald {

/// A board of 80 pixel cells on a battlefield, drawn from a sketch.
class BoardTest : public BattlefieldTest {
protected:
    Board& makeBoard(const std::vector<std::string_view>& lines, bool town = false) {
        plan = sketch(lines);
        return makeBoard(town);
    }
    /// From `plan` as it stands.
    Board& makeBoard(bool town = false, int waves = 0) {
        grid = std::make_unique<Grid>(plan, kBlock);
        board = std::make_unique<Board>(
            Board::Services{field, *grid, boardHost, owner, selection, counters, serial},
            Board::Params{.plan = &plan, .physicsGroup = &map, .town = town, .timelineBound = waves});
        return *board;
    }
    BoardElement& at(int i, int j) { return *board->getElementByCoordinates({i, j}); }
    Tower& towerAt(int i, int j) { return *at(i, j).asTower(); }
    /// Selects the cell's element, buys the row and waits for the construction to end.
    Tower& build(int i, int j, ElementId id) {
        board->selectElement(at(i, j));
        board->upgradeCurrentElement(id);
        wait(5000);
        if (!at(i, j).asTower()) throw std::runtime_error("no tower was built");
        return towerAt(i, j);
    }
    void actBoard(int ticks = 1) {
        for (int count = 0; count < ticks; ++count) board->performAction();
    }

    FakeOwner owner;
    FakeBoardHost boardHost;
    FakeSelection selection;
    CounterLog counters;
    int serial = 0;
    BoardPlan plan;
    std::unique_ptr<Grid> grid;
    std::unique_ptr<Board> board;
};

}  // namespace drunvald
