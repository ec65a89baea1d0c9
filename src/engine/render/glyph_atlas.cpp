/*
 * Renders glyphs with FreeType when their key is first asked for, and packs them onto texture
 * pages. A request that misses the cache goes through the face, the rendering and the packing, and
 * its result is then kept under the key. Pages are given up only at the start of a frame, so the
 * references and page pointers handed out during a frame hold until the next one begins.
 */
#include "engine/render/glyph_atlas.h"

#include <algorithm>
#include <functional>
#include <utility>

#include <freetype/freetype.h>

#include "engine/graphics/typeface.h"

namespace drunvald {
namespace {

constexpr int kPageSide = 1024;
constexpr std::size_t kSparePages = 4;
/// The clear border around each glyph, for filtering to fade into.
constexpr int kMargin = 1;
constexpr int kFreeTypeUnitsPerPixel = 64;

}  // namespace

GlyphAtlas::GlyphAtlas() : pageLimit_(kSparePages) {
    FT_Init_FreeType(&library_);
}

GlyphAtlas::~GlyphAtlas() {
    FT_Done_FreeType(library_);  // Frees the faces too.
}

void GlyphAtlas::beginFrame() {
    // The limit follows what one frame really needs, or a screen full of large text would start afresh every time.
    if (std::exchange(isFresh_, false)) pageLimit_ = pages_.size() + kSparePages;
    // A fresh frame that filled 6 pages sets the limit to 10, so everything is cleared once an
    // 11th page exists.
    if (pages_.size() <= pageLimit_) return;
    glyphs_.clear();
    // The shelf position needs no reset here, because `pack` starts at the corner whenever there
    // is no page.
    pages_.clear();
    isFresh_ = true;
}

const GlyphAtlas::Glyph& GlyphAtlas::find(const Key& key) {
    const auto [entry, isNew] = glyphs_.try_emplace(key);
    if (isNew) {
        // An empty result is kept as well, so a glyph without ink is not rendered on every
        // request.
        entry->second = render(key);
        ++renderCount_;
    }
    return entry->second;
}

std::size_t GlyphAtlas::KeyHash::operator()(const Key& key) const {
    const auto variant = static_cast<std::size_t>(key.quarterPixels) * kPhases + key.phase;
    return std::hash<const Typeface*>()(key.typeface) ^ (variant << 16 | key.index);
}

FT_Face GlyphAtlas::faceOf(const Typeface& typeface) {
    const auto [entry, isNew] = faces_.try_emplace(&typeface, nullptr);
    if (isNew) {
        // FreeType reads from these bytes for as long as the face is open, so they must outlive
        // it.
        FT_New_Memory_Face(library_, reinterpret_cast<const FT_Byte*>(typeface.bytes().data()),
                           static_cast<FT_Long>(typeface.bytes().size()), 0, &entry->second);
    }
    return entry->second;
}

GlyphAtlas::Glyph GlyphAtlas::render(const Key& key) {
    FT_Face face = faceOf(*key.typeface);
    // With no resolution given, a point is a pixel: 50 quarter pixels, or 12.5 pixels, become 800
    // units.
    if (!face || FT_Set_Char_Size(face, 0, key.quarterPixels * kFreeTypeUnitsPerPixel / 4, 0, 0) != 0) return {};

    FT_Vector shift{key.phase * kFreeTypeUnitsPerPixel / kPhases, 0};
    FT_Set_Transform(face, nullptr, &shift);
    // Light hinting moves outlines only up and down, so the widths of the layout still hold.
    if (FT_Load_Glyph(face, key.index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0) return {};
    // FreeType measures the top upwards from the baseline, while y grows downwards here.
    return pack(face->glyph->bitmap, face->glyph->bitmap_left, -face->glyph->bitmap_top);
}

GlyphAtlas::Glyph GlyphAtlas::pack(const FT_Bitmap& bitmap, int left, int top) {
    const int inkWidth = static_cast<int>(bitmap.width);
    const int inkHeight = static_cast<int>(bitmap.rows);
    const int width = inkWidth + 2 * kMargin;
    const int height = inkHeight + 2 * kMargin;
    if (inkWidth == 0 || inkHeight == 0 || width > kPageSide || height > kPageSide) return {};

    if (shelfX_ + width > kPageSide) {
        shelfX_ = 0;
        shelfY_ += std::exchange(shelfHeight_, 0);
    }
    // A glyph too high for what is left closes the page for good, even if a lower one would still
    // fit.
    if (pages_.empty() || shelfY_ + height > kPageSide) {
        pages_.emplace_back(kPageSide);
        shelfX_ = shelfY_ = shelfHeight_ = 0;
    }
    const int x = std::exchange(shelfX_, shelfX_ + width);
    shelfHeight_ = std::max(shelfHeight_, height);
    pages_.back().write(x + kMargin, shelfY_ + kMargin, inkWidth, inkHeight, bitmap.buffer);

    const auto box = [&](double boxX, double boxY, double unit) {
        return Bounds{boxX / unit, boxY / unit, (boxX + width) / unit, (boxY + height) / unit};
    };
    return {&pages_.back(), box(left - kMargin, top - kMargin, 1), box(x, shelfY_, kPageSide)};
}

}  // namespace drunvald
