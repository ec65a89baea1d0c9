#pragma once

#include <vector>

#include "engine/render/brush.h"

namespace drunvald {

class Circle;
class Line;
class Polygon;
class Rect;
class Shape;

/// Turns shapes into untextured quads. Strokes and curved outlines fade out over one pixel, which smooths them without
/// multisampling.
class ShapePainter {
public:
    explicit ShapePainter(Batch& batch) : batch_(&batch) {}

    /// Where the following shapes go.
    void setBatch(Batch& batch) { batch_ = &batch; }

    void paint(const Rect& rect, const Brush& brush);
    void paint(const Circle& circle, const Brush& brush);
    void paint(const Line& line, const Brush& brush);
    void paint(const Polygon& polygon, const Brush& brush);

private:
    /// A line that runs beside the outline, `offset` pixels further out.
    struct Rim {
        double offset;
        Tint tint;
    };

    bool isVisible(const Shape& shape, const Brush& brush) const;
    void traceRounded(const Bounds& box, double radius, const Brush& brush);
    void fillConvex(const Brush& brush, const Tint& top, const Tint& bottom, const Bounds& box);
    void fillConcave(const Brush& brush, const Tint& tint);
    void stroke(const Shape& shape, const Brush& brush);
    void band(const Brush& brush, const Rim& inner, const Rim& outer);

    Batch* batch_;
    std::vector<Vec2> outline_;  ///< In the shape's own space, clockwise.
    std::vector<Vec2> unfilled_;
};

}  // namespace drunvald
