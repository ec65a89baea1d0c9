#include <filesystem>

#include <benchmark/benchmark.h>

#include "frame/state/game_state.h"
#include "tests/fakes/fake_system.h"

namespace drunvald {
namespace {

/// A slider saves the settings on every step, so one write to the real disk must fit well inside a frame.
void plainBoxWrite(benchmark::State& run) {
    const auto root = std::filesystem::temp_directory_path() / "drunvald_box_bench";
    DiskFolder documents(root);
    FakeSystem fake;
    System system{fake.log, fake.resources, documents, fake.http, fake.audio, fake.credentials, fake.wallClock};
    GameState state(system);
    while (run.KeepRunning()) state.databox.set("musicValue", state.random.real());
    std::filesystem::remove_all(root);
}
BENCHMARK(plainBoxWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace drunvald
