/*
 * Puts together the battle that the input tests act on: a real map, zoom, input and board around a
 * fake guardian, fake controls and a fake editor. makeBattle comes first, since the other helpers
 * dereference the board and map it makes. From then on a test sends touches or keys through the
 * engine and reads what the fakes noted. buildTower and openGround give it something to aim at, a
 * finished tower or an empty spot on screen.
 */
#include "tests/battle/input/battle_input_fixture.h"

namespace drunvald {

BattleInputTest::BattleInputTest() : level(library.levelAt(1, "spidercaves1")) {
    frame.initialize();
}

void BattleInputTest::makeBattle(bool withHud, bool town) {
    const BoardPlan& plan = level.board.value();
    map = &gameGroup.add<TiledMap>(library.tileMap(level.map.value()), frame.screen.relayout);
    map->draw({plan.width * kCell, plan.height * kCell});
    // The stored zoom setting is read once here, so a test that wants another start value has to
    // store it before makeBattle.
    zoom = std::make_unique<BattleZoom>(BattleZoom::Params{.gameGroup = gameGroup,
                                                           .map = *map,
                                                           .screen = frame.screen,
                                                           .blockSize = kCell,
                                                           .boardWidth = plan.width,
                                                           .boardHeight = plan.height,
                                                           .zoomValue = state.databox["zoomValue"].asNumber()});
    input = std::make_unique<BattleInput>(
        BattleInput::Services{.frame = frame, .controls = controls, .zoom = *zoom, .map = *map, .editor = &editor},
        BattleInput::Params{.view = view, .gameGroup = gameGroup, .blockSize = kCell});
    // The host drops an element silently while its input pointer is null, so the pointer is set
    // before the board exists.
    inputHost.input = input.get();

    grid = std::make_unique<Grid>(plan, kCell);
    field = std::make_unique<Battlefield>(
        Battlefield::Services{engine, sprites, state.sounds, state.random, multipliers},
        Board::addLayers(map->physicsGroup),
        Battlefield::Params{.blockSize = kCell, .actionInterval = 1000.0 / 30, .host = &host, .board = grid.get()});
    field->launcher = &launcher;
    board = std::make_unique<Board>(Board::Services{*field, *grid, inputHost, owner, selection, counters, serial},
                                    Board::Params{.plan = &plan, .physicsGroup = &map->physicsGroup, .town = town});
    controls.boardShown = board.get();
    zoom->adjustZoom();

    // Without the HUD, controls.hud stays null and FakeControls::changeMonsterSpeed does nothing.
    if (!withHud) return;
    Statusbar& bar = view.add<Statusbar>(
        frame,
        Statusbar::Params{
            .statusbar = {{.id = CounterId::Health, .value = 20, .fileName = "icons/health"},
                          {.id = CounterId::Money, .value = 120, .fileName = "icons/coin"},
                          {.id = CounterId::Wave, .value = 1, .fileName = "buttons/spawnbutton", .maximum = 10}}});
    statusbar = bar;
    const Bounds barArea = Bounds::around(bar.position(), {bar.barWidth(), bar.barHeight()});
    hud = view.add<BattleHud>(BattleHud::Services{frame, controls, *zoom},
                              BattleHud::Params{.statusbar = barArea, .town = town});
    controls.hud = hud.get();
}

// Runs the real upgrade and waits five seconds of fake time for it. The tower comes from a second
// lookup, so it is what the cell holds after the build, and nothing is left selected.
Tower& BattleInputTest::buildTower() {
    BoardElement* spot =
        board->getElementByCoordinates({static_cast<int>(kTowerCell.x), static_cast<int>(kTowerCell.y)});
    board->selectElement(*spot);
    board->upgradeCurrentElement(1001);
    wait(5000);
    board->deselectElement();
    BoardElement* built =
        board->getElementByCoordinates({static_cast<int>(kTowerCell.x), static_cast<int>(kTowerCell.y)});
    return *built->asTower();
}

// Scans row by row from cell 2, 2, leaving out the last row and column. Cells count from 1, so
// cell 2 spans 82 to 164 and its middle is 2 * 82 - 41 = 123. The result is a screen point and
// goes stale once the camera or zoom changes.
Vec2 BattleInputTest::openGround(int skip) const {
    const BoardPlan& plan = level.board.value();
    for (int j = 2; j < plan.height; ++j) {
        for (int i = 2; i < plan.width; ++i) {
            const BoardElement* element = board->getElementByCoordinates({i, j});
            // The && lowers skip only for a cell that qualifies: with skip 3 the fourth open cell
            // is returned.
            if ((!element || !element->touchable) && skip-- == 0) {
                return onScreen({i * kCell - kCell / 2, j * kCell - kCell / 2});
            }
        }
    }
    ADD_FAILURE() << "The board has no open ground";
    return {};
}

}  // namespace drunvald
