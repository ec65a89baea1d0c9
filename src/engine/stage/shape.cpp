/*
 * Builds the outlines on a shared base that stores position and fill, and works out the boxes
 * behind the bounds of lines and polygons.
 */
#include "engine/stage/shape.h"

#include <algorithm>

namespace drunvald {

Shape::Shape(Group& parent, DisplayKind kind, Vec2 position, Color fill) : DisplayObject(parent, kind) {
    setPosition(position);
    fillColor = fill;
}

Rect::Rect(Group& parent, Vec2 position, Size size, Color fill)
    : Shape(parent, DisplayKind::Rect, position, fill), size_(size) {}

Circle::Circle(Group& parent, Vec2 position, double circleRadius, Color fill)
    : Shape(parent, DisplayKind::Circle, position, fill), radius(circleRadius) {}

Line::Line(Group& parent, Vec2 from, Vec2 to, double width, Color color)
    : Shape(parent, DisplayKind::Line, from, kWhite), reach(to - from) {
    setStroke(width, color);
}

Bounds Line::localBounds() const {
    // `reach` may point left or up, hence the absolute values. A reach of (-30, 40) with a stroke
    // of 2 gives a box of 32 by 42 around (-15, 20).
    return Bounds::around(reach / 2, {std::abs(reach.x) + strokeWidth, std::abs(reach.y) + strokeWidth});
}

Polygon::Polygon(Group& parent, Vec2 position, std::vector<Vec2> corners, Color fill)
    : Shape(parent, DisplayKind::Polygon, position, fill), corners_(std::move(corners)) {
    if (corners_.empty()) return;
    const auto [left, right] = std::ranges::minmax(corners_, {}, &Vec2::x);
    const auto [top, bottom] = std::ranges::minmax(corners_, {}, &Vec2::y);
    const Bounds box{left.x, top.y, right.x, bottom.y};
    // Only the corners' places relative to each other count: x values from 10 to 50 become -20 to
    // 20, and `position` is where the centre of the box lands.
    for (Vec2& corner : corners_) corner = corner - box.centre();
    size_ = box.size();
}

}  // namespace drunvald
