#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

struct hb_buffer_t;
struct hb_font_t;

namespace drunvald {

/// One font file: which glyph stands for a character, and how far apart glyphs stand. Lengths are in font sizes.
/// The game's scripts need no more shaping than pair kerning, so each answer is asked of HarfBuzz once and kept.
class Typeface {
public:
    struct Glyph {
        std::uint32_t index = 0;  ///< 0 when the file lacks the character.
        double advance = 0;
    };

    /// Null when the bytes are not a font.
    static std::unique_ptr<Typeface> open(std::string bytes);

    Typeface(const Typeface&) = delete;
    Typeface& operator=(const Typeface&) = delete;
    ~Typeface();

    Glyph glyph(char32_t character) const;
    double kerning(char32_t left, char32_t right) const;
    std::string_view bytes() const { return bytes_; }

private:
    explicit Typeface(std::string bytes);

    /// The first glyph of the shaped characters, with the advance of them all.
    Glyph shape(std::u32string_view characters) const;

    std::string bytes_;
    hb_font_t* font_ = nullptr;
    hb_buffer_t* buffer_ = nullptr;
    mutable std::unordered_map<char32_t, Glyph> glyphs_;
    mutable std::unordered_map<std::uint64_t, double> kerning_;
};

}  // namespace drunvald
