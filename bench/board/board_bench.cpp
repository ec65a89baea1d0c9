#include <string>

#include <benchmark/benchmark.h>

#include "board/stage/board.h"
#include "board/stage/tower.h"
#include "combat/world/monster.h"
#include "frame/state/game_state.h"
#include "tests/board/stage/board_fakes.h"
#include "tests/fakes/fake_system.h"
#include "tests/fakes/fake_window.h"

namespace drunvald {
namespace {

struct QuietHost final : BattleHost {
    bool isGuardianAlive() const override { return true; }
    bool isOnScreen(Vec2) const override { return false; }
    void reportAchievement(std::string_view) override {}
};

struct NoLauncher final : ProjectileLauncher {
    void launch(const ProjectileShot&) override { ++shots; }
    int shots = 0;
};

struct NoCounters final : CounterSink {
    void update(const CounterUpdate&) override {}
};

constexpr int kTowers = 60;
constexpr double kCell = 80;
constexpr int kRounds = 40;
/// Every tower of the road is bought.
constexpr double kEnoughMetal = 1e9;

/// A road of sixty towers of every kind, between a spawn cell and an exit, with no window.
struct Arena {
    static BoardPlan roadPlan() {
        BoardPlan plan{.width = kTowers + 2, .height = 3};
        plan.rows.resize(3);
        for (int i = 0; i < plan.width; ++i) {
            plan.rows[0].push_back({.base = {.id = i == 0 ? -10 : i == plan.width - 1 ? -20 : kEmptyCellId}});
            plan.rows[1].push_back({.base = {.id = i == 0 || i == plan.width - 1 ? kDarknessId : kBuildingSpotId}});
            plan.rows[2].push_back({.base = {.id = kDarknessId}});
        }
        return plan;
    }

    Arena() {
        scene.metal = kEnoughMetal;
        multipliers.update({});
        constexpr std::array kKinds = {1001, 1005, 1006, 1008, 1023, 1026, 1029, 1035, 1038, 1041};
        for (int i = 2; i <= kTowers + 1; ++i) {
            board.selectElement(*board.getElementByCoordinates({i, 2}));
            board.upgradeCurrentElement(kKinds[static_cast<std::size_t>(i) % kKinds.size()]);
            if ((i - 1) % Board::kConstructionBarCount == 0) {
                for (int frame = 0; frame < 300; ++frame) engine.tick();
            }
        }
    }
    ~Arena() { engine.shutDown(); }

    /// Monsters that no shot can kill, spread along the road; with a path they walk it.
    void addMonsters(int count, const std::optional<PixelPath>& path) {
        for (int index = 0; index < count; ++index) {
            const double x = (index % (kTowers + 2)) * kCell + kCell / 2;
            Monster& monster = *Monster::make(field.layers.units, field,
                                              {.position = {x, kCell / 2},
                                               .item = findMonsterByID(path && index % 2 == 0 ? 2003 : 2041),
                                               .path = path,
                                               .fixedCoordinates = !path});
            monster.hp = monster.maxHp = 1e12;
            field.monsters.emplace_back(monster);
        }
    }

    FakeSystem outside;
    FakeWindow window;
    Engine engine{outside.system, window, {1280, 960}};
    GameState game{outside.system};
    SpriteCatalogue sprites;
    ServerMultipliers multipliers;
    QuietHost host;
    FakeOwner owner;
    FakeBoardHost scene;
    FakeSelection overlay;
    NoCounters counters;
    int serial = 0;
    BoardPlan plan = roadPlan();
    Grid grid{plan, kCell};
    Group& map = engine.root.add<Group>();
    Battlefield field{{engine, sprites, game.sounds, game.random, multipliers},
                      Board::addLayers(map),
                      {.blockSize = kCell, .host = &host, .board = &grid}};
    Board board{{field, grid, scene, owner, overlay, counters, serial}, {.plan = &plan, .physicsGroup = &map}};
};

/// Sixty towers of every kind along a road, among this many monsters that stand.
void boardTick(benchmark::State& state) {
    Arena arena;
    NoLauncher launcher;
    arena.field.launcher = &launcher;
    arena.addMonsters(static_cast<int>(state.range(0)), std::nullopt);
    for ([[maybe_unused]] auto run : state) arena.board.performAction();
    state.counters["towers"] = static_cast<double>(arena.board.towers().size());
}
BENCHMARK(boardTick)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

/// The whole battle without drawing, for one frame: the engine's clocks and transitions, the towers, every monster
/// walking its road and fighting, and the real projectiles with their blasts and ground effects.
void battleTick(benchmark::State& state) {
    Arena arena;
    Battlefield& field = arena.field;
    // Up and down the road for hours of play, so that however many frames a size needs, every monster keeps walking.
    const PixelPath& road = *arena.grid.pathing().spawnPoints.front().paths.front();
    PixelPath rounds;
    for (int round = 0; round < kRounds; ++round) {
        rounds.insert(rounds.end(), road.begin(), road.end());
        rounds.insert(rounds.end(), road.rbegin(), road.rend());
    }
    arena.addMonsters(static_cast<int>(state.range(0)), rounds);
    for ([[maybe_unused]] auto run : state) {
        arena.engine.tick();
        arena.board.performAction();
        // Up to the count from before the frame: monsters spawned during it act from the next one.
        // NOLINTNEXTLINE(modernize-loop-convert)
        for (std::size_t index = 0, standing = field.monsters.size(); index < standing; ++index) {
            if (auto* monster = dynamic_cast<Monster*>(field.monsters[index].get())) monster->performAction();
        }
        field.performEffects();
    }
    state.counters["projectiles"] = static_cast<double>(field.collisionProjectiles.size());
}
BENCHMARK(battleTick)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace drunvald
