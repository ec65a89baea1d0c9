#pragma once

#include <memory>

#include "engine/render/texture.h"

namespace drunvald {

/// The whole frame, kept from one frame to the next. A frame in which only a small part changed is drawn onto it only
/// there, and the canvas is then copied to the window: without a graphics card that costs far less than drawing every
/// layer of the screen again.
class Canvas {
public:
    Canvas() = default;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    ~Canvas();

    /// Directs the drawing onto the canvas until `show`. False when it had to be made afresh, at a new size, and so
    /// holds no frame yet.
    bool bind(int width, int height);
    /// Copies the canvas onto the framebuffer that was bound before `bind`, which is bound again.
    void show();

private:
    std::unique_ptr<Texture> texture_;
    unsigned framebuffer_ = 0;
    int previous_ = 0;
};

}  // namespace drunvald
