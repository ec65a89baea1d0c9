/*
 * Redirects drawing into a texture that is kept between frames, then copies it to the framebuffer
 * that was bound before. `bind` has to come first, as `show` uses the texture and the earlier
 * binding that it stores.
 */
#include "engine/render/canvas.h"

#include <epoxy/gl.h>

namespace drunvald {

Canvas::~Canvas() {
    if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
}

bool Canvas::bind(int width, int height) {
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous_);
    const bool isKept = texture_ && texture_->width() == width && texture_->height() == height;
    if (!isKept) {
        texture_ = Texture::canvas(width, height);
        if (framebuffer_ == 0) glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_->name_, 0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // False means a new texture, at first use or after a change of size, with no earlier drawing
    // to build on.
    return isKept;
}

void Canvas::show() {
    const int width = texture_->width();
    const int height = texture_->height();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(previous_));
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous_));
}

}  // namespace drunvald
