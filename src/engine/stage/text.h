#pragma once

#include <string>

#include "engine/graphics/fonts.h"
#include "engine/stage/display_object.h"

namespace drunvald {

/// A text in one font, size and colour. Its size can be read straight after any change.
class Text : public DisplayObject {
public:
    struct Params {
        std::string text;
        Vec2 position;
        std::string_view font = kSystemFont;
        double fontSize = 20;
        Color color = kWhite;
        /// Above 0, the text is this wide and wraps.
        double width = 0;
        TextAlign align = TextAlign::Left;
    };

    Text(Group& parent, Params params);

    const std::string& text() const { return text_; }
    void setText(std::string_view text);
    double fontSize() const { return fontSize_; }
    void setFontSize(double fontSize);
    void setWrapWidth(double width);
    /// Lowers the font size until the text lies within `room`; a side of 0 is no limit.
    void shrinkToFit(Size room);

    const Font& font() const { return font_; }
    /// Its origin is the top left corner of `localBounds`.
    const TextLayout& layout() const;
    Bounds localBounds() const override;

private:
    const Font& font_;
    std::string text_;
    double fontSize_;
    double wrapWidth_;
    TextAlign align_;
    mutable TextLayout layout_;
    mutable bool isLaidOut_ = false;
};

}  // namespace drunvald
