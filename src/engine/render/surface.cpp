/*
 * Renders a batch into a texture through a framebuffer of its own: `begin` readies the texture and
 * returns the batch to add to, and `draw` must come after it.
 */
#include "engine/render/surface.h"

#include <epoxy/gl.h>

namespace drunvald {
namespace {

constexpr Tint kClear{0, 0, 0, 0};

}  // namespace

Surface::~Surface() {
    if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
}

Batch& Surface::begin(int width, int height) {
    if (!texture_ || texture_->width() != width || texture_->height() != height) {
        texture_ = Texture::canvas(width, height);
        // The framebuffer is made once and kept through later size changes; only the texture
        // attached to it is replaced.
        if (framebuffer_ == 0) glGenFramebuffers(1, &framebuffer_);
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_->name_, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    }
    batch_.begin(width, height);
    return batch_;
}

void Surface::draw() {
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    batch_.finish(kClear);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

}  // namespace drunvald
