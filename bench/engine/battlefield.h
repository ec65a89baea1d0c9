#pragma once

#include <memory>
#include <vector>

#include "engine/render/offscreen.h"
#include "engine/render/renderer.h"
#include "engine/stage/engine.h"
#include "engine/stage/sprite.h"
#include "tests/fakes/fake_system.h"
#include "tests/fakes/fake_window.h"

namespace drunvald {

/// A busy moment of a battle at 1280 x 720: two tile layers that cover the window, and a thousand animated figures of
/// 64 pixels that walk across it. Pictures are made in memory, so it needs no baked assets.
class Battlefield {
public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;
    static constexpr int kSide = 64;  ///< Of a tile and of a figure, in pixels.
    static constexpr int kFigureCount = 1000;

    /// Null when this computer cannot draw with OpenGL ES 3.
    static std::unique_ptr<Battlefield> open();
    ~Battlefield();

    FakeSystem fakes;
    FakeWindow window;
    Engine engine{fakes.system, window, {kWidth, kHeight}};
    std::unique_ptr<Offscreen> offscreen;
    std::unique_ptr<Renderer> renderer;
    std::vector<Sprite*> figures;

    /// One frame as the game plays it: the engine moves on, the tree is drawn, and the drawing is waited for.
    void playFrame();

private:
    explicit Battlefield(std::unique_ptr<Offscreen> context);
    void layTiles(const char* sheetPath, int sheetFrames);
    void addFigures();
};

/// Waits until the graphics card has drawn all that it was given.
void finishDrawing();

}  // namespace drunvald
