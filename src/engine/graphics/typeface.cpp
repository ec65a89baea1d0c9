/*
 * Finds a character's glyph and advance, and the kerning of a pair, by having HarfBuzz shape one
 * or two characters. `glyph` and `kerning` call `shape` only for what their caches lack, and
 * `shape` works in the one buffer that the object owns. Caches and buffer change even in const
 * calls, so two threads must not use one object at once.
 */
#include "engine/graphics/typeface.h"

#include <array>
#include <span>
#include <utility>

#include <hb.h>

namespace drunvald {
namespace {

constexpr int kUnitsPerFontSize = 4096;

constexpr hb_feature_t feature(hb_tag_t tag, bool on) {
    return {tag, on ? 1U : 0U, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END};
}

// Old-style figures are hard to read as prices and damage, and a ligature would leave no place for the caret.
constexpr std::array kFeatures = {
    feature(HB_TAG('l', 'n', 'u', 'm'), true),
    feature(HB_TAG('l', 'i', 'g', 'a'), false),
    feature(HB_TAG('c', 'l', 'i', 'g'), false),
    feature(HB_TAG('c', 'a', 'l', 't'), false),
};

}  // namespace

std::unique_ptr<Typeface> Typeface::open(std::string bytes) {
    std::unique_ptr<Typeface> typeface(new Typeface(std::move(bytes)));
    // HarfBuzz answers unreadable bytes with an empty face instead of null, so the glyph count is
    // what tells.
    if (hb_face_get_glyph_count(hb_font_get_face(typeface->font_)) == 0) return nullptr;
    return typeface;
}

Typeface::Typeface(std::string bytes) : bytes_(std::move(bytes)), buffer_(hb_buffer_create()) {
    // The blob points into `bytes_` without a copy, so that string must stay unchanged for as long
    // as the font lives.
    hb_blob_t* blob =
        hb_blob_create(bytes_.data(), static_cast<unsigned>(bytes_.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t* face = hb_face_create(blob, 0);
    font_ = hb_font_create(face);
    hb_font_set_scale(font_, kUnitsPerFontSize, kUnitsPerFontSize);
    // The font keeps its own reference to the face, and the face to the blob.
    hb_face_destroy(face);
    hb_blob_destroy(blob);
}

Typeface::~Typeface() {
    hb_buffer_destroy(buffer_);
    hb_font_destroy(font_);
}

Typeface::Glyph Typeface::glyph(char32_t character) const {
    const auto [entry, isNew] = glyphs_.try_emplace(character);
    if (isNew) entry->second = shape({&character, 1});
    return entry->second;
}

double Typeface::kerning(char32_t left, char32_t right) const {
    // The left character fills the upper 32 bits, so "AV" and "VA" have separate entries.
    const auto [entry, isNew] = kerning_.try_emplace(std::uint64_t{left} << 32 | right);
    if (isNew) {
        const std::array pair = {left, right};
        // A pair 1.2 wide, of characters that are 0.65 wide alone, gives -0.1: the two move
        // closer.
        entry->second = shape({pair.data(), pair.size()}).advance - glyph(left).advance - glyph(right).advance;
    }
    return entry->second;
}

Typeface::Glyph Typeface::shape(std::u32string_view characters) const {
    hb_buffer_clear_contents(buffer_);
    hb_buffer_set_content_type(buffer_, HB_BUFFER_CONTENT_TYPE_UNICODE);
    for (const char32_t character : characters) hb_buffer_add(buffer_, character, 0);
    hb_buffer_set_direction(buffer_, HB_DIRECTION_LTR);
    hb_buffer_set_language(buffer_, hb_language_from_string("en", -1));  // Else the locale would change the widths.
    // Fills in only what is still unset, here the script, so the direction and language have to be
    // set before it.
    hb_buffer_guess_segment_properties(buffer_);
    hb_shape(font_, buffer_, kFeatures.data(), kFeatures.size());

    unsigned count = 0;
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer_, &count);
    if (count == 0) return {};
    Glyph shaped{.index = hb_buffer_get_glyph_infos(buffer_, nullptr)->codepoint};
    for (const hb_glyph_position_t& position : std::span(positions, count)) {
        shaped.advance += static_cast<double>(position.x_advance) / kUnitsPerFontSize;
    }
    return shaped;
}

}  // namespace drunvald
