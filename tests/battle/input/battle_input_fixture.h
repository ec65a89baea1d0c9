#pragma once

#include <memory>
#include <optional>

#include "battle/input/battle_hud.h"
#include "battle/input/battle_input.h"
#include "content/content_library.h"
#include "frame/ui/frame.h"
#include "hud/statusbar.h"
#include "tests/board/stage/drawn_board_fixture.h"

namespace drunvald {

/// The guardian as the input sees it, noting every order.
struct FakeGuardian final : InputGuardian {
    struct Move {
        Vec2 point;
        MoveOrder order;
    };

    bool isAlive() const override { return alive; }
    bool hasItemOnCursor() const override { return itemOnCursor; }
    bool moveTo(Vec2 point, MoveOrder order) override {
        moves.push_back({point, order});
        return walks && !order.noMove;
    }
    std::optional<Vec2> joystickDirection() const override { return direction; }
    void setJoystickDirection(std::optional<Vec2> step) override { direction = step; }
    void select(bool centre) override { selections.push_back(centre); }
    bool hasAbilityWheel() const override { return wheel; }
    bool hasItemBar() const override { return itemBar; }
    void useAbilityShortcut(int slot) override { abilities.push_back(slot); }
    void useItemShortcut(int slot) override { items.push_back(slot); }
    void refreshAmmunition() override { ++refills; }
    bool releaseSpellOnMouse() override { return ++releases, true; }

    bool alive = true;
    bool itemOnCursor = false;
    /// Whether a walk that is asked for can start.
    bool walks = true;
    bool wheel = true;
    bool itemBar = true;
    std::vector<Move> moves;
    std::optional<Vec2> direction;
    std::vector<bool> selections;
    std::vector<int> abilities;
    std::vector<int> items;
    int refills = 0;
    int releases = 0;
};

/// The battle scene as the input and the controls see it.
struct FakeControls final : BattleControls {
    struct Pause {
        bool paused, keepAudio, byUser;
        bool operator==(const Pause&) const = default;
    };

    bool isAlive() const override { return alive; }
    bool isPaused() const override { return paused; }
    void setIsPaused(bool pause, bool keepAudio, bool byUser) override {
        paused = pause;
        pauses.push_back({pause, keepAudio, byUser});
    }
    InputGuardian* guardian() override { return hasGuardian ? &hero : nullptr; }
    Board* board() override { return boardShown; }
    void nextWave() override { ++wavesCalled; }
    void showPauseMenu() override { ++pauseMenus; }
    void changeMonsterSpeed() override {
        if (hud) hud->changeMonsterSpeed();
    }
    void monsterSpeedChanged(double factor) override { speeds.push_back(factor); }
    void showInfobar(bool visible) override { infobar = visible; }
    void openSettings() override { ++settingsOpened; }
    void toggleIngameChat() override { ++chatToggles; }
    void onGuardianMoved() override { ++guardianMoved; }
    void leaveToWorldMap() override { ++leftForMap; }

    bool alive = true;
    bool paused = false;
    bool hasGuardian = true;
    FakeGuardian hero;
    Board* boardShown = nullptr;
    BattleHud* hud = nullptr;
    std::vector<Pause> pauses;
    int wavesCalled = 0;
    int pauseMenus = 0;
    std::vector<double> speeds;
    std::optional<bool> infobar;
    int settingsOpened = 0;
    int chatToggles = 0;
    int guardianMoved = 0;
    int leftForMap = 0;
};

/// The level editor's side, noting what reaches it.
struct FakeEditor final : LevelEditorHooks {
    void touchBegan(Vec2 point, bool closed) override { touches.push_back({point, closed}); }
    double sidebarWidth() const override { return 0; }
    bool blockTouch(BoardElement&, const TouchEvent&) override { return ++blockTouches, true; }
    void editorKey(const KeyEvent& key) override { keys.push_back(key.keyName); }

    std::vector<std::pair<Vec2, bool>> touches;
    int blockTouches = 0;
    std::vector<std::string> keys;
};

/// The scene's board side: the input layer hears of every element that may be tapped.
struct InputBoardHost final : BoardHost {
    bool isAlive() const override { return true; }
    double metalScraps() const override { return metal; }
    void setMetalScraps(double value) override { metal = value; }
    double diamonds() const override { return 0; }
    void setDiamonds(double) override {}
    double gameSpeed() const override { return 1; }
    void nextWave() override {}
    void skipFpsChecks(int) override {}
    void saveTown() override {}
    void updateBuilding(const Value&) override {}
    void makeTouchable(BoardElement& element) override {
        if (input) input->makeTouchable(element);
    }

    double metal = 100'000;
    BattleInput* input = nullptr;
};

/// The first level of the caves with its real map and art, the battle's input over it and its controls, at
/// 1280 × 720 on the fake clock. The guardian and the scene are doubles.
class BattleInputTest : public DrawnBoardTest {
protected:
    static constexpr double kCell = 82;
    static constexpr Vec2 kTowerCell{11, 5};

    BattleInputTest();
    ~BattleInputTest() override { engine.shutDown(); }

    /// Makes the map, the zoom and the input, then the board; `withHud` adds the controls over the map.
    void makeBattle(bool withHud = false, bool town = false);
    Tower& buildTower();
    /// The input's late parts (the touch watcher, the keys) are there after two seconds.
    void settle() { wait(BattleInput::kLateDelay); }
    /// The middle of a cell that holds nothing the player may tap, on screen.
    Vec2 openGround(int skip = 0) const;
    /// The point of the screen over a point of the map.
    Vec2 onScreen(Vec2 mapPoint) const { return map->physicsGroup.localToContent(mapPoint); }
    Vec2 mapAt(Vec2 screenPoint) const { return map->physicsGroup.contentToLocal(screenPoint); }
    void touch(TouchPhase phase, Vec2 at) { engine.input.sendTouch(phase, at); }
    void key(std::string name, KeyPhase phase) { engine.input.sendKey({.keyName = std::move(name), .phase = phase}); }
    /// Down and up, then a frame.
    void tapKey(const std::string& name) { pressKey(name); }

    Frame frame{engine, state};
    const DiskFolder content{DRUNVALD_CONTENT_FOLDER};
    ContentLibrary library{content};
    LevelTable level;
    FakeControls controls;
    FakeEditor editor;
    InputBoardHost inputHost;
    Group& view = engine.root.add<Group>();
    Group& gameGroup = view.add<Group>();
    TiledMap* map = nullptr;
    std::unique_ptr<BattleZoom> zoom;
    std::unique_ptr<BattleInput> input;
    std::unique_ptr<Grid> grid;
    std::unique_ptr<Battlefield> field;
    std::unique_ptr<Board> board;
    Ref<Statusbar> statusbar;
    Ref<BattleHud> hud;
};

}  // namespace drunvald
