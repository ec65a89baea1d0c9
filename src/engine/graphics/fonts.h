#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/graphics/typeface.h"

namespace drunvald {

class Folder;
class Log;

inline constexpr std::string_view kSystemFont = "Fonts/system.ttf";
inline constexpr std::string_view kSystemFontBold = "Fonts/system-bold.ttf";

enum class TextAlign { Left, Center, Right };

struct PlacedGlyph {
    const Typeface* typeface = nullptr;
    std::uint32_t index = 0;
    /// Where the glyph starts on its baseline, from the text's top left corner.
    Vec2 origin;
};

/// A text set in lines. It holds for any resolution: the renderer picks the pixels.
struct TextLayout {
    /// A wrapped text is as wide as it was allowed to be. An empty text is one line high.
    Size size;
    double fontSize = 0;
    int lineCount = 0;
    double widestLine = 0;
    /// Where the next character would start on the last line, trailing blanks included: the place for a caret.
    double endX = 0;
    std::vector<PlacedGlyph> glyphs;
};

/// A typeface with a second one behind it for the characters that it lacks. Measures even when it has neither.
class Font {
public:
    Font(const Typeface* typeface, const Typeface* fallback) : typeface_(typeface), fallback_(fallback) {}

    /// Breaks at "\n" and, unless `wrapWidth` is 0, after blanks and hyphens, or inside a word that fills a line.
    /// Allocates nothing when `out` is used again.
    void layOut(std::string_view text, double fontSize, double wrapWidth, TextAlign align, TextLayout& out) const;

    /// The same for every font, so that texts of one size line up whatever their fonts.
    double lineHeight(double fontSize) const;

private:
    const Typeface* typeface_;
    const Typeface* fallback_;
};

/// The fonts of the resource folder, each read when it is first asked for.
class Fonts {
public:
    Fonts(const Folder& resources, Log& log) : resources_(resources), log_(log) {}

    /// Lasts as long as this object. A missing or damaged file is logged once, and the system font stands in.
    const Font& find(std::string_view name);

private:
    const Typeface* typeface(std::string_view name);

    const Folder& resources_;
    Log& log_;
    std::map<std::string, std::unique_ptr<Typeface>, std::less<>> typefaces_;
    std::map<std::string, Font, std::less<>> fonts_;
};

}  // namespace drunvald
