/*
 * Turns SVG text and image files into the bytes of one bitmap. Each picture is rendered on a cairo
 * surface of its own and then painted at its cell on a larger sheet, which is encoded in memory.
 * renderGrid feeds its frames straight to the SVG renderer, while contactSheet first wraps each
 * file in a small SVG so that the same path decodes it. Surfaces and pens release themselves, so a
 * BakeError thrown midway leaves none behind.
 */
#include "bake/art/raster.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include <cairo.h>
#include <jpeglib.h>
#include <librsvg/rsvg.h>

#include "bake/text.h"

namespace drunvald::bake {
namespace {

constexpr int kJpegQuality = 90;
// Sets the number of columns rather than the exact width: the sheet is narrower when whole cells
// do not fill it, and wider when a single cell already exceeds it.
constexpr int kContactWidth = 1600;
constexpr int kContactMargin = 6;
constexpr int kCaptionHeight = 12;

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Pen = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

Surface newSurface(int width, int height) {
    // Cairo reports failure through a surface in an error state, not through null, hence the
    // status check. A new surface starts fully transparent.
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), cairo_surface_destroy);
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) throw BakeError("the picture is too large");
    return surface;
}

Pen penOn(const Surface& surface) {
    return {cairo_create(surface.get()), cairo_destroy};
}

Surface renderSvg(const std::string& svg, int width, int height) {
    Surface surface = newSurface(width, height);
    GError* error = nullptr;
    // The stream reads svg in place without copying it, so the text must outlive the stream; it
    // does, as the stream is released before this function returns.
    GInputStream* stream = g_memory_input_stream_new_from_data(svg.data(), std::ssize(svg), nullptr);
    if (RsvgHandle* handle =
            rsvg_handle_new_from_stream_sync(stream, nullptr, RSVG_HANDLE_FLAG_UNLIMITED, nullptr, &error)) {
        const RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
        rsvg_handle_render_document(handle, penOn(surface).get(), &viewport, &error);
        g_object_unref(handle);
    }
    g_object_unref(stream);
    // Loading and rendering report through the same error, so one check after the clean-up covers
    // both.
    if (!error) return surface;
    const std::string message = error->message;
    g_error_free(error);
    throw BakeError(message);
}

std::string encodePng(const Surface& surface) {
    std::string bytes;
    // Cairo hands over the file in pieces. The lambda captures nothing so that it converts to a C
    // callback, and the string travels through the untyped pointer.
    const auto append = [](void* target, const unsigned char* data, unsigned length) {
        static_cast<std::string*>(target)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
    };
    cairo_surface_write_to_png_stream(surface.get(), append, &bytes);
    return bytes;
}

std::string encodeJpeg(const Surface& surface) {
    cairo_surface_flush(surface.get());
    jpeg_error_mgr errors{};
    jpeg_compress_struct jpeg{.err = jpeg_std_error(&errors)};
    jpeg_create_compress(&jpeg);
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    jpeg_mem_dest(&jpeg, &buffer, &length);
    jpeg.image_width = cairo_image_surface_get_width(surface.get());
    jpeg.image_height = cairo_image_surface_get_height(surface.get());
    jpeg.input_components = 4;
    // The fourth byte of each pixel is skipped, so alpha is lost and untouched transparent cells
    // come out black.
    jpeg.in_color_space = JCS_EXT_BGRX;
    // The defaults depend on the input colour space set above, and they reset the quality, so this
    // call has to stand between the two.
    jpeg_set_defaults(&jpeg);
    jpeg_set_quality(&jpeg, kJpegQuality, TRUE);
    jpeg_start_compress(&jpeg, TRUE);
    const int stride = cairo_image_surface_get_stride(surface.get());
    // The library advances next_scanline itself; the row moves by the stride, which may be larger
    // than four bytes per pixel.
    for (JSAMPROW row = cairo_image_surface_get_data(surface.get()); jpeg.next_scanline < jpeg.image_height;
         row += stride) {
        jpeg_write_scanlines(&jpeg, &row, 1);
    }
    jpeg_finish_compress(&jpeg);
    // The buffer and its length are final only once compression has finished. The library
    // allocated it with malloc, hence the free below.
    std::string bytes(reinterpret_cast<const char*>(buffer), length);
    jpeg_destroy_compress(&jpeg);
    std::free(buffer);
    return bytes;
}

/// The image file, shrunk to fit a square. The SVG renderer is the decoder, as it reads both formats.
Surface thumbnail(const std::string& file, int side) {
    int width = 0;
    int height = 0;
    if (!gdk_pixbuf_get_file_info(file.c_str(), &width, &height)) throw BakeError("cannot read " + file);
    const std::string bytes = readFile(file);
    const std::unique_ptr<char, decltype(&g_free)> encoded(
        g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size()), g_free);
    // At side 300, a 3000x1500 image gets the scale 0.1 and becomes 300x150, while a 100x50 one
    // keeps its size.
    const double scale = std::min(1.0, static_cast<double>(side) / std::max(width, height));
    const std::string svg =
        std::string("<svg xmlns='http://www.w3.org/2000/svg'><image width='100%' height='100%' href='data:image/") +
        (file.ends_with(".jpg") ? "jpeg" : "png") + ";base64," + encoded.get() + "'/></svg>";
    // A very thin image would otherwise round down to no pixels: 2000x3 at side 200 gives a height
    // of 0.3.
    return renderSvg(svg, std::max(1, static_cast<int>(width * scale)), std::max(1, static_cast<int>(height * scale)));
}

}  // namespace

std::string renderGrid(const FrameGrid& grid) {
    const int count = static_cast<int>(grid.frames.size());
    // The number of rows is rounded up: 7 frames in 3 columns need (7 + 2) / 3 = 3 rows.
    const Surface sheet =
        newSurface(grid.width * grid.columns, grid.height * ((count + grid.columns - 1) / grid.columns));
    const Pen pen = penOn(sheet);
    for (int i = 0; i < count; ++i) {
        if (grid.frames[i].empty()) continue;
        const Surface frame = renderSvg(grid.frames[i], grid.width, grid.height);
        const int column = i % grid.columns, row = i / grid.columns;
        cairo_set_source_surface(pen.get(), frame.get(), column * grid.width, row * grid.height);
        cairo_paint(pen.get());
    }
    return grid.isJpeg ? encodeJpeg(sheet) : encodePng(sheet);
}

std::string contactSheet(const std::vector<std::string>& files, int cellSize) {
    std::vector<Surface> pictures;
    int tallest = 0;
    for (const std::string& file : files) {
        pictures.push_back(thumbnail(file, cellSize));
        tallest = std::max(tallest, cairo_image_surface_get_height(pictures.back().get()));
    }
    const int count = static_cast<int>(files.size());
    const int pitchX = cellSize + kContactMargin;
    const int pitchY = tallest + kContactMargin + kCaptionHeight;
    // Cells of 194 have a pitch of 200, so 8 fit; with only 3 files the sheet shrinks to 3
    // columns.
    const int columns = std::clamp(kContactWidth / pitchX, 1, count);
    const Surface sheet = newSurface(columns * pitchX, (count + columns - 1) / columns * pitchY);
    const Pen pen = penOn(sheet);
    for (int i = 0; i < count; ++i) {
        const int x = i % columns * pitchX;
        const int y = i / columns * pitchY;
        cairo_set_source_rgb(pen.get(), 0.47, 0.55, 0.42);
        cairo_rectangle(pen.get(), x, y, pitchX, pitchY);
        cairo_fill(pen.get());
        cairo_set_source_surface(pen.get(), pictures[i].get(), x + kContactMargin / 2.0, y + kContactMargin / 2.0);
        cairo_paint(pen.get());
        // Without a slash, rfind gives npos, and adding 1 wraps it to 0, the start of the name.
        const auto nameStart = files[i].rfind('/') + 1;
        cairo_set_source_rgb(pen.get(), 0, 0, 0);
        cairo_move_to(pen.get(), x + 2, y + pitchY - 3);
        cairo_show_text(pen.get(), files[i].substr(nameStart, files[i].rfind('.') - nameStart).c_str());
    }
    return encodePng(sheet);
}

}  // namespace drunvald::bake
