#include <algorithm>
#include <chrono>
#include <numeric>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "bench/timing.h"
#include "engine/render/renderer.h"
#include "engine/stage/image.h"
#include "engine/stage/text.h"
#include "frame/ui/frame.h"
#include "frame/ui/game_scene.h"
#include "frame/ui/wheel_scroll_view.h"
#include "items/item_requests.h"
#include "items/item_string.h"
#include "items/ui/bag_popup.h"
#include "online/arrangement_upload.h"
#include "tests/support/screenshots.h"
#include "tests/support/silent_item_server.h"
#include "tests/support/test_driver.h"

namespace drunvald {
namespace {

using bench::Clock;
using bench::millisecondsSince;
using bench::percentile;

constexpr int kItems = 500;
constexpr int kOpenings = 20;
constexpr int kScrollFrames = 600;
/// Content units the grid moves in a frame: a brisk flick, up and down the whole tab.
constexpr double kScrollStep = 24;
/// The frames that the scene beneath has drawn when the bag opens: a second's worth.
constexpr int kSceneFrames = 30;
constexpr std::string_view kScenePicture = "images/background/generalBackground.png";

/// Whether the scene beneath the bag has loaded the bag's pictures, as the scenes with the navigation column do.
enum class Beneath { Prepared, Unprepared };

/// A logged-in player whose first bag tab holds five hundred items of every kind, over a scene of a picture and a
/// text, which has drawn its first frames.
class BagHarness : public TestDriver {
public:
    explicit BagHarness(Beneath beneath) {
        engine.scenes.define("probe", [this](Group& parent) -> Scene& { return parent.add<GameScene>(frame); });
        engine.scenes.gotoScene("probe");
        tick();
        fillTab();
        // The graphics context, its shaders and the scene's own pictures are the game's and the scene's, not the bag's.
        Group& scene = *engine.scenes.current();
        scene.add<Image>(kScenePicture, Size{320, 180}, Vec2{160, 90});
        scene.add<Text>(Text::Params{.text = "Drunvald 0123456789", .position = {40, 40}});
        if (beneath == Beneath::Prepared) preloadBagPictures(frame, scene);
        for (int frame = 0; frame < kSceneFrames; ++frame) {
            tick();
            draw();
        }
    }

    BagPopup& open() {
        BagPopup& popup =
            newBagPopup({.frame = frame, .items = items, .upload = upload}, {.g = *engine.scenes.current()});
        popup.showBag();
        return popup;
    }
    void draw() {
        renderer().draw();
        glFinish();
    }

    GameState state{fakes.system};
    Frame frame{engine, state};
    Requests requests{state, engine.timers, [] { return nullptr; }};
    ArrangementUpload upload{state, requests, engine.clock};
    SilentItemServer server;
    ItemRequests items{state, server};

private:
    void fillTab() {
        StorageBox& tab = state.localStorage.bagTab(1);
        tab.addToBoxNoSaving("bagSpace", kItems);
        for (int n = 0, slot = 0; slot < kItems; ++n) {
            Item made = craftNewItem(1 + n % 15, 1 + n % 3, 1 + n % 8, 1 + (n / 3) % 7);
            made.uid = std::to_string(1000 + n);
            if (n % 7 == 3) made.locked = 1;
            if (made.subType() && made.subType()->stack) made.count = 1 + n % 40;
            tab.addToBoxNoSaving("bS" + std::to_string(++slot), itemToString(made));
        }
        tab.saveBox();
    }
};

/// Opening the bag on a tab of five hundred items: the popup built with every cell, and its first frame drawn through
/// the real renderer at 1280 x 720, over a scene that has loaded the bag's pictures. The budget: `open_first_ms`, the
/// first opening, which still lays out the glyphs, and `open_max_ms`, the slowest of the others, each at most 100.
void openBagTab(benchmark::State& state) {
    BagHarness harness(Beneath::Prepared);
    std::vector<double> builds, opens;
    for ([[maybe_unused]] auto run : state) {
        const auto start = Clock::now();
        BagPopup& popup = harness.open();
        builds.push_back(millisecondsSince(start));
        harness.draw();
        opens.push_back(millisecondsSince(start));
        state.PauseTiming();
        state.counters["cells"] = static_cast<double>(popup.cells().size());
        popup.exitBagPopup();
        harness.tick();
        state.ResumeTiming();
    }
    state.counters["build_p50_ms"] = percentile(builds, 0.5);
    state.counters["open_p50_ms"] = percentile(opens, 0.5);
    state.counters["build_first_ms"] = builds.front();
    state.counters["open_first_ms"] = opens.front();
    state.counters["open_max_ms"] = *std::ranges::max_element(opens.begin() + 1, opens.end());
}
BENCHMARK(openBagTab)->Iterations(kOpenings)->Unit(benchmark::kMillisecond);

/// The first opening over a scene that has not loaded the bag's pictures, for comparison: `open_first_ms` here also
/// decodes every alloy's item sheet and sends it to the graphics card, in the middle of the frame.
void openBagTabUnprepared(benchmark::State& state) {
    BagHarness harness(Beneath::Unprepared);
    for ([[maybe_unused]] auto run : state) {
        const auto start = Clock::now();
        BagPopup& popup = harness.open();
        harness.draw();
        state.counters["open_first_ms"] = millisecondsSince(start);
        state.PauseTiming();
        popup.exitBagPopup();
        harness.tick();
        state.ResumeTiming();
    }
}
BENCHMARK(openBagTabUnprepared)->Iterations(1)->Unit(benchmark::kMillisecond);

/// Scrolling that tab from top to bottom and back, a frame at a time: each frame one tick and one drawing through the
/// real renderer at 1280 x 720. The budget: 30 frames a second at the 99th percentile, `p99_ms` at most 33.3.
void scrollBagTab(benchmark::State& state) {
    BagHarness harness(Beneath::Prepared);
    BagPopup& popup = harness.open();
    harness.tick();
    harness.draw();
    WheelScrollView& grid = popup.grid();
    const double farthest = grid.farthestPosition().y;
    double y = 0;
    double step = -kScrollStep;
    std::vector<double> frames;
    for ([[maybe_unused]] auto run : state) {
        const auto start = Clock::now();
        if (y + step < farthest || y + step > 0) step = -step;
        y += step;
        grid.scrollToPosition({0, y});
        harness.tick();
        harness.draw();
        frames.push_back(millisecondsSince(start));
    }
    saveScreenshot(harness, "bag_scrolled");
    const double mean = std::accumulate(frames.begin(), frames.end(), 0.0) / static_cast<double>(frames.size());
    state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    state.counters["cells"] = static_cast<double>(popup.cells().size());
    state.counters["scroll_px"] = -farthest;
    state.counters["p50_ms"] = percentile(frames, 0.5);
    state.counters["p99_ms"] = percentile(frames, 0.99);
    state.counters["fps"] = 1000 / mean;
}
BENCHMARK(scrollBagTab)->Iterations(kScrollFrames)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace drunvald
