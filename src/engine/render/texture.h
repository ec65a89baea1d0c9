#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace drunvald {

struct Bitmap;

/// Pixels on the graphics card, their colours multiplied by their opacity so that scaled edges get no dark fringe.
class Texture {
public:
    /// A picture, with smaller copies for drawing it zoomed out.
    explicit Texture(Bitmap bitmap);
    /// A clear square that holds only opacity, to be filled by `write`. It is white where it is covered.
    explicit Texture(int side);
    /// Clear pixels of this size, to be drawn onto by a `Surface`.
    static std::unique_ptr<Texture> canvas(int width, int height);
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    ~Texture();

    void write(int x, int y, int width, int height, const std::uint8_t* coverage);
    void bind() const;

    int width() const { return width_; }
    int height() const { return height_; }
    /// What lies under an opaque texture need not be read, which is much quicker without a graphics card.
    bool isOpaque() const { return isOpaque_; }
    std::size_t byteCount() const;

private:
    friend class Canvas;
    friend class Surface;

    Texture(int width, int height);

    unsigned name_ = 0;
    int width_;
    int height_;
    bool isOpaque_ = false;
};

}  // namespace drunvald
