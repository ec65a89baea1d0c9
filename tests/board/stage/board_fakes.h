/*
 * Stands in for the guardian, the scene, the selection's listener and the counters that the board
 * and its towers talk to. Each fake answers from public fields that a test may set beforehand, and
 * notes the calls it gets in counters, lists or last values for the test to read afterwards. None
 * of them checks or works out anything of its own, so a price or limit seen in a test comes from
 * the code under test.
 */
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "board/stage/board.h"
#include "board/stage/tower.h"

namespace drunvald {

/// The guardian as the towers see it, with bonuses that a test may set.
struct FakeOwner final : TowerOwner {
    bool isAlive() const override { return alive; }
    TowerBonuses towerBonuses() const override { return bonuses; }
    double refundMultiplier() const override { return refund; }
    double costMultiplier() const override { return cost; }
    double constructionSpeed() const override { return speed; }
    std::optional<double> maxRage() const override { return rageCap; }
    // Adds up the shots, not the calls: two calls with 3 shots each make 6.
    void countTowerProjectiles(int shots) override { projectilesShot += shots; }
    void select() override { ++selected; }
    void deselect() override { ++deselected; }

    bool alive = true;
    TowerBonuses bonuses;
    double refund = 0.5;
    double cost = 1;
    double speed = 0;
    /// None: no guardian stands on the board.
    std::optional<double> rageCap = 100;
    int projectilesShot = 0;
    int selected = 0;
    int deselected = 0;
};

/// The scene's side: metal, diamonds and what the town would save.
struct FakeBoardHost final : BoardHost {
    bool isAlive() const override { return alive; }
    double metalScraps() const override { return metal; }
    // Takes the new total, not a difference: to spend 60 of the 200, the caller sets 140. Diamonds
    // work the same way.
    void setMetalScraps(double value) override { metal = value; }
    double diamonds() const override { return diamondCount; }
    void setDiamonds(double value) override { diamondCount = value; }
    double gameSpeed() const override { return speed; }
    void nextWave() override { ++wavesCalled; }
    // Keeps the latest number of frames only, while the neighbouring calls are counted.
    void skipFpsChecks(int frames) override { skipped = frames; }
    void onTowerBought() override { ++bought; }
    void saveTown() override { ++saves; }
    // Keeps every record in the order of the calls, so a test can follow a building through its
    // changes.
    void updateBuilding(const Value& record) override { records.push_back(record); }
    bool marketOnOffer() const override { return offersMarket; }
    // Ends the offer as well as counting it, so `marketOnOffer` is false from then on until a test
    // sets it again. The finished building is counted apart, in `giftsBuilt`.
    void takeMarketGift() override { offersMarket = false, ++giftsTaken; }
    void marketGiftBuilt() override { ++giftsBuilt; }
    // Notes the cell rather than the element, so the list stays readable after the element is
    // gone.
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
    // Keeps a bare pointer and ignores the tapped point; the element must outlive any look at
    // `opened`.
    void elementSelected(BoardElement& element, std::optional<Vec2>) override { opened = &element; }
    // Gives true only if something was open, and clears it in the same step, so a second call in a
    // row gives false.
    bool elementDeselected() override { return std::exchange(opened, nullptr) != nullptr; }
    // Only the first point decides; the second argument is ignored.
    bool isButton(Vec2 point, Vec2) const override { return buttonArea.contains(point); }
    void showInfo(const BoardElement* element) override { info = element; }

    BoardElement* opened = nullptr;
    const BoardElement* info = nullptr;
    Bounds buttonArea;
};

// Keeps the changes one by one in the order they came, without adding them up.
struct CounterLog final : CounterSink {
    void update(const CounterUpdate& change) override { changes.push_back(change); }
    std::vector<CounterUpdate> changes;
};

}  // namespace drunvald
