#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <string>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include "battle/flow/level_flow.h"
#include "bench/battle/battle_harness.h"
#include "bench/timing.h"
#include "board/stage/board.h"
#include "engine/core/numbers.h"
#include "engine/render/renderer.h"
#include "tests/support/screenshots.h"

namespace drunvald {
namespace {

using bench::Clock;
using bench::millisecondsSince;
using bench::percentile;

constexpr int kCrowd = 300;
constexpr int kTowers = 40;
constexpr int kMeasuredFrames = 900;
/// The pictures that cover the most of the screen, listed after the busy frames.
constexpr std::size_t kMostCoveringFiles = 8;
constexpr int kPlentyOfLives = 1'000'000;
constexpr double kLongestBattle = 30 * 60 * 1000;
constexpr int kBattlesInARow = 50;
constexpr int kBattlesPerReading = 10;
constexpr int kTowersPerBattle = 10;
constexpr double kPlayPerBattle = 30'000;
constexpr double kBytesPerKilobyte = 1024;
constexpr int kBattleBuilds = 5;

/// Forty towers and three hundred unkillable monsters, with lives to spare; 0 when the monsters never all came, else
/// the number of towers.
int prepareBusyBattle(BattleHarness& harness, BattleScene& battle) {
    battle.scores().remainingLives = kPlentyOfLives;
    const int towers = harness.buildTowers(kTowers);
    return harness.fillWithUnkillableMonsters(kCrowd) ? towers : 0;
}

/// What the last frame asked of the graphics card: its draw calls, and how many screens' worth of pixels it filled,
/// with the pictures that filled the most.
void reportDrawing(benchmark::State& state, BattleHarness& harness) {
    state.SetLabel(harness.glRenderer());
    state.counters["draw_calls"] = static_cast<double>(harness.renderer().callCount());
    const auto coverage = harness.coverageByFile();
    double overdraw = 0;
    for (const auto& [file, share] : coverage) overdraw += share;
    state.counters["overdraw"] = overdraw;
    for (std::size_t i = 0; i < std::min(coverage.size(), kMostCoveringFiles); ++i) {
        std::fprintf(stderr, "%5.2f screens of %s\n", coverage[i].second, coverage[i].first.c_str());
    }
}

/// The largest board built from its start data as the loading scene hands it over, up to its first frame drawn: the
/// first time in the process (nothing decoded yet) and then again. The budget: the loading scene's 2 s (`first_ms`
/// and `slowest_ms` at most 2000).
void buildBattle(benchmark::State& state) {
    std::vector<double> builds;
    for ([[maybe_unused]] auto run : state) {
        state.PauseTiming();
        BattleHarness harness;
        state.ResumeTiming();
        const auto start = Clock::now();
        harness.enter(kCrowdWave);
        harness.draw();
        builds.push_back(millisecondsSince(start));
        state.PauseTiming();
        harness.leave();
        state.ResumeTiming();
    }
    state.counters["first_ms"] = builds.front();
    state.counters["slowest_ms"] = *std::ranges::max_element(builds);
    state.counters["median_ms"] = percentile(builds, 0.5);
}
BENCHMARK(buildBattle)->Iterations(kBattleBuilds)->Unit(benchmark::kMillisecond);

/// The largest board with three hundred monsters that walk and cannot die, forty towers of mixed kinds that fire at
/// them, damage numbers on, as much of the board in view as the zoom allows: a frame as the game plays it, the tick and
/// the drawing through the real renderer at 1280 x 720. The budget: 30 frames a second at the 99th percentile (`p99_ms`
/// at most 33.3) in at most 600 MB (`peak_mb`, the process's VmHWM).
void busyBattleFrames(benchmark::State& state) {
    BattleHarness harness;
    BattleScene& battle = harness.enter(kCrowdWave);
    const int towers = prepareBusyBattle(harness, battle);
    if (towers == 0) return state.SkipWithError("Fewer monsters came than asked for");
    harness.draw();
    std::vector<double> frames;
    std::vector<double> ticks;
    int fewestMonsters = kCrowd;
    int numbers = 0;
    for ([[maybe_unused]] auto run : state) {
        const auto start = Clock::now();
        harness.tick();
        ticks.push_back(millisecondsSince(start));
        harness.draw();
        frames.push_back(millisecondsSince(start));
        state.PauseTiming();
        fewestMonsters = std::min(fewestMonsters, static_cast<int>(harness.standingMonsters().size()));
        numbers = std::max(numbers, harness.shownNumbers());
        state.ResumeTiming();
    }
    saveScreenshot(harness, "busy_battle");
    reportDrawing(state, harness);
    const double mean = std::accumulate(frames.begin(), frames.end(), 0.0) / static_cast<double>(frames.size());
    state.counters["towers"] = towers;
    state.counters["fewest_monsters"] = fewestMonsters;
    state.counters["most_numbers"] = numbers;
    state.counters["fps_mode"] = battle.fpsMode() ? 1 : 0;
    state.counters["p50_ms"] = percentile(frames, 0.5);
    state.counters["p99_ms"] = percentile(frames, 0.99);
    state.counters["fps"] = 1000 / mean;
    state.counters["tick_p50_ms"] = percentile(ticks, 0.5);
    state.counters["tick_p99_ms"] = percentile(ticks, 0.99);
    state.counters["peak_mb"] = megabytes(statusKilobytes("VmHWM"));
    state.counters["errors"] = harness.reportErrors();
}
BENCHMARK(busyBattleFrames)->Iterations(kMeasuredFrames)->Unit(benchmark::kMillisecond);

/// The busiest moment of a battle without drawing: the same field as the busy frames, ticks only. `speedup` is the
/// frame time over the mean tick, how much faster than real time such a stretch of battle runs; its budget is that of a
/// whole battle, at least 100.
void busyBattleWithoutDrawing(benchmark::State& state) {
    BattleHarness harness;
    BattleScene& battle = harness.enter(kCrowdWave);
    if (prepareBusyBattle(harness, battle) == 0) return state.SkipWithError("Fewer monsters came than asked for");
    std::vector<double> ticks;
    for ([[maybe_unused]] auto run : state) {
        const auto start = Clock::now();
        harness.tick();
        ticks.push_back(millisecondsSince(start));
    }
    const double mean = std::accumulate(ticks.begin(), ticks.end(), 0.0) / static_cast<double>(ticks.size());
    state.counters["monsters"] = static_cast<double>(harness.standingMonsters().size());
    state.counters["tick_p50_ms"] = percentile(ticks, 0.5);
    state.counters["tick_p99_ms"] = percentile(ticks, 0.99);
    state.counters["speedup"] = kFrameTime / mean;
    state.counters["errors"] = harness.reportErrors();
}
BENCHMARK(busyBattleWithoutDrawing)->Iterations(kMeasuredFrames)->Unit(benchmark::kMillisecond);

/// A whole level without drawing on the fake clock: entry, forty towers, three waves of three hundred monsters, until
/// the level ends. The budget: its game time runs at least 100 times faster than real time (`speedup`).
void wholeBattleWithoutDrawing(benchmark::State& state) {
    double gameMs = 0;
    double wallMs = 0;
    bool ended = false;
    std::size_t mostMonsters = 0;
    for ([[maybe_unused]] auto run : state) {
        BattleHarness harness;
        const auto start = Clock::now();
        const double gameStart = harness.engine.clock.now();
        BattleScene& battle = harness.enter(kThreeCrowds);
        harness.buildTowers(kTowers);
        const auto hasEnded = [&] { return !harness.inBattle() || battle.flow()->levelEnd.hasEnded(); };
        while (!hasEnded() && harness.engine.clock.now() - gameStart < kLongestBattle) {
            harness.tick();
            mostMonsters = std::max(mostMonsters, battle.field().monsters.size());
        }
        ended = hasEnded();
        gameMs += harness.engine.clock.now() - gameStart;
        wallMs += millisecondsSince(start);
        state.counters["errors"] = harness.reportErrors();
        state.counters["lives_left"] = battle.scores().remainingLives;
        state.counters["waves"] = battle.currentWave().index;
    }
    state.counters["ended"] = ended ? 1 : 0;
    state.counters["most_monsters"] = static_cast<double>(mostMonsters);
    state.counters["game_s"] = gameMs / 1000;
    state.counters["wall_s"] = wallMs / 1000;
    state.counters["speedup"] = gameMs / wallMs;
}
BENCHMARK(wholeBattleWithoutDrawing)->Iterations(1)->Unit(benchmark::kSecond);

/// Fifty battles in a row: enter, build, let the crowd come for half a minute with a frame drawn every second, leave.
/// The budget: resident memory after every tenth battle (`rss_10_mb` ... `rss_50_mb`, read after giving freed memory
/// back to the system) does not grow; `growth_mb` is the last reading less the first.
void battlesInARow(benchmark::State& state) {
    for ([[maybe_unused]] auto run : state) {
        BattleHarness harness;
        std::vector<double> readings;
        std::vector<double> heap;
        for (int battle = 1; battle <= kBattlesInARow; ++battle) {
            harness.enter(kCrowdWave);
            harness.buildTowers(kTowersPerBattle);
            const double end = harness.engine.clock.now() + kPlayPerBattle;
            for (int frame = 0; harness.engine.clock.now() < end; ++frame) {
                harness.tick();
                if (frame % kFramesPerSecond == 0) harness.draw();
            }
            harness.leave();
            if (battle % kBattlesPerReading == 0) {
                malloc_trim(0);
                readings.push_back(megabytes(statusKilobytes("VmRSS")));
                state.counters["rss_" + std::to_string(battle) + "_mb"] = readings.back();
                heap.push_back(megabytes(static_cast<double>(mallinfo2().uordblks) / kBytesPerKilobyte));
                state.counters["heap_" + std::to_string(battle) + "_mb"] = heap.back();
            }
        }
        state.counters["growth_mb"] = readings.back() - readings.front();
        state.counters["heap_growth_mb"] = heap.back() - heap.front();
        state.counters["errors"] = harness.reportErrors();
    }
}
BENCHMARK(battlesInARow)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace drunvald
