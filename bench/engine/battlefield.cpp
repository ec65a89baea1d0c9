/*
 * Builds a repeatable scene for the benchmarks and plays it frame by frame. `open` gets a drawing
 * context first and hands it to the constructor, which puts the pictures into the fake resources,
 * makes the renderer, and then adds ground, growth and figures in that order. After that
 * `playFrame` does the work.
 */
#include "bench/engine/battlefield.h"

#include <epoxy/gl.h>

#include "engine/core/random.h"
#include "engine/render/bitmap.h"

namespace drunvald {
namespace {

constexpr int kSheetFrames = 4;
constexpr double kWalkTime = 4000;
constexpr double kStepTime = 400;

/// A row of frames of one side each, a little greener from one to the next. A round one has clear corners.
std::string sheet(int frames, Pixel colour, bool isRound) {
    constexpr int kSide = Battlefield::kSide;
    Bitmap bitmap(kSide * frames, kSide, colour);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            const int dx = x % kSide - kSide / 2;
            const int dy = y - kSide / 2;
            Pixel& pixel = bitmap.at(x, y);
            // The last of four frames gains 3 * 40 = 120. A green above 135 would wrap round in
            // the byte; the greatest used here is 120, which ends at 240.
            pixel.g = static_cast<std::uint8_t>(pixel.g + 40 * (x / kSide));
            // The radius is half a side, 32 * 32 = 1024 when squared. The corner at dx = dy = -32
            // gives 2048 and is cleared.
            if (isRound && dx * dx + dy * dy > kSide * kSide / 4) pixel = {};
        }
    }
    return encodePng(bitmap);
}

}  // namespace

std::unique_ptr<Battlefield> Battlefield::open() {
    auto context = Offscreen::open();
    if (!context) return nullptr;
    // The constructor is private, so `std::make_unique` cannot call it.
    return std::unique_ptr<Battlefield>(new Battlefield(std::move(context)));
}

Battlefield::Battlefield(std::unique_ptr<Offscreen> context) : offscreen(std::move(context)) {
    fakes.resources.files["ground.png"] = sheet(kSheetFrames, {90, 120, 60, 255}, false);
    fakes.resources.files["growth.png"] = sheet(kSheetFrames, {40, 80, 30, 160}, false);
    fakes.resources.files["figure.png"] = sheet(kSheetFrames, {200, 60, 40, 255}, true);
    offscreen->select(kWidth, kHeight);
    renderer = std::make_unique<Renderer>(engine);
    layTiles("ground.png", kSheetFrames);
    layTiles("growth.png", kSheetFrames);
    addFigures();
}

Battlefield::~Battlefield() {
    engine.shutDown();
    // The renderer is released while the offscreen context still exists and has just been
    // selected, and before the engine it was built on is destroyed.
    offscreen->select(kWidth, kHeight);
    renderer.reset();
}

void Battlefield::layTiles(const char* sheetPath, int sheetFrames) {
    const ImageSheet tiles{.path = sheetPath, .frameSize = square(kSide), .frameCount = sheetFrames};
    const double side = kSide / engine.window.pixelsPerUnit();
    Group& layer = engine.root.add<Group>();
    int tile = 0;
    // A tile is added while its near edge lies inside the content, so the last row may hang over:
    // a height of 720 with sides of 64 takes 12 rows.
    for (double y = side / 2; y - side / 2 < engine.window.contentSize().height; y += side) {
        for (double x = side / 2; x - side / 2 < engine.window.contentSize().width; x += side) {
            layer.add<Image>(tiles, tile++ % sheetFrames + 1, square(side), Vec2{x, y});
        }
    }
}

void Battlefield::addFigures() {
    const ImageSheet sheet{.path = "figure.png", .frameSize = square(kSide), .frameCount = kSheetFrames};
    const std::vector walk{SpriteSequence{.name = "walk", .count = kSheetFrames, .time = kStepTime}};
    const Size area = engine.window.contentSize();
    const double side = kSide / engine.window.pixelsPerUnit();
    // The fixed seed gives the same crowd in every run. Each figure draws its x, its y and its
    // goal in that order, so another draw in between changes the scene.
    Random random(7);
    Group& crowd = engine.root.add<Group>();
    for (int i = 0; i < kFigureCount; ++i) {
        Sprite& figure = crowd.add<Sprite>(sheet, walk, square(side), Vec2{random.real(0, area.width), 0});
        figure.y = random.real(0, area.height);
        figure.play();
        figure.transitionTo({.time = kWalkTime, .x = random.real(0, area.width), .iterations = kEndless});
        figures.push_back(&figure);
    }
}

void Battlefield::playFrame() {
    engine.tick();
    renderer->draw();
    finishDrawing();
}

void finishDrawing() {
    glFinish();
}

}  // namespace drunvald
