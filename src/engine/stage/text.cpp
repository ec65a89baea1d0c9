/*
 * Keeps a text with its style and lays it out only when the result is asked for. Setters clear
 * isLaidOut_ when a value really changes, and layout() then fills the cached layout_ anew. Bounds
 * and fitting both read that cache, so they follow any change.
 */
#include "engine/stage/text.h"

#include <algorithm>

#include "engine/stage/engine.h"

namespace drunvald {

Text::Text(Group& parent, Params params)
    : DisplayObject(parent, DisplayKind::Text),
      font_(engine().fonts.find(params.font)),
      text_(std::move(params.text)),
      fontSize_(params.fontSize),
      wrapWidth_(params.width),
      align_(params.align) {
    setPosition(params.position);
    fillColor = params.color;
}

void Text::setText(std::string_view text) {
    if (text == text_) return;
    text_ = text;
    isLaidOut_ = false;
}

void Text::setFontSize(double fontSize) {
    if (std::exchange(fontSize_, fontSize) != fontSize) isLaidOut_ = false;
}

void Text::setWrapWidth(double width) {
    if (std::exchange(wrapWidth_, width) != width) isLaidOut_ = false;
}

// Each smaller size voids the layout, so fits() measures afresh: 20, 19, 18.05 and so on. It stops
// at 6 even if the text is still too large.
void Text::shrinkToFit(Size room) {
    constexpr double kSmallestSize = 6;
    constexpr double kStep = 0.95;
    const auto fits = [&] {
        return (room.width <= 0 || layout().widestLine <= room.width) && (room.height <= 0 || height() <= room.height);
    };
    while (!fits() && fontSize_ > kSmallestSize) setFontSize(std::max(kSmallestSize, fontSize_ * kStep));
}

const TextLayout& Text::layout() const {
    if (!std::exchange(isLaidOut_, true)) font_.layOut(text_, fontSize_, wrapWidth_, align_, layout_);
    return layout_;
}

Bounds Text::localBounds() const {
    return Bounds::around({}, layout().size);
}

}  // namespace drunvald
