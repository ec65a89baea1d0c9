#pragma once

#include <memory>

#include "engine/render/batch.h"
#include "engine/render/texture.h"

namespace drunvald {

/// A texture that a batch draws into, for a snapshot: its children are drawn onto it first, and it is then drawn like a
/// picture, so that fading, tinting or turning the snapshot treats them as one.
class Surface {
public:
    Surface() = default;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    ~Surface();

    /// Starts a frame of this many pixels; the texture is made again only when the size changes.
    Batch& begin(int width, int height);
    /// What the snapshot is drawn with; it holds what was added once `draw` has run.
    const Texture& texture() const { return *texture_; }
    /// Draws what was added onto the texture, over clear pixels, and hands the drawing back to the framebuffer that
    /// was bound before.
    void draw();
    bool matchesLastDrawn() const { return batch_.matchesLastDrawn(); }

private:
    Batch batch_;
    std::unique_ptr<Texture> texture_;
    unsigned framebuffer_ = 0;
};

}  // namespace drunvald
