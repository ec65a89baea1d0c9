#pragma once

#include <memory>
#include <stdexcept>

#include "board/stage/board.h"
#include "board/stage/tower.h"
#include "tests/board/grid/sketch.h"
#include "tests/combat/world/battlefield_fixture.h"

namespace drunvald {

/// The guardian as the towers see it, with bonuses that a test may set.
struct FakeOwner final : TowerOwner {
    bool isAlive() const override { return alive; }
    TowerBonuses towerBonuses() const override { return bonuses; }
    double refundMultiplier() const override { return refund; }
    double costMultiplier() const override { return cost; }
    double constructionSpeed() const override { return speed; }
    double maxRage() const override { return rageCap; }
    void countTowerProjectiles(int shots) override { projectilesShot += shots; }
    void select() override { ++selected; }
    void deselect() override { ++deselected; }

    bool alive = true;
    TowerBonuses bonuses;
    double refund = 0.5;
    double cost = 1;
    double speed = 0;
    double rageCap = 100;
    int projectilesShot = 0;
    int selected = 0;
    int deselected = 0;
};

/// The scene's side: metal, diamonds and what the town would save.
struct FakeBoardHost final : BoardHost {
    bool isAlive() const override { return alive; }
    double metalScraps() const override { return metal; }
    void setMetalScraps(double value) override { metal = value; }
    double diamonds() const override { return diamondCount; }
    void setDiamonds(double value) override { diamondCount = value; }
    double gameSpeed() const override { return speed; }
    void nextWave() override { ++wavesCalled; }
    void skipFpsChecks(int frames) override { skipped = frames; }
    void onTowerBought() override { ++bought; }
    void saveTown() override { ++saves; }
    void updateBuilding(const Value& record) override { records.push_back(record); }
    bool marketOnOffer() const override { return offersMarket; }
    void takeMarketGift() override { offersMarket = false, ++giftsTaken; }
    void marketGiftBuilt() override { ++giftsBuilt; }
    void makeTouchable(BoardElement& element) override { touchables.push_back(element.cell); }

    bool alive = true;
    double metal = 200;
    double diamondCount = 0;
    double speed = 1;
    int wavesCalled = 0;
    int skipped = 0;
    int bought = 0;
    int saves = 0;
    std::vector<Value> records;
    bool offersMarket = false;
    int giftsTaken = 0;
    int giftsBuilt = 0;
    std::vector<GridPos> touchables;
};

/// The element overlay and the info bar; `buttonArea` is where a tap counts as one on an overlay button.
struct FakeSelection final : SelectionListener {
    void elementSelected(BoardElement& element, std::optional<Vec2>) override { opened = &element; }
    bool elementDeselected() override { return std::exchange(opened, nullptr) != nullptr; }
    bool isButton(Vec2 point, Vec2) const override { return buttonArea.contains(point); }
    void showInfo(const BoardElement* element) override { info = element; }

    BoardElement* opened = nullptr;
    const BoardElement* info = nullptr;
    Bounds buttonArea;
};

struct CounterLog final : CounterSink {
    void update(const CounterUpdate& change) override { changes.push_back(change); }
    std::vector<CounterUpdate> changes;
};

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
            Board::Params{.plan = &plan, .physicsGroup = &map, .town = town, .waveCount = waves});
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
