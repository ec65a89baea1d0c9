/*
 * Turns text into placed glyphs, and loads each typeface once for all fonts that share it.
 * `Font::layOut` hands the work to a `Typesetter`, whose `set` calls `setLine` until no text is
 * left. Alignment takes two steps, because the full width may be known only after the last line:
 * `endLine` shifts a line back by a share of its own width, then `set` moves everything forward by
 * the same share of the full width.
 */
#include "engine/graphics/fonts.h"

#include <algorithm>
#include <optional>
#include <span>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "engine/system/folder.h"

namespace drunvald {
namespace {

// In font sizes. This baseline puts capitals and figures in the middle of their line, where a label needs them.
constexpr double kLineHeight = 1.2;
// At font size 20 a line is 24 high, with the first baseline at 18.4 and the second at 42.4.
constexpr double kBaseline = 0.92;
constexpr double kAdvanceWithoutTypeface = 0.5;

/// Keeps a text that is wrapped to its own measured width from breaking over a rounding error.
constexpr double kWrapTolerance = 1e-6;

double alignmentShare(TextAlign align) {
    if (align == TextAlign::Left) return 0;
    return align == TextAlign::Center ? 0.5 : 1;
}

/// Sets one text, line by line, into a `TextLayout`.
class Typesetter {
public:
    Typesetter(const Typeface* typeface, const Typeface* fallback, double wrapWidth, TextAlign align, TextLayout& out)
        : typeface_(typeface), fallback_(fallback), wrapWidth_(wrapWidth), share_(alignmentShare(align)), out_(out) {}

    void set(std::string_view text) {
        // An empty rest still makes a line, and only `nullopt` ends the loop: an empty text has
        // one line, and "a\n" has two.
        for (std::optional rest = text; rest;) rest = setLine(*rest);
        out_.size = {wraps() ? wrapWidth_ : out_.widestLine, out_.lineCount * kLineHeight * out_.fontSize};
        shiftGlyphs(0, out_.size.width * share_);
        out_.endX += out_.size.width * share_;
    }

private:
    /// A place where the line may end.
    struct Break {
        // What the line keeps if it ends here, in glyphs and in width, and the text that the next
        // line starts with.
        std::size_t glyphCount = 0;
        double width = 0;
        std::string_view rest;
    };

    struct Letter {
        const Typeface* typeface = nullptr;
        Typeface::Glyph glyph;
    };

    bool wraps() const { return wrapWidth_ > 0; }

    // Glyph index 0 means that the typeface lacks the character. If both lack it, the fallback's
    // own sign for a missing glyph is used; without a fallback nothing is drawn, but the pen still
    // advances by half the font size.
    Letter letterFor(char32_t character) const {
        for (const Typeface* typeface : {typeface_, fallback_}) {
            if (typeface && typeface->glyph(character).index != 0) return {typeface, typeface->glyph(character)};
        }
        if (fallback_) return {fallback_, fallback_->glyph(character)};
        return {nullptr, {.advance = kAdvanceWithoutTypeface}};
    }

    /// Gives the text that is left for further lines.
    std::optional<std::string_view> setLine(std::string_view text) {
        const std::size_t first = out_.glyphs.size();
        const double baseline = (out_.lineCount * kLineHeight + kBaseline) * out_.fontSize;
        std::optional<Break> lastBreak;
        double pen = 0;
        char32_t previous = 0;
        while (!text.empty() && text.front() != '\n') {
            // Taken before the character is consumed, so that a line can end right in front of it.
            const Break before{out_.glyphs.size(), pen, text};
            std::size_t length = 0;
            char32_t character = nextCodePoint(text, length);
            text.remove_prefix(length);
            if (character == U'\t') character = U' ';
            // Other control characters, such as a carriage return, vanish without a glyph or an
            // advance.
            if (character < U' ') continue;

            const Letter letter = letterFor(character);
            if (previous && letter.typeface) pen += letter.typeface->kerning(previous, character) * out_.fontSize;
            const double start = std::exchange(pen, pen + letter.glyph.advance * out_.fontSize);
            if (character == U' ') {
                // In a run of blanks the width stays that before the first one, while the rest
                // moves past the latest, so blanks at a break widen neither line. Blanks never
                // cause a break themselves, as this branch comes before the test of the width.
                lastBreak = {before.glyphCount, previous == U' ' ? lastBreak->width : before.width, text};
            } else if (wraps() && pen > wrapWidth_ + kWrapTolerance && previous) {
                // With advances of 10 and a wrap width of 45, "ab cd" overflows at "d": the line
                // ends at width 20 and "cd" is left over. A word without a break is split before
                // the character that overflows. Requiring `previous` keeps one character on each
                // line, without which a very narrow width would loop forever.
                const Break chosen = lastBreak.value_or(before);
                // Glyphs set after the break are removed, since the next line sets their
                // characters again.
                out_.glyphs.resize(chosen.glyphCount);
                endLine(first, chosen.width);
                return chosen.rest;
            } else {
                if (letter.typeface) out_.glyphs.push_back({letter.typeface, letter.glyph.index, {start, baseline}});
                // A hyphen after a blank is a minus sign, and stays with its number.
                if (character == U'-' && previous > U' ') lastBreak = {out_.glyphs.size(), pen, text};
            }
            previous = character;
        }
        // Trailing blanks can carry the pen past the wrap width, and would otherwise push an
        // aligned line out of place.
        endLine(first, wraps() ? std::min(pen, wrapWidth_) : pen);
        if (text.empty()) return std::nullopt;
        return text.substr(1);
    }

    void endLine(std::size_t firstGlyph, double width) {
        shiftGlyphs(firstGlyph, -width * share_);
        // Overwritten by each line, so in the end it tells where the last one stops.
        out_.endX = width * (1 - share_);
        out_.widestLine = std::max(out_.widestLine, width);
        ++out_.lineCount;
    }

    void shiftGlyphs(std::size_t first, double distance) {
        for (PlacedGlyph& glyph : std::span(out_.glyphs).subspan(first)) glyph.origin.x += distance;
    }

    const Typeface* typeface_;
    const Typeface* fallback_;
    double wrapWidth_;
    double share_;
    TextLayout& out_;
};

}  // namespace

void Font::layOut(std::string_view text, double fontSize, double wrapWidth, TextAlign align, TextLayout& out) const {
    out.glyphs.clear();
    // The cleared vector is moved out and back in, so a layout used again keeps its memory while
    // the fields not named here return to their defaults.
    out = {.fontSize = fontSize, .glyphs = std::move(out.glyphs)};
    Typesetter(typeface_, fallback_, wrapWidth, align, out).set(text);
}

double Font::lineHeight(double fontSize) const {
    return kLineHeight * fontSize;
}

const Font& Fonts::find(std::string_view name) {
    if (const auto known = fonts_.find(name); known != fonts_.end()) return known->second;
    return fonts_.emplace(name, Font(typeface(name), typeface(kSystemFont))).first->second;
}

const Typeface* Fonts::typeface(std::string_view name) {
    // The entry is made before the file is read and stays null on failure, so a bad font is read
    // and logged once. The null is passed on, and `letterFor` then skips that typeface.
    const auto [entry, isNew] = typefaces_.try_emplace(std::string(name));
    if (isNew) {
        if (auto bytes = resources_.read(name)) entry->second = Typeface::open(std::move(*bytes));
        if (!entry->second) log_.error("The font \"{}\" is missing or damaged", name);
    }
    return entry->second.get();
}

}  // namespace drunvald
