#include <gtest/gtest.h>

#include "editor/level_editor.h"
#include "editor/palette.h"
#include "editor/timeline_controls.h"
#include "editor/wave_controls.h"
#include "frame/ui/button.h"
#include "hud/statusbar.h"
#include "tests/battle/scene/battle_scene_fixture.h"
#include "tests/support/screenshots.h"

namespace drunvald {
namespace {

constexpr const char* kLevel = "spidercaves2";
constexpr const char* kLevelFile = "levels/spidercaves2.table";
/// The editor's keys and its touch watcher come two seconds after the battle begins.
constexpr double kAfterInstall = 2100;

class EditorSceneTest : public BattleSceneTest {
protected:
    /// As the level popup enters a level in editor mode: without the server's start data.
    BattleScene& enterEditor() {
        state.globalData.editorMode = true;
        BattleScene& battle = enter(kLevel, 1, std::nullopt);
        wait(kAfterInstall);
        return battle;
    }
    void leave() {
        engine.scenes.gotoScene("level_select");
        tick(3);
    }
    bool written() const { return fakes.resources.files.contains(kLevelFile); }

    /// A plain terrain cell, away from the ways and the building spots: something the level does not need.
    /// The one nearest the middle of the board, so that the controls around it are on screen.
    BoardElement& terrain() const {
        const Grid& grid = scene().board()->grid;
        const Vec2 middle = grid.gridToPixelCoords({grid.width() / 2, grid.height() / 2});
        BoardElement* nearest = nullptr;
        for (const Ref<BoardElement>& element : scene().board()->blocks()) {
            if (!element || element->id <= kDarknessId || isBuiltId(element->id) || element->timeline.size() != 1) {
                continue;
            }
            if (!nearest || (element->position() - middle).length() < (nearest->position() - middle).length()) {
                nearest = element.get();
            }
        }
        if (!nearest) throw std::runtime_error("the level has no terrain cell");
        return *nearest;
    }
    BoardElement* at(GridPos cell) const { return scene().board()->getElementByCoordinates(cell); }
};

std::string counterText(BattleScene& battle) {
    const StatusbarCounter* counter = battle.statusbar().findItemByID(CounterId::Wave);
    return counter && counter->text ? counter->text->text() : "";
}

TEST_F(EditorSceneTest, WithoutTheServersWavesTheRecipesGiveEveryPartTheSameWaves) {
    BattleScene& battle = enterEditor();
    ASSERT_TRUE(battle.isPlayable());
    const int recipes = static_cast<int>(battle.level().wavegenerator.size());
    ASSERT_EQ(recipes, 5);
    EXPECT_EQ(std::ssize(battle.level().waves), recipes);
    EXPECT_EQ(waveCount(battle.level()), recipes);
    EXPECT_EQ(counterText(battle), "1/5");
    // The generator's first countdown, not the ten ticks of a table without waves.
    EXPECT_EQ(battle.currentWave().totalDelay, 720);
    // The checkpoint's board opens at 2 and 3; both states are there to be edited.
    for (const int index : {2, 3}) {
        EXPECT_TRUE(std::ranges::any_of(battle.board()->blocks(), [index](const Ref<BoardElement>& element) {
            return element && element->timeline.contains(index);
        })) << index;
    }

    // The wave counter goes round every wave, wave 0 included, and the status bar follows it.
    LevelEditor& editor = *battle.levelEditor();
    std::vector<int> steps;
    for (int press = 0; press < 6; ++press) {
        editor.stepWave(1);
        steps.push_back(editor.wave());
    }
    EXPECT_EQ(steps, (std::vector{2, 3, 4, 5, 1, 2}));
    EXPECT_EQ(counterText(battle), "2/5");
    steps.clear();
    for (int press = 0; press < 3; ++press) {
        editor.stepWave(-1);
        steps.push_back(editor.wave());
    }
    EXPECT_EQ(steps, (std::vector{1, 0, 5}));
}

TEST_F(EditorSceneTest, ALevelEditedWrittenAndLoadedAgainPlaysAsEdited) {
    BattleScene& battle = enterEditor();
    Board& board = *battle.board();
    BoardElement& old = terrain();
    const GridPos cell = board.grid.pixelToGridCoords(old.position());
    const Vec2 centre = board.grid.gridToPixelCoords(cell);

    // The terrain goes, a building spot takes its place and is turned a quarter.
    board.selectElement(old);
    pressKey("x");
    ASSERT_EQ(at(cell), nullptr);
    battle.levelEditor()->touchBegan(centre + Vec2{5, -7}, false);
    battle.levelEditor()->placedId = kBuildingSpotId;
    pressKey("a");
    BoardElement* spot = at(cell);
    ASSERT_NE(spot, nullptr);
    ASSERT_EQ(spot->id, kBuildingSpotId);
    board.selectElement(*spot);
    pressKey(".");
    EXPECT_EQ(spot->timeline.at(kBaseTimelineIndex).rot, 90);
    pressKey("z");
    ASSERT_TRUE(written());
    EXPECT_TRUE(battle.levelEditor()->lastWriteSucceeded());
    leave();

    // Played again without the editor: the spot is there, turned, and a tower goes up on it and the waves come.
    state.globalData.editorMode = false;
    BattleScene& replay = enter(kLevel);
    BoardElement* played = at(cell);
    ASSERT_NE(played, nullptr);
    EXPECT_EQ(played->id, kBuildingSpotId);
    EXPECT_EQ(played->rotation, 90);
    replay.setMetalScraps(100000);
    replay.board()->selectElement(*played);
    replay.board()->upgradeCurrentElement(1001);
    wait(6000);
    ASSERT_NE(at(cell), nullptr);
    EXPECT_NE(at(cell)->asTower(), nullptr);
    EXPECT_FALSE(monsters().empty());
    EXPECT_TRUE(replay.isPlayable());
}

TEST_F(EditorSceneTest, TheTownIsWrittenWithItsOwnBoardAndLoadsAgain) {
    state.globalData.editorMode = true;
    BattleScene& town = enterWith(levelSceneParams("0", 1, 1, 0));
    ASSERT_TRUE(town.isPlayable());
    wait(kAfterInstall);
    const std::size_t blocks = town.board()->blocks().size();
    pressKey("z");
    ASSERT_TRUE(fakes.resources.files.contains("levels/0.table"));
    leave();
    state.globalData.editorMode = false;
    BattleScene& again = enterWith(levelSceneParams("0", 1, 1, 0));
    ASSERT_TRUE(again.isPlayable());
    EXPECT_EQ(again.board()->blocks().size(), blocks);
}

TEST_F(EditorSceneTest, AFailedWriteIsLoggedAndTheOldFileStays) {
    enterEditor();
    fakes.resources.isFull = true;
    pressKey("z");
    EXPECT_FALSE(written());
    EXPECT_FALSE(scene().levelEditor()->lastWriteSucceeded());
    EXPECT_EQ(fakes.log.takeErrors().size(), 1u);
}

TEST_F(EditorSceneTest, OutsideTheEditorKeysEditNothing) {
    const struct {
        bool testMode;
        bool writes;
    } modes[] = {{false, false}, {true, true}};
    for (const auto& mode : modes) {
        state.globalData.testMode = mode.testMode;
        BattleScene& battle = enter(kLevel);
        wait(kAfterInstall);
        BoardElement& element = terrain();
        const double rotation = element.rotation;
        battle.board()->selectElement(element);
        for (const char* key : {".", "a", "x", "o"}) pressKey(key);
        EXPECT_TRUE(element.isAlive) << mode.testMode;
        EXPECT_EQ(element.rotation, rotation);
        EXPECT_FALSE(written());
        pressKey("z");
        EXPECT_EQ(written(), mode.writes) << mode.testMode;
        fakes.resources.files.erase(kLevelFile);
        leave();
    }
}

TEST_F(EditorSceneTest, ABattleLeftBeforeTheEditorIsInstalledHearsNoKeys) {
    state.globalData.editorMode = true;
    enter(kLevel);
    wait(500);
    leave();
    wait(3000);
    pressKey("z");
    EXPECT_FALSE(written());
}

TEST_F(EditorSceneTest, TheTimelineControlsCarryTheSelectedState) {
    BattleScene& battle = enterEditor();
    BoardElement& element = terrain();
    const CellState base = element.timeline.at(kBaseTimelineIndex);
    battle.centreCameraOn(element.position());
    battle.board()->selectElement(element);
    tick();
    // The wave counter of the cell lies left of it, its "+" above it.
    const double b = battle.board()->grid.blocksize();
    const Vec2 plus = battle.map().physicsGroup.localToContent(element.position() + Vec2{0, -1.1 * b});
    click(plus);
    EXPECT_EQ(element.timeline.at(2), base);
    // Five waves: three more presses carry the state to wave 5, and the next comes back to wave 2 with it.
    for (int press = 0; press < 4; ++press) click(plus);
    EXPECT_EQ(element.timeline.at(kBaseTimelineIndex).id, kDarknessId);
    ASSERT_TRUE(element.timeline.contains(2));
    EXPECT_EQ(element.timeline.at(2), base);
    EXPECT_EQ(element.timeline.size(), 2u);
    EXPECT_NE(findText("X"), nullptr);
}

TEST_F(EditorSceneTest, ADraggedBlockLandsOnAFreeCellOrGoesBack) {
    BattleScene& battle = enterEditor();
    Board& board = *battle.board();
    LevelEditor& editor = *battle.levelEditor();
    BoardElement& element = terrain();
    const Vec2 home = element.position();
    const GridPos homeCell = board.grid.pixelToGridCoords(home);
    const double b = board.grid.blocksize();
    const auto drag = [&](Vec2 to) {
        const Group& layer = *element.parent();
        const Vec2 from = layer.localToContent(element.position());
        editor.blockTouch(element, {.phase = TouchPhase::Began, .position = from, .start = from});
        editor.blockTouch(element, {.phase = TouchPhase::Moved, .position = layer.localToContent(to), .start = from});
        editor.blockTouch(element, {.phase = TouchPhase::Ended, .position = layer.localToContent(to), .start = from});
    };

    drag(home + Vec2{0.375 * b, 0});
    EXPECT_EQ(element.position(), home);

    // The cell to the right is cleared, and the block is dropped a little off its middle.
    BoardElement* neighbour = at({homeCell.i + 1, homeCell.j});
    ASSERT_NE(neighbour, nullptr);
    board.selectElement(*neighbour);
    pressKey("x");
    drag(home + Vec2{b + 0.2 * b, -0.1 * b});
    EXPECT_EQ(board.grid.pixelToGridCoords(element.position()), (GridPos{homeCell.i + 1, homeCell.j}));
    EXPECT_EQ(board.grid.find({homeCell.i + 1, homeCell.j})->id, element.id);
    EXPECT_EQ(board.grid.find(homeCell)->id, kEmptyCellId);
    EXPECT_EQ(at({homeCell.i + 1, homeCell.j}), &element);
}

TEST_F(EditorSceneTest, ThePalettePlacesItsChoiceAndStartsALaterWave) {
    BattleScene& battle = enterEditor();
    Board& board = *battle.board();
    Palette& palette = *battle.palette();
    const std::span<const ElementRow> rows = basicItems();
    ASSERT_GE(rows.size(), 2u);

    // Wave 1 without a selection: the pressed row is what a touch on a free cell puts down.
    BoardElement& old = terrain();
    const GridPos cell = board.grid.pixelToGridCoords(old.position());
    board.selectElement(old);
    pressKey("x");
    click(palette.basicButton(1));
    EXPECT_EQ(palette.selectedItem(), rows[1].id);
    EXPECT_TRUE(palette.pressedButton(1).isVisible);
    battle.levelEditor()->touchBegan(board.grid.gridToPixelCoords(cell), false);
    ASSERT_NE(at(cell), nullptr);
    EXPECT_EQ(at(cell)->id, rows[1].id);
    click(palette.pressedButton(1));
    EXPECT_EQ(palette.selectedItem(), 0);

    // At wave 2 a press gives the selected element its wave-2 state, once.
    battle.levelEditor()->stepWave(1);
    BoardElement& element = *at(cell);
    board.selectElement(element);
    click(palette.basicButton(0));
    click(palette.basicButton(1));
    ASSERT_TRUE(element.timeline.contains(2));
    EXPECT_EQ(element.timeline.at(2), CellState{.id = rows[0].id});
}

/// The editor's controls over a battle and beside a selected cell, in English and Russian, to be looked at.
TEST_F(EditorSceneTest, PictureOfTheEditorControls) {
    if (!screenshotFolder()) GTEST_SKIP() << "DRUNVALD_SCREENSHOTS names no folder for the pictures";
    for (const char* language : {"english", "russian"}) {
        state.databox.set("language", language);
        state.texts.initializeLanguage();
        BattleScene& battle = enterEditor();
        BoardElement& element = terrain();
        battle.centreCameraOn(element.position());
        click(battle.palette()->basicButton(2));
        tick(2);
        saveScreenshot(*this, std::string("editor_palette_") + language);
        battle.board()->selectElement(element);
        tick(2);
        saveScreenshot(*this, std::string("editor_controls_") + language);
        // At wave 2 the delete button joins them.
        const double b = battle.board()->grid.blocksize();
        click(battle.map().physicsGroup.localToContent(element.position() + Vec2{0, -1.1 * b}));
        tick(2);
        saveScreenshot(*this, std::string("editor_controls_wave2_") + language);
        leave();
    }
}

}  // namespace
}  // namespace drunvald
