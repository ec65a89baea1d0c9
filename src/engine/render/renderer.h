#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/batch.h"
#include "engine/render/brush.h"
#include "engine/render/canvas.h"
#include "engine/render/glyph_atlas.h"
#include "engine/render/shape_painter.h"
#include "engine/render/surface.h"
#include "engine/render/texture_cache.h"

namespace drunvald {

class DisplayObject;
class Engine;
class Group;
class Image;
class Text;

/// Draws an engine's display tree with the current OpenGL context, which must outlive it. It only reads the tree, so a
/// frame may be drawn any number of times, or not at all, without changing the game.
class Renderer {
public:
    explicit Renderer(const Engine& engine);

    void draw();
    /// Draws the frame only when some pixel of it would differ from the last frame drawn, and says whether it did. A
    /// window that shows a menu at rest then costs almost nothing, however many layers it has. Whatever moves, fades,
    /// blinks or changes its text changes the quads, so nothing that should move is ever held still. When little of
    /// the screen changed, only that part is drawn, onto a canvas that keeps the rest, which is then copied over.
    bool drawIfChanged();
    /// The next `drawIfChanged` draws in any case: the window system has lost what was shown.
    void redrawNext() { mustRedraw_ = true; }

    /// What the last frame cost.
    std::size_t quadCount() const { return screen_.quadCount(); }
    std::size_t callCount() const { return screen_.callCount(); }
    /// What the loaded pictures take of the graphics memory.
    std::size_t textureBytes() const { return textures_.byteCount(); }

private:
    /// Walks the tree into the batches of the screen and the snapshots; nothing is drawn yet.
    void collect();
    bool hasChanged() const;
    /// Whether something besides the screen's quads differs from the last frame drawn, which may change any pixel: a
    /// snapshot's content, a picture or glyph loaded, or a window that lost its picture.
    bool hasChangedBeyondQuads() const;
    /// Where the screen can differ from the last frame drawn; nothing when it is worth drawing it all.
    std::optional<Bounds> changedArea() const;
    void submit(const std::optional<Bounds>& area = std::nullopt);
    void drawObject(const DisplayObject& object, const Brush& inherited);
    void drawChildren(const Group& group, const Brush& brush);
    void drawContainer(const Group& container, const Brush& brush);
    void drawSnapshot(const Group& snapshot, const Brush& brush);
    void drawImage(const Image& image, const Brush& brush);
    void drawText(const Text& text, const Brush& brush);
    void applyMask(const DisplayObject& object, Brush& brush);

    const Engine& engine_;
    Batch screen_;
    /// The screen's, or that of the snapshot being drawn.
    Batch* batch_ = &screen_;
    ShapePainter shapes_{screen_};
    /// One for each snapshot drawn in a frame, in the order they are met.
    std::vector<std::unique_ptr<Surface>> surfaces_;
    std::size_t surfacesInUse_ = 0;
    /// The snapshots of this frame, each after those inside it, which it is drawn from.
    std::vector<Surface*> surfaceOrder_;
    std::size_t drawnSurfaces_ = 0;
    /// Counts of textures loaded and glyphs rendered at the last drawing: after either, a pointer may name new pixels.
    std::uint64_t drawnTextureLoads_ = 0;
    std::uint64_t drawnGlyphRenders_ = 0;
    bool mustRedraw_ = true;
    Canvas canvas_;
    /// Whether the canvas holds the last frame drawn.
    bool isCanvasCurrent_ = false;
    int largestSurface_ = 0;
    TextureCache textures_;
    GlyphAtlas glyphs_;
};

}  // namespace drunvald
