/*
 * Opens an OpenGL ES context through EGL without a window or surface, and draws into a
 * renderbuffer instead. A picture is taken by opening, selecting a size, drawing and then reading,
 * in that order, because the reading takes whatever framebuffer is bound in the current context.
 */
#include "engine/render/offscreen.h"

#include <algorithm>
#include <array>

#include <epoxy/egl.h>
#include <epoxy/gl.h>

namespace drunvald {

std::unique_ptr<Offscreen> Offscreen::open() {
    if (!epoxy_has_egl() || !epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) return nullptr;
    // The display is shared by every context of the process, so it is never terminated.
    EGLDisplay display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, nullptr, nullptr);
    if (!eglInitialize(display, nullptr, nullptr)) return nullptr;

    constexpr std::array<EGLint, 3> kAttributes = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, kAttributes.data());
    if (context == EGL_NO_CONTEXT) return nullptr;
    return std::unique_ptr<Offscreen>(new Offscreen(display, context));
}

Offscreen::~Offscreen() {
    // A context that is still current would only be marked for deletion, so it is released first.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
}

void Offscreen::select(int width, int height) {
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
    // The framebuffer stays bound in its context, so an unchanged size needs no more than the
    // switch.
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;

    if (framebuffer_ == 0) {
        glGenFramebuffers(1, &framebuffer_);
        glGenRenderbuffers(1, &renderbuffer_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer_);
}

Bitmap Offscreen::read() const {
    Bitmap bitmap(width_, height_);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bitmap.pixels.data());
    // OpenGL counts its rows from the bottom.
    for (int y = 0; y < height_ / 2; ++y) {
        // With 5 rows, 0 and 4 change places, then 1 and 3; the middle one stays.
        std::swap_ranges(&bitmap.at(0, y), &bitmap.at(0, y) + width_, &bitmap.at(0, height_ - 1 - y));
    }
    return bitmap;
}

}  // namespace drunvald
