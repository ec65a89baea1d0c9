#pragma once

#include <memory>

#include "engine/render/bitmap.h"

namespace drunvald {

/// A drawing context and a picture to draw into that need no display: for screenshots and benchmarks.
class Offscreen {
public:
    /// Null when this computer has no OpenGL ES 3, not even in software.
    static std::unique_ptr<Offscreen> open();

    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;
    ~Offscreen();

    /// Makes this the context that is drawn with, and gives its picture the size.
    void select(int width, int height);

    Bitmap read() const;

private:
    Offscreen(void* display, void* context) : display_(display), context_(context) {}

    void* display_;
    void* context_;
    unsigned framebuffer_ = 0;
    unsigned renderbuffer_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace drunvald
