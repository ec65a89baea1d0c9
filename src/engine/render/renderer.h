#pragma once

#include <cstddef>

#include "engine/render/batch.h"
#include "engine/render/brush.h"
#include "engine/render/glyph_atlas.h"
#include "engine/render/shape_painter.h"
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

    /// What the last frame cost.
    std::size_t quadCount() const { return batch_.quadCount(); }
    std::size_t callCount() const { return batch_.callCount(); }
    /// What the loaded pictures take of the graphics memory.
    std::size_t textureBytes() const { return textures_.byteCount(); }

private:
    void drawObject(const DisplayObject& object, const Brush& inherited);
    void drawChildren(const Group& group, const Brush& brush);
    void drawContainer(const Group& container, const Brush& brush);
    void drawImage(const Image& image, const Brush& brush);
    void drawText(const Text& text, const Brush& brush);
    void applyMask(const DisplayObject& object, Brush& brush);

    const Engine& engine_;
    Batch batch_;
    ShapePainter shapes_{batch_};
    TextureCache textures_;
    GlyphAtlas glyphs_;
};

}  // namespace drunvald
