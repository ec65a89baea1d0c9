/*
 * Compares the cost of a whole engine frame with that of drawing the same pictures straight from a
 * list of quads. One frame is played first, then `RawQuads` walks the tree once and keeps
 * positions, texture coordinates and textures, so its `draw` repeats that moment while the scene
 * moves on. Both sides end by waiting for the graphics card, which makes their times comparable.
 */
#include <chrono>
#include <map>

#include <benchmark/benchmark.h>

#include "bench/engine/battlefield.h"
#include "engine/render/bitmap.h"
#include "engine/render/texture.h"
#include "engine/stage/image.h"

namespace drunvald {
namespace {

/// The battlefield's pictures as plain quads, as they stood in one frame, drawn with a batch of their own: the least
/// that drawing them can cost.
class RawQuads {
public:
    explicit RawQuads(Battlefield& field) : field_(field) { collect(field.engine.tree()); }

    void draw() {
        batch_.begin(Battlefield::kWidth, Battlefield::kHeight);
        for (const auto& [material, quad] : quads_) batch_.add(material, quad);
        batch_.finish();
        finishDrawing();
    }

    std::size_t count() const { return quads_.size(); }

private:
    // Goes depth first in child order, so the quads are listed in the order of the tree. A child
    // that is neither a group nor of the Image kind leaves no quad.
    void collect(const Group& group) {
        for (const DisplayObject& child : group) {
            if (child.isGroup()) collect(static_cast<const Group&>(child));
            if (child.kind() == DisplayKind::Image) add(static_cast<const Image&>(child));
        }
    }

    void add(const Image& image) {
        const Texture& texture = textureOf(image.file()->path);
        const double scale = field_.engine.window.pixelsPerUnit();
        const Bounds box = image.contentBounds();
        const Bounds& source = image.source();
        const Size whole = image.file()->size;
        // Positions are scaled from content units to pixels. Texture coordinates are shares of the
        // whole picture: a source from 64 to 128 in a picture 256 wide gives 64 / 256 = 0.25 at
        // the left edge and 0.25 + 0.25 = 0.5 at the right.
        const auto vertex = [&](double x, double y) {
            const auto f = [](double number) { return static_cast<float>(number); };
            return Vertex{
                f(x * scale), f(y * scale),
                f((x - box.xMin) / box.width() * source.width() / whole.width + source.xMin / whole.width),
                f((y - box.yMin) / box.height() * source.height() / whole.height + source.yMin / whole.height),
                Tint{1, 1, 1, 1}};
        };
        quads_.emplace_back(Material{.texture = &texture, .isOpaque = texture.isOpaque()},
                            Quad{vertex(box.xMin, box.yMin), vertex(box.xMax, box.yMin), vertex(box.xMax, box.yMax),
                                 vertex(box.xMin, box.yMax)});
    }

    const Texture& textureOf(const std::string& path) {
        // The first request for a path inserts a null pointer, which is then filled; later ones
        // share that texture. The materials keep its address, which stays the same as the map
        // grows.
        auto& texture = textures_[path];
        if (!texture) texture = std::make_unique<Texture>(*decodeBitmap(field_.fakes.resources.files.at(path)));
        return *texture;
    }

    Battlefield& field_;
    Batch batch_;
    std::map<std::string, std::unique_ptr<Texture>> textures_;
    std::vector<std::pair<Material, Quad>> quads_;
};

// The work must wait for the graphics card itself, or only the handing over of its commands is
// timed.
template <class Work>
double millisecondsOf(Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

/// Turn about, so that both meet the same load of the machine. The budget: the scene costs at most 1.5 times the raw
/// draw, which the counter `ratio` shows.
void figuresOverTilesAgainstRawQuads(benchmark::State& state) {
    const auto field = Battlefield::open();
    if (!field) return state.SkipWithError("This computer cannot draw with OpenGL ES 3");
    field->playFrame();
    // Declared after the field, so its textures are destroyed while the field's context still
    // exists.
    RawQuads raw(*field);
    // Drawn once untimed, as the scene was, to keep the costs of a first draw out of the sums.
    raw.draw();
    double scene = 0;
    double plain = 0;
    for ([[maybe_unused]] auto run : state) {
        scene += millisecondsOf([&] { field->playFrame(); });
        plain += millisecondsOf([&] { raw.draw(); });
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["quads"] = static_cast<double>(raw.count());
    state.counters["scene_ms"] = scene / frames;
    state.counters["raw_ms"] = plain / frames;
    // The number of frames cancels out, so the sums are enough: 6 ms of scene against 4 ms of raw
    // drawing gives 1.5, just within the budget.
    state.counters["ratio"] = scene / plain;
    state.counters["draw_calls"] = static_cast<double>(field->renderer->callCount());
}
BENCHMARK(figuresOverTilesAgainstRawQuads)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace
}  // namespace drunvald
