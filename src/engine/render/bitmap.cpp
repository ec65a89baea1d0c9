/*
 * Converts between image files and `Bitmap` pixels through SDL_image. Both directions wrap the
 * bitmap's memory in a surface with `viewOf`, so decoding writes straight into the result and
 * encoding needs no copy of the pixels.
 */
#include "engine/render/bitmap.h"

#include <memory>

#include <SDL_image.h>

namespace drunvald {
namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype([](SDL_Surface* surface) { SDL_FreeSurface(surface); })>;

/// A surface over the bitmap's own memory.
Surface viewOf(const Bitmap& bitmap) {
    constexpr int kBitsPerPixel = 32;
    // The surface does not own these pixels, so the bitmap must outlive it.
    return Surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Pixel*>(bitmap.pixels.data()), bitmap.width,
                                                      bitmap.height, kBitsPerPixel, bitmap.width * int{sizeof(Pixel)},
                                                      SDL_PIXELFORMAT_RGBA32));
}

}  // namespace

std::optional<Bitmap> decodeBitmap(std::string_view bytes) {
    const Surface decoded(IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), SDL_TRUE));
    if (!decoded) return std::nullopt;

    Bitmap bitmap(decoded->w, decoded->h);
    // Copies the alpha as it is; blending would mix the picture with the empty bitmap.
    SDL_SetSurfaceBlendMode(decoded.get(), SDL_BLENDMODE_NONE);
    if (SDL_BlitSurface(decoded.get(), nullptr, viewOf(bitmap).get(), nullptr) != 0) return std::nullopt;
    return bitmap;
}

std::string encodePng(const Bitmap& bitmap) {
    // Even noise, which cannot be compressed, grows only by a byte a row and the file's framing.
    constexpr std::size_t kFraming = 4096;
    std::string bytes(bitmap.pixels.size() * (sizeof(Pixel) + 2) + kFraming, '\0');
    SDL_RWops* stream = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
    const bool written = IMG_SavePNG_RW(viewOf(bitmap).get(), stream, SDL_FALSE) == 0;
    // The stream's position is the length of the file, so it is read before the stream closes. A
    // failed write gives an empty string.
    bytes.resize(written ? static_cast<std::size_t>(SDL_RWtell(stream)) : 0);
    SDL_RWclose(stream);
    return bytes;
}

}  // namespace drunvald
