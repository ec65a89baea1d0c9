/*
 * Turns shapes into quads with soft edges, without relying on multisampling. Each shape is first
 * traced as an outline in its own units, running clockwise on the screen; the fill, the rim and
 * the stroke then all read that shared outline, so the tracing must come first. A rim is a band
 * one pixel wide along the outline that fades from the fill's tint to clear. Vertices are mapped
 * to pixels only when they are made.
 */
#include "engine/render/shape_painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/numbers.h"
#include "engine/stage/shape.h"

namespace drunvald {
namespace {

constexpr Tint kClear{};
constexpr int kMostStepsPerCorner = 48;
/// Keeps the stroke round a very sharp corner from shooting far out.
constexpr double kLeastMitreDivisor = 0.1;

// With y downwards, this is positive when `b` points clockwise from `a`.
double cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

Vertex vertexAt(const Brush& brush, Vec2 point, const Tint& tint) {
    const Vec2 at = brush.toPixels.apply(point);
    return {static_cast<float>(at.x), static_cast<float>(at.y), 0, 0, tint};
}

// Points outwards only for a clockwise outline: the top edge from 0, 0 to 10, 0 gives 0, -1, which
// is up. Two equal points give a zero vector instead of a division by zero.
Vec2 outwardNormal(Vec2 from, Vec2 to) {
    const double length = distance(from, to);
    return length > 0 ? Vec2{to.y - from.y, from.x - to.x} / length : Vec2{};
}

/// How a corner moves when both its edges move out by one unit.
Vec2 mitre(const std::vector<Vec2>& outline, std::size_t i) {
    // At the top right corner of a box the normals 0, -1 and 1, 0 give 1, -1, so both edges move
    // by one. Where a point is repeated, one normal is zero and the other is returned unchanged,
    // so doubled points do no harm to the rim.
    const std::size_t count = outline.size();
    const Vec2 before = outwardNormal(outline[(i + count - 1) % count], outline[i]);
    const Vec2 after = outwardNormal(outline[i], outline[(i + 1) % count]);
    return (before + after) / std::max(kLeastMitreDivisor, 1 + before.x * after.x + before.y * after.y);
}

}  // namespace

void ShapePainter::paint(const Rect& rect, const Brush& brush) {
    if (!isVisible(rect, brush)) return;
    const Bounds box = rect.localBounds();
    // A box of 40 by 20 gets a radius of at most 10, since its arcs would overlap beyond that.
    const double radius = std::min({rect.cornerRadius, box.width() / 2, box.height() / 2});
    const Tint top = brush.tint(rect.fillColor);
    traceRounded(box, radius, brush);
    fillConvex(brush, top, brush.tint(rect.bottomColor.value_or(rect.fillColor)), box);
    // Without rounded corners the edges are left hard. With a gradient there is no single tint
    // that the rim could start from.
    if (radius > 0 && !rect.bottomColor) band(brush, {0, top}, {1, kClear});
    stroke(rect, brush);
}

void ShapePainter::paint(const Circle& circle, const Brush& brush) {
    if (circle.radius <= 0 || !isVisible(circle, brush)) return;
    const Tint tint = brush.tint(circle.fillColor);
    traceRounded(circle.localBounds(), circle.radius, brush);
    fillConvex(brush, tint, tint, circle.localBounds());
    band(brush, {0, tint}, {1, kClear});
    stroke(circle, brush);
}

void ShapePainter::paint(const Line& line, const Brush& brush) {
    if (!isVisible(line, brush)) return;
    const Vec2 side = outwardNormal({}, line.reach) * (line.strokeWidth / 2);
    const Tint tint = brush.tint(line.strokeColor);
    // These corners run clockwise: a reach of 10, 0 and a width of 2 give 0, -1, then 10, -1, then
    // 10, 1, then 0, 1.
    outline_ = {side, line.reach + side, line.reach - side, side * -1};
    fillConvex(brush, tint, tint, line.localBounds());
    // Only a slanted line needs the soft rim against jagged edges.
    if (line.reach.x != 0 && line.reach.y != 0) band(brush, {0, tint}, {1, kClear});
}

void ShapePainter::paint(const Polygon& polygon, const Brush& brush) {
    if (polygon.corners().size() < 3 || !isVisible(polygon, brush)) return;
    outline_ = polygon.corners();
    double area = 0;
    // The sum is twice the signed area, and negative for an anticlockwise polygon. That one is
    // reversed, because the normals and the cutting of corners both count on a clockwise outline.
    for (std::size_t i = 0; i < outline_.size(); ++i) area += cross(outline_[i], outline_[(i + 1) % outline_.size()]);
    if (area < 0) std::ranges::reverse(outline_);
    const Tint tint = brush.tint(polygon.fillColor);
    fillConcave(brush, tint);
    band(brush, {0, tint}, {1, kClear});
    stroke(polygon, brush);
}

bool ShapePainter::isVisible(const Shape& shape, const Brush& brush) const {
    const Bounds box = shape.localBounds();
    // Half of the stroke lies outside the box on each side, which adds one full width to each
    // dimension.
    const Size stroked{box.width() + shape.strokeWidth, box.height() + shape.strokeWidth};
    // The test of the scale also protects `band`, which divides by it.
    return brush.scale() > 0 && batch_->isVisible(brush.corners(Bounds::around(box.centre(), stroked)));
}

void ShapePainter::traceRounded(const Bounds& box, double radius, const Brush& brush) {
    if (radius <= 0) {
        outline_ = {{box.xMin, box.yMin}, {box.xMax, box.yMin}, {box.xMax, box.yMax}, {box.xMin, box.yMax}};
        return;
    }
    // With this many steps a chord strays from its arc by a small fraction of a pixel.
    const int steps = std::min(toInt(std::sqrt(radius * brush.scale())) * 2 + 2, kMostStepsPerCorner);
    const Bounds core{box.xMin + radius, box.yMin + radius, box.xMax - radius, box.yMax - radius};
    // In the order in which the angle passes them from 0 on: bottom right, bottom left, top left,
    // top right.
    const std::array<Vec2, 4> centres = {
        {{core.xMax, core.yMax}, {core.xMin, core.yMax}, {core.xMin, core.yMin}, {core.xMax, core.yMin}}};
    outline_.clear();
    for (int corner = 0; corner < 4; ++corner) {
        // Both ends of the arc are included, since the next corner starts from its own centre. A
        // radius of 16 at scale 1 gives 10 steps, hence 11 points for each corner.
        for (int step = 0; step <= steps; ++step) {
            const double angle = (corner + static_cast<double>(step) / steps) * std::numbers::pi / 2;
            outline_.push_back(centres[corner] + Vec2{std::cos(angle), std::sin(angle)} * radius);
        }
    }
}

void ShapePainter::fillConvex(const Brush& brush, const Tint& top, const Tint& bottom, const Bounds& box) {
    if (top[3] <= 0 && bottom[3] <= 0) return;
    const auto corner = [&](std::size_t i) {
        // The last index is clamped, which turns the final quad into a triangle when the number of
        // points is odd: with 5 points the quads are 0, 1, 2, 3 and 0, 3, 4, 4.
        const Vec2 point = outline_[std::min(i, outline_.size() - 1)];
        const auto share = static_cast<float>(box.height() > 0 ? (point.y - box.yMin) / box.height() : 0);
        Tint tint;
        std::ranges::transform(top, bottom, tint.begin(), [share](float a, float b) { return a + (b - a) * share; });
        return vertexAt(brush, point, tint);
    };
    for (std::size_t i = 1; i + 1 < outline_.size(); i += 2) {
        batch_->add(brush.material, {corner(0), corner(i), corner(i + 1), corner(i + 2)});
    }
}

/// Cuts off one corner after another, each time one whose triangle holds no other corner.
void ShapePainter::fillConcave(const Brush& brush, const Tint& tint) {
    // The cutting uses up a copy, because the rim and the stroke still need the whole outline.
    unfilled_ = outline_;
    for (std::size_t i = 0; unfilled_.size() >= 3 && i < unfilled_.size();) {
        const std::size_t count = unfilled_.size();
        const Vec2 a = unfilled_[(i + count - 1) % count];
        const Vec2 b = unfilled_[i];
        const Vec2 c = unfilled_[(i + 1) % count];
        const auto isInside = [&](Vec2 p) {
            // The strict tests leave out the triangle's own corners, which are in the list too. A
            // point on the cut from `c` to `a` does count as inside.
            return cross(b - a, p - a) > 0 && cross(c - b, p - b) > 0 && cross(a - c, p - c) >= 0;
        };
        // A corner that bends inwards cannot be cut off.
        if (cross(b - a, c - b) < 0 || std::ranges::any_of(unfilled_, isInside)) {
            ++i;
            continue;
        }
        const Vertex last = vertexAt(brush, c, tint);
        batch_->add(brush.material, {vertexAt(brush, a, tint), vertexAt(brush, b, tint), last, last});
        unfilled_.erase(unfilled_.begin() + static_cast<std::ptrdiff_t>(i));
        // A cut can free a corner passed over before, so the search starts again. It ends when
        // fewer than three corners are left or a full pass finds none to cut.
        i = 0;
    }
}

void ShapePainter::stroke(const Shape& shape, const Brush& brush) {
    if (shape.strokeWidth <= 0) return;
    const double width = shape.strokeWidth * brush.scale();
    // A stroke thinner than a pixel is drawn one pixel wide, and fainter for it.
    const Tint tint = brush.tint(shape.strokeColor.withAlpha(shape.strokeColor.a * std::min(width, 1.0)));
    // Half the width of the fully tinted middle, in pixels. A width of 3 gives 1: solid from -1 to
    // 1, fading out to -2 and 2. Up to a width of 1 it is 0, and only the two fading bands remain.
    const double solid = std::max(width - 1, 0.0) / 2;
    band(brush, {-solid - 1, kClear}, {-solid, tint});
    band(brush, {-solid, tint}, {solid, tint});
    band(brush, {solid, tint}, {solid + 1, kClear});
}

// Offsets are in pixels, negative towards the inside, and are divided by the scale because the
// outline is in the shape's units. The band closes on itself, as the last point joins the first.
void ShapePainter::band(const Brush& brush, const Rim& inner, const Rim& outer) {
    if (inner.tint[3] <= 0 && outer.tint[3] <= 0) return;
    const double unitsPerPixel = 1 / brush.scale();
    const auto on = [&](const Rim& rim, std::size_t i) {
        return vertexAt(brush, outline_[i] + mitre(outline_, i) * (rim.offset * unitsPerPixel), rim.tint);
    };
    for (std::size_t i = 0; i < outline_.size(); ++i) {
        const std::size_t next = (i + 1) % outline_.size();
        batch_->add(brush.material, {on(inner, i), on(outer, i), on(outer, next), on(inner, next)});
    }
}

}  // namespace drunvald
