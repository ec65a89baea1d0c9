#pragma once

#include <vector>

#include "engine/stage/display_object.h"

namespace drunvald {

/// An outline that is filled with `fillColor` and may have a stroke, which is centred on it.
class Shape : public DisplayObject {
public:
    double strokeWidth = 0;
    Color strokeColor;

    void setStroke(double width, Color color) { strokeWidth = width, strokeColor = color; }

protected:
    Shape(Group& parent, DisplayKind kind, Vec2 position, Color fill);
};

/// A rectangle. One with a transparent fill still takes input, which makes it the usual touch area.
class Rect : public Shape {
public:
    Rect(Group& parent, Vec2 position, Size size, Color fill = kWhite);

    double cornerRadius = 0;
    /// When set, the fill runs from `fillColor` at the top to this at the bottom.
    std::optional<Color> bottomColor;

    Bounds localBounds() const override { return Bounds::around({}, size_); }
    void setSize(Size size) override { size_ = size; }

private:
    Size size_;
};

class Circle : public Shape {
public:
    Circle(Group& parent, Vec2 position, double circleRadius, Color fill = kWhite);

    double radius;

    Bounds localBounds() const override { return Bounds::around({}, square(2 * radius)); }
};

/// A stroke between two points of its parent. Its position is the first of them, and it has no anchor.
class Line : public Shape {
public:
    Line(Group& parent, Vec2 from, Vec2 to, double width = 1, Color color = kWhite);

    /// The far end, seen from the position.
    Vec2 reach;

    Bounds localBounds() const override;
};

/// A polygon whose edges do not cross. Its position is the centre of the box around its corners.
class Polygon : public Shape {
public:
    Polygon(Group& parent, Vec2 position, std::vector<Vec2> corners, Color fill = kWhite);

    /// In the polygon's own space.
    const std::vector<Vec2>& corners() const { return corners_; }
    Bounds localBounds() const override { return Bounds::around({}, size_); }

private:
    std::vector<Vec2> corners_;
    Size size_;
};

}  // namespace drunvald
