/*
 * Sets up a board with its upgrade overlay on the real engine, with fakes for the guardian, the
 * scene and the town's building panel. A test first sets the fakes' public fields, then calls
 * makeOverlay() with a sketched board, selects a cell and reads the results from the overlay or
 * the fakes. Selections travel from the board through the relay to the overlay. The board, the
 * overlay and the grid do not exist before makeOverlay().
 */
#pragma once

#include <functional>
#include <memory>
#include <set>

#include <gtest/gtest.h>

#include "hud/infobar.h"
#include "hud/upgrade_overlay.h"
#include "tests/board/stage/board_fixture.h"
#include "tests/support/test_driver.h"

namespace drunvald {

/// The guardian beside the board: where it stands, its rage and energy, and what the overlay asked of it.
struct FakeGuardian final : OverlayGuardian {
    bool isAlive() const override { return alive; }
    Vec2 position() const override { return at; }
    // Empty, as by default, stands for a guardian without rage, which differs from one whose rage
    // is 0.
    std::optional<double> rage() const override { return rageValue; }
    // The value is stored as given, without a limit at rageCap, so a test sees exactly what the
    // overlay asked for.
    void setRage(double value) override { rageValue = value; }
    double maxRage() const override { return rageCap; }
    std::optional<double> energy() const override { return energyValue; }
    bool hasAmmunitionSkills() const override { return ammunition; }
    double getAmmoRefreshingCost() const override { return ammunitionCost; }
    // The comma counts the call first and then returns refillWorks, so refused refills are counted
    // too.
    bool refreshAmmunition() override { return ++refills, refillWorks; }
    void updateStats() override { ++statUpdates; }

    bool alive = true;
    Vec2 at;
    std::optional<double> rageValue;
    double rageCap = 0;
    std::optional<double> energyValue;
    bool ammunition = false;
    double ammunitionCost = 75;
    bool refillWorks = true;
    int refills = 0;
    int statUpdates = 0;
};

/// The battle scene as the overlay sees it, noting the popups it was asked for.
struct FakeOverlayScene final : OverlayScene, PauseState {
    double zoomFactor() const override { return zoom; }
    bool isTown() const override { return town; }
    bool editorMode() const override { return editor; }
    int currentWaveIndex() const override { return wave; }
    void setChatVisible(bool visible) override { chatVisible = visible; }
    // Keeps the callback and returns the raised count as a bool, which is true from the first call
    // on. A test runs closePopup to play the popup's closing; opening another popup replaces the
    // callback.
    bool openNpcList(std::function<void()> onClose) override { return closePopup = std::move(onClose), ++npcLists; }
    bool openHallOfAncestors(ElementId hall, std::function<void()> onClose) override {
        halls.push_back(hall);
        closePopup = std::move(onClose);
        return true;
    }
    void buildBuilding(const ElementRow& row) override { built.push_back(row.id); }
    // The same scene also serves as the info bar's pause state, so this one flag affects both.
    bool isPaused() const override { return paused; }
    bool isMarketFree() const override { return marketFree; }

    double zoom = 1;
    bool town = false;
    bool editor = false;
    bool marketFree = false;
    int wave = 1;
    bool chatVisible = true;
    bool paused = false;
    int npcLists = 0;
    std::vector<ElementId> halls;
    std::function<void()> closePopup;
    std::vector<ElementId> built;
};

/// The town's building panel: it only notes what it was told and owns a shade while it is shown.
struct FakeBuildingPanel final : BuildingPanel {
    void buildingSelected(const BuildingSelection& selection) override {
        // Just the row's id and the recipe are copied out, so nothing here depends on the
        // selection living on after the call.
        shown.push_back(selection.row.id);
        recipe = selection.selectedRecipe;
        visible = true;
        holdsShade = true;
        shadeVisible = true;
    }
    // Panel and shade are tracked apart: hiding the panel leaves the shade, and hiding the shade
    // leaves its ownership, so a test can tell which step was left out.
    void hide() override { visible = false; }
    void hideShade() override { shadeVisible = false; }
    // Hides the shade and reports whether the panel still owned it. The exchange clears the
    // ownership, so a second call returns false.
    bool releaseShade() override { return shadeVisible = false, std::exchange(holdsShade, false); }
    bool contains(Vec2 touch) const override { return visible && area.contains(touch); }

    std::vector<ElementId> shown;
    std::optional<std::string> recipe;
    bool visible = false;
    bool holdsShade = false;
    bool shadeVisible = false;
    Bounds area;
};

/// A board of 80 pixel cells with its overlay, through the real renderer and the real art.
class OverlayTest : public testing::Test, public TestDriver {
protected:
    static constexpr double kBlock = 80;

    OverlayTest() { multipliers.update({}); }
    ~OverlayTest() override {
        // The board goes while the engine and the layers of its battlefield are still there.
        board.reset();
        engine.shutDown();
    }

    /// Sketched as in the board's tests; `ids` puts rows of the tables on cells, by column and row from 1.
    UpgradeOverlay& makeOverlay(const std::vector<std::string_view>& lines,
                                const std::vector<std::pair<GridPos, ElementId>>& ids = {}) {
        plan = sketch(lines);
        // Cells count from 1 and rows come first in the plan, so the cell {2, 1} is rows[0][1]. A
        // cell outside the sketch must not be passed, as the index is not checked.
        for (const auto& [cell, id] : ids) plan.rows[cell.j - 1][cell.i - 1].base.id = id;
        grid = std::make_unique<Grid>(plan, kBlock);
        // scene.town is read at this moment and has to be set beforehand, while wins is searched
        // whenever the board asks and may change later.
        board = std::make_unique<Board>(
            Board::Services{field, *grid, boardHost, owner, relay, counters, serial},
            Board::Params{.plan = &plan,
                          .physicsGroup = &map,
                          .town = scene.town,
                          .hasWon = [this](const std::string& key) { return wins.contains(key); },
                          .lockedTowers = lockedTowers});
        // The infobar is null unless the test's fixture has made one before this call.
        overlay = &map.add<UpgradeOverlay>(UpgradeOverlay::Services{.frame = frame,
                                                                    .board = *board,
                                                                    .scene = scene,
                                                                    .guardian = guardian,
                                                                    .infobar = infobar,
                                                                    .buildings = &panel},
                                           UpgradeOverlay::Params{.sceneGroup = &engine.root});
        // Comes last because the overlay needs the board and the board already needs the relay.
        relay.attach(*overlay, *overlay);
        return *overlay;
    }
    // The result is dereferenced unchecked, so the cell must hold an element.
    BoardElement& at(int i, int j) { return *board->getElementByCoordinates({i, j}); }
    Vec2 centreOf(int i, int j) { return at(i, j).contentBounds().centre(); }
    /// As the battle's tap layer does: the board selects the element under the finger.
    void select(int i, int j, std::optional<Vec2> touch = {}) { board->selectElement(at(i, j), touch); }
    // Works just for an id that the open ring offers; there is no check for a missing choice.
    const ChoiceControl& choice(ElementId id) { return *overlay->choiceFor(id); }

    GameState state{fakes.system};
    Frame frame{engine, state};
    SpriteCatalogue sprites;
    ServerMultipliers multipliers;
    FakeHost host;
    RecordingLauncher launcher;
    // Owned by the engine's root; the fixture keeps a reference.
    Group& map = engine.root.add<Group>();
    // Members are constructed in the order of declaration, so the state, sprites, multipliers,
    // host and map have to stay above the field that uses them.
    Battlefield field{{engine, sprites, state.sounds, state.random, multipliers},
                      Board::addLayers(map),
                      {.blockSize = kBlock, .host = &host}};
    FakeOwner owner;
    FakeBoardHost boardHost;
    CounterLog counters;
    SelectionRelay relay;
    FakeGuardian guardian;
    FakeOverlayScene scene;
    FakeBuildingPanel panel;
    Infobar* infobar = nullptr;
    std::set<std::string> wins;
    std::vector<ElementId> lockedTowers;
    int serial = 0;
    BoardPlan plan;
    std::unique_ptr<Grid> grid;
    std::unique_ptr<Board> board;
    // Owned by the map group, not by the fixture.
    UpgradeOverlay* overlay = nullptr;
};

}  // namespace drunvald
