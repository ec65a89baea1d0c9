#include <atomic>
#include <cstdlib>
#include <new>

#include <benchmark/benchmark.h>

#include "bench/engine/battlefield.h"
#include "engine/core/numbers.h"
#include "engine/stage/text.h"

namespace {

/// Every allocation of this program goes through here, so that a frame can be seen to make none.
std::atomic<long> allocationCount{0};

void* allocate(std::size_t size) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace drunvald {
namespace {

/// The battlefield once everything has been loaded, with a counter that changes its text every frame as damage
/// numbers do, a timer that fires every frame, a frame listener and a pointer that moves over the figures. The budget
/// is no allocation at all (`allocations_per_frame` 0).
void steadyFrameAllocations(benchmark::State& state) {
    const auto field = Battlefield::open();
    if (!field) return state.SkipWithError("This computer cannot draw with OpenGL ES 3");
    // Once each has been shown, its glyphs and their spacing are known.
    constexpr int kNumbers = 100;
    Text& counter = field->engine.root.add<Text>({.text = "0", .position = {200, 100}, .fontSize = 30});
    int frame = 0;
    int beats = 0;
    counter.every(kFrameTime, [&] { ++beats; });
    field->engine.enterFrame.add(counter, [&] { counter.x = 200 + beats % 2; });
    int hovers = 0;
    field->figures.front()->parent()->onMouse([&](const MouseEvent&) { return ++hovers, false; });
    const auto play = [&] {
        counter.setText(numberText(++frame % kNumbers));
        field->engine.input.sendMouse({.position = {frame % kNumbers * 10.0, 300}});
        field->playFrame();
    };
    constexpr int kWarmUpFrames = 2 * kNumbers;
    const long start = allocationCount.load();
    for (int i = 0; i < kWarmUpFrames; ++i) play();
    const long before = allocationCount.load();
    for ([[maybe_unused]] auto run : state) play();
    const long after = allocationCount.load();
    // Loading the pictures and glyphs allocates, which shows that the count works.
    state.counters["hovers"] = hovers;
    state.counters["warm_up_allocations"] = static_cast<double>(before - start);
    state.counters["allocations_per_frame"] =
        static_cast<double>(after - before) / static_cast<double>(state.iterations());
}
BENCHMARK(steadyFrameAllocations)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace drunvald
