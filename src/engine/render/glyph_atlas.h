#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <unordered_map>

#include "engine/core/geometry.h"
#include "engine/render/texture.h"

struct FT_Bitmap_;
struct FT_FaceRec_;
struct FT_LibraryRec_;

namespace drunvald {

class Typeface;

/// Glyphs rendered at the very size in which they appear on the screen, packed into a few textures.
class GlyphAtlas {
public:
    /// A glyph is rendered for this many positions between two pixels, which keeps small letters evenly spaced.
    static constexpr int kPhases = 3;

    struct Key {
        const Typeface* typeface = nullptr;
        std::uint32_t index = 0;
        int quarterPixels = 0;  ///< The font size.
        int phase = 0;

        bool operator==(const Key&) const = default;
    };

    struct Glyph {
        const Texture* page = nullptr;  ///< Null for a glyph that has no ink.
        Bounds pixels;                  ///< From its origin on the baseline.
        Bounds region;                  ///< In fractions of the page.
    };

    GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;
    ~GlyphAtlas();

    /// Starts afresh when zooming has filled too many pages. Glyphs found earlier may be gone after this.
    void beginFrame();

    const Glyph& find(const Key& key);
    /// Grows with each glyph rendered into a page.
    std::uint64_t renderCount() const { return renderCount_; }

private:
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };

    FT_FaceRec_* faceOf(const Typeface& typeface);
    Glyph render(const Key& key);
    Glyph pack(const FT_Bitmap_& bitmap, int left, int top);

    FT_LibraryRec_* library_ = nullptr;
    std::unordered_map<const Typeface*, FT_FaceRec_*> faces_;
    std::unordered_map<Key, Glyph, KeyHash> glyphs_;
    std::deque<Texture> pages_;
    std::size_t pageLimit_;
    bool isFresh_ = true;
    std::uint64_t renderCount_ = 0;

    // Glyphs stand side by side on shelves; only the last shelf of the last page is open.
    int shelfX_ = 0;
    int shelfY_ = 0;
    int shelfHeight_ = 0;
};

}  // namespace drunvald
