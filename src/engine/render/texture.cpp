/*
 * Creates OpenGL textures in three forms: pictures, coverage squares and canvases to draw on. Each
 * goes through the private constructor, which leaves the new texture bound, so the calls that
 * follow act on it. Only pictures can be opaque; the other two leave `isOpaque_` false.
 */
#include "engine/render/texture.h"

#include <vector>

#include <epoxy/gl.h>

#include "engine/render/bitmap.h"

namespace drunvald {
namespace {

constexpr unsigned kFull = 255;

/// Deeper levels would blend the frames of a sheet into one another.
constexpr int kDeepestLevel = 4;

/// Answers whether every pixel was opaque.
bool premultiply(Bitmap& bitmap) {
    bool opaque = true;
    for (Pixel& pixel : bitmap.pixels) {
        if (pixel.a == kFull) continue;
        opaque = false;
        // Adding half the divisor rounds to the nearest value: a channel of 151 at opacity 128
        // gives 19328 / 255 = 75.8 and is stored as 76.
        for (std::uint8_t* channel : {&pixel.r, &pixel.g, &pixel.b}) {
            *channel = static_cast<std::uint8_t>((unsigned{*channel} * pixel.a + kFull / 2) / kFull);
        }
    }
    return opaque;
}

}  // namespace

Texture::Texture(int width, int height) : width_(width), height_(height) {
    glGenTextures(1, &name_);
    bind();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Rows of one-byte coverage are tightly packed, so the default alignment of 4 would misread a
    // width such as 5. `write` relies on this setting too.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

Texture::Texture(Bitmap bitmap) : Texture(bitmap.width, bitmap.height) {
    isOpaque_ = premultiply(bitmap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, kDeepestLevel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, bitmap.pixels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
}

Texture::Texture(int side) : Texture(side, side) {
    const std::vector<std::uint8_t> clear(static_cast<std::size_t>(side) * side);
    // There are no smaller copies here, and OpenGL's default filter would need them.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // The one stored channel answers for all four, so coverage 128 reads as half-opaque white,
    // already multiplied by its opacity.
    for (const GLenum channel : {GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B, GL_TEXTURE_SWIZZLE_A}) {
        glTexParameteri(GL_TEXTURE_2D, channel, GL_RED);
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, side, side, 0, GL_RED, GL_UNSIGNED_BYTE, clear.data());
}

std::unique_ptr<Texture> Texture::canvas(int width, int height) {
    std::unique_ptr<Texture> texture(new Texture(width, height));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    return texture;
}

Texture::~Texture() {
    glDeleteTextures(1, &name_);
}

void Texture::write(int x, int y, int width, int height, const std::uint8_t* coverage) {
    bind();
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RED, GL_UNSIGNED_BYTE, coverage);
}

void Texture::bind() const {
    glBindTexture(GL_TEXTURE_2D, name_);
}

std::size_t Texture::byteCount() const {
    return sizeof(Pixel) * width_ * height_ * 4 / 3;  // The smaller copies add a third.
}

}  // namespace drunvald
