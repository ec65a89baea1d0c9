#include <algorithm>
#include <chrono>
#include <random>

#include <benchmark/benchmark.h>

#include "engine/stage/engine.h"
#include "engine/stage/shape.h"
#include "tests/fakes/fake_system.h"
#include "tests/fakes/fake_window.h"

namespace drunvald {
namespace {

/// Units are put in order of depth by inserting each of them again, every frame. That must cost the same for each
/// child however many there are: the time per child (`ns_per_child`) stays flat from 1k to 4k.
void reinsertEveryChild(benchmark::State& state) {
    FakeSystem fakes;
    FakeWindow window;
    Engine engine(fakes.system, window, {1280, 720});
    Group& units = engine.root.add<Group>();
    std::vector<DisplayObject*> order;
    order.reserve(state.range(0));
    for (int i = 0; i < state.range(0); ++i) order.push_back(&units.add<Rect>(Vec2{}, square(10)));
    std::ranges::shuffle(order, std::mt19937(3));
    for ([[maybe_unused]] auto run : state) {
        for (DisplayObject* unit : order) units.insert(*unit);
        benchmark::DoNotOptimize(units.topChild());
    }
    state.SetComplexityN(state.range(0));
    constexpr double kNanosecondsPerSecond = 1e9;
    const double children = static_cast<double>(state.iterations() * state.range(0));
    state.counters["ns_per_child"] =
        benchmark::Counter(children / kNanosecondsPerSecond, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(reinsertEveryChild)->Arg(1000)->Arg(2000)->Arg(4000)->Complexity(benchmark::oN);

}  // namespace
}  // namespace drunvald
