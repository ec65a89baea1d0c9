/*
 * Puts a whole level flow under test with its surroundings replaced by fakes that record the calls
 * they get. The fixture turns JSON start data into a battle level, builds the flow over the fakes
 * and a board, field and content library, starts it and then calls its monster spawn from an
 * engine timer. Tests steer by setting plain fields of the fakes, let the clock run and read the
 * recorded lists. The fakes outlive a restarted level, so their records and pauses add up until a
 * test clears them.
 */
#pragma once

#include <set>
#include <stdexcept>

#include "battle/flow/level_flow.h"
#include "engine/core/json.h"
#include "engine/core/value.h"
#include "engine/system/folder.h"
#include "frame/ui/frame.h"
#include "tests/board/stage/board_fixture.h"

namespace drunvald {

/// The battle scene as the course of a level sees it, noting what it is asked to do.
struct FakeScene final : FlowScene {
    bool isAlive() const override { return alive; }
    // The pause has three independent sources: a test sets `paused` and `menuOpen` directly, while
    // the holders change through setIsPaused. Releasing a holder therefore leaves the battle
    // paused while the menu is open.
    bool isPaused() const override { return paused || menuOpen || !holders.empty(); }
    /// As the battle scene keeps it: each holder lets go of its own pause only.
    void setIsPaused(bool value, bool, PauseHolder holder) override {
        if (value) {
            // A set counts a holder once, so one release undoes repeated pauses by the same
            // holder.
            holders.insert(holder);
        } else {
            holders.erase(holder);
        }
    }
    bool isEditorMode() const override { return false; }
    bool isTutorialOngoing() const override { return false; }
    void hideInfobar() override { infobarShown = false; }
    void goToWorldMap(int adventureID) override { worldMaps.push_back(adventureID); }
    void writeLog(std::string_view line) override { logLines.emplace_back(line); }
    int remainingLives() const override { return lives; }
    double moneyEarned() const override { return tmse; }
    void setMonsterLevel(int level) override { monsterLevels.push_back(level); }
    FlowGuardian* guardian() override { return guardianHere; }

    bool alive = true;
    bool paused = false;
    bool menuOpen = false;
    bool infobarShown = true;
    int lives = 3;
    double tmse = 0;
    FlowGuardian* guardianHere = nullptr;
    std::set<PauseHolder> holders;
    std::vector<int> worldMaps;
    std::vector<std::string> logLines;
    std::vector<int> monsterLevels;
};

struct FakeCamera final : FlowCamera {
    Vec2 position() const override { return at; }
    void moveTo(Vec2 target) override { at = target; }
    // The flight is over at once: the two numbers are ignored and position() already gives the
    // target, while `flights` keeps the order of the calls.
    void moveSmoothly(Vec2 target, double, double) override { flights.push_back(target), at = target; }
    double zoomFactor() const override { return 2; }
    void lockToGuardian(bool value) override { locked = value; }

    Vec2 at;
    std::vector<Vec2> flights;
    bool locked = false;
};

/// Walks in a fixed time, on the engine's clock, unless told that no way leads there or that it never arrives.
struct FakeGuardian final : FlowGuardian {
    explicit FakeGuardian(Timers& clockTimers) : timers(clockTimers) {}
    ~FakeGuardian() override = default;

    bool isAlive() const override { return alive; }
    bool walkTo(Vec2 point, std::function<void()> onArrival) override {
        // Three outcomes: without `canWalk` the call returns false, records nothing and drops the
        // callback; without `arrives` it returns true but the callback never runs, which is how a
        // test reaches a walk timeout; otherwise the callback comes 500 after the call.
        if (!canWalk) return false;
        walkedTo.push_back(point);
        if (arrives) timers.after(lifetime, kWalkTime, std::move(onArrival));
        return true;
    }
    void placeAt(Vec2 point) override { placedAt = point; }
    void face(int direction) override { facing = direction; }
    void deselectAbility() override { ++deselected; }
    GuardianRecord record() const override { return guardianRecord; }
    std::optional<double> demonDetection() const override { return detection; }

    static constexpr double kWalkTime = 500;
    Timers& timers;
    Lifetime lifetime;
    bool alive = true;
    bool canWalk = true;
    bool arrives = true;
    std::vector<Vec2> walkedTo;
    std::optional<Vec2> placedAt;
    std::optional<int> facing;
    int deselected = 0;
    GuardianRecord guardianRecord;
    std::optional<double> detection;
};

struct FakeDisplay final : WaveDisplay {
    void runRing(double time) override { rings.push_back(time); }
    void hideRing() override { ++ringsHidden; }
    void pauseRing() override { ++ringsPaused; }
    void updateWaveCounter(int index) override { counters.push_back(index); }
    void announceHorde(const std::vector<int>& monsterIds) override { hordes.push_back(monsterIds); }
    void warnOfDemon() override { ++demonWarnings; }

    std::vector<double> rings;
    int ringsHidden = 0;
    int ringsPaused = 0;
    std::vector<int> counters;
    std::vector<std::vector<int>> hordes;
    int demonWarnings = 0;
};

struct FakePopup final : EndLevelScreen {
    void show(BattleOutcome outcome) override {
        // Throws before recording, so `shown` stays empty when the popup fails.
        if (fails) throw std::runtime_error("the popup has no picture");
        shown.push_back(std::move(outcome));
    }
    bool fails = false;
    std::vector<BattleOutcome> shown;
};

/// A level on a small board with a real battlefield, played by its spawn timer on the engine's clock.
class FlowTest : public BoardTest {
protected:
    static constexpr int kOrc = 2041;
    static constexpr int kCrawler = 2003;

    FlowTest() { makeBoard({"S......E", "........"}); }

    /// `fields` are those of the server's start data.
    void startLevel(const std::string& fields, bool town = false, int difficulty = 0) {
        timerOwner.cancelAll();  // the spawn timer of the level before
        LevelTable table;
        table.town = town;
        // `fields` is pasted in before the closing brace, so it must be one or more complete
        // members without a trailing comma. The waves of the tests use the ids 0 and 1, the
        // positions of the orc and the crawler in typeConv.
        level = applyStartData(table, Value(parseJson(R"({"typeConv": [2041, 2003], )" + fields + "}"))).value();
        // emplace destroys the flow of the level before. The old timer calls through `flow`, which
        // is why it is cancelled first.
        flow.emplace(LevelFlow::Services{.scene = scene,
                                         .camera = camera,
                                         .display = display,
                                         .popup = popup,
                                         .frame = frame,
                                         .view = view,
                                         .field = field,
                                         .board = *board,
                                         .library = library,
                                         .log = log},
                     LevelFlow::Params{.level = level, .levelId = "peak1", .difficulty = difficulty});
        flow->start();
        spawnTimer = engine.timers.every(timerOwner, BattleSpawning::kSpawnTick, [this] { flow->monsterSpawn(); });
    }
    /// The battle's once-a-second despawn would do this for monsters that died.
    void clearField() { field.monsters.clear(); }

    Frame frame{engine, state};
    Group& view = root.add<Group>();
    FakeScene scene;
    FakeCamera camera;
    FakeGuardian guardian{engine.timers};
    FakeDisplay display;
    FakePopup popup;
    DiskFolder contentFolder{DRUNVALD_CONTENT_FOLDER};
    ContentLibrary library{contentFolder};
    Log log;
    BattleLevel level;
    // Members are destroyed in reverse order, so the flow goes before the fakes, the library, the
    // log and the level it was built on. Keep it below them.
    std::optional<LevelFlow> flow;
    Lifetime timerOwner;
    Timer spawnTimer;
};

}  // namespace drunvald
