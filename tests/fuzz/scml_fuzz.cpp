// The SCML reader under the fuzzer: the input is a figure's file, loaded as the game loads one and played through
// each of the usual sequences, looping and timed, with a part renamed as the guardian's gear renames them.

#include "engine/skeleton/spriter.h"
#include "engine/stage/engine.h"
#include "tests/fakes/fake_system.h"
#include "tests/fakes/fake_window.h"
#include "tests/fuzz/fuzz_input.h"

namespace drunvald {
namespace {

constexpr const char* kFigurePath = "figure/fuzzed.scml";
constexpr int kFramesPerSequence = 40;
constexpr double kTimedPassMs = 500;

void playThrough(Engine& engine, Spriter& figure, std::string_view sequence, const Spriter::Timing& timing) {
    figure.setSequence(sequence, timing);
    figure.play();
    for (int frame = 0; frame < kFramesPerSequence; ++frame) engine.tick();
}

}  // namespace
}  // namespace drunvald

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace drunvald;
    FakeSystem fake;
    FakeWindow window;
    Engine engine(fake.system, window, {1280, 720});
    fake.resources.files[kFigurePath] = std::string(fuzzText(data, size));
    const auto factory = SpriterFactory::load(fake.resources, kFigurePath, fake.log);
    Spriter& figure = engine.root.add<Spriter>(factory, 1);
    for (std::string_view sequence : {"", "wave", "_IDLE", "_WALK", "_ATTACK", "_DEATH"}) {
        playThrough(engine, figure, sequence, {});
        playThrough(engine, figure, sequence, {.looping = false, .duration = kTimedPassMs, .gameSpeed = 1.5});
    }
    factory->replaceParts("hand.png", "glove.png");
    playThrough(engine, figure, "", {.looping = true});
    figure.invertXscale();
    engine.tick();
    return 0;
}
