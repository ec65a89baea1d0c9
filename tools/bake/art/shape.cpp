/*
 * Builds outlines from cubic curves and measures them. A contour is a start point followed by
 * three points for each curve, and lines, quadratic bends and arcs are all converted to that form,
 * so transforming, writing and flattening have one case to handle. The builders and the path
 * reader steer a pen, which is the last point of the last contour. As points are complex numbers,
 * multiplying by i turns a direction a quarter from x towards y, clockwise on a screen whose y
 * points down. Area and thickness are measured on flattened chains, so they are approximate.
 */
#include "bake/art/shape.h"

#include <algorithm>
#include <numbers>
#include <optional>

#include <fmt/format.h>

#include "bake/text.h"

namespace drunvald::bake {
namespace {

using std::numbers::pi;

constexpr int kStepsPerCurve = 8;

Spot unit(Spot vector) {
    // A zero vector stays zero instead of dividing by zero; blob relies on this for its corners.
    return std::abs(vector) > 0 ? vector / std::abs(vector) : Spot{};
}

Spot stretched(Spot point, Spot factors) {
    return {point.real() * factors.real(), point.imag() * factors.imag()};
}

/// Reads SVG path data into a shape.
class PathReader {
public:
    explicit PathReader(std::string_view data) : whole_(data), rest_(data) {}

    Shape read() {
        for (char command = 0; skipSeparators();) {
            if (std::isalpha(static_cast<unsigned char>(rest_.front()))) {
                command = rest_.front();
                rest_.remove_prefix(1);
            } else if (command == 'M' || command == 'm') {
                // Further pairs after a move are lines, as SVG prescribes.
                command = command == 'M' ? 'L' : 'l';
            } else if (command == 'Z' || command == 'z') {
                // Closing takes no numbers, so repeating it for a leftover number would never
                // advance.
                fail();
            }
            // Fixed once per command, so the control points and the end of a relative curve are
            // all measured from where that curve starts.
            origin_ = std::islower(command) ? shape_.pen() : Spot{};
            follow(static_cast<char>(std::toupper(command)));
        }
        return shape_;
    }

private:
    [[noreturn]] void fail() const { throw BakeError(fmt::format("bad path data \"{}\"", whole_)); }

    bool skipSeparators() {
        // When only separators are left the search gives npos, and the minimum then clears the
        // rest.
        rest_.remove_prefix(std::min(rest_.find_first_not_of(", \t\r\n"), rest_.size()));
        return !rest_.empty();
    }

    double number() {
        double value = 0;
        if (!skipSeparators() || !takeNumber(rest_, value)) fail();
        return value;
    }

    // Braces guarantee that x is read before y; plain call arguments would not.
    Spot pair() { return {number(), number()}; }
    Spot point() { return origin_ + pair(); }

    void follow(char command) {
        const Spot pen = shape_.pen();
        // The last control point reflected through the pen: pen 10,0 and control 8,3 give 12,-3.
        // The reset below makes it last for one command only, after which the pen itself stands
        // in.
        const Spot mirrored = control_ ? 2.0 * pen - *control_ : pen;
        control_.reset();
        switch (command) {
            case 'M': return shape_.moveTo(point());
            case 'L': return shape_.lineTo(point());
            // The origin is either zero or the pen, so one expression serves both the absolute and
            // the relative form.
            case 'H': return shape_.lineTo({origin_.real() + number(), pen.imag()});
            case 'V': return shape_.lineTo({pen.real(), origin_.imag() + number()});
            case 'Z': return shape_.close();
            case 'A': return arc();
            case 'C':
            case 'S': {
                const Spot first = command == 'C' ? point() : mirrored;
                // Read in a statement of its own because the order in which call arguments are
                // evaluated is not fixed.
                control_ = point();
                return shape_.curveTo(first, *control_, point());
            }
            case 'Q':
            case 'T': control_ = command == 'Q' ? point() : mirrored; return shape_.bendTo(*control_, point());
            default: fail();
        }
    }

    void arc() {
        const Spot radii = pair();
        const double degrees = number();
        const Spot flags = pair();
        shape_.arcTo(radii, degrees, flags.real() != 0, flags.imag() != 0, point());
    }

    std::string_view whole_;
    std::string_view rest_;
    Shape shape_;
    Spot origin_;
    std::optional<Spot> control_;
};

}  // namespace

Shape Shape::fromPathData(std::string_view data) {
    return PathReader(data).read();
}

Shape Shape::ellipse(Spot centre, Spot radii) {
    Shape shape;
    shape.moveTo(centre + radii.real());
    // Two halves are needed, since an arc that ends where it starts is reduced to a line by arcTo.
    shape.arcTo(radii, 0, false, true, centre - radii.real());
    shape.arcTo(radii, 0, false, true, centre + radii.real());
    shape.close();
    return shape;
}

Shape Shape::polygon(const std::vector<Spot>& corners, double rounding, bool closed) {
    Shape shape;
    const std::size_t count = corners.size();
    for (std::size_t i = 0; i < count; ++i) {
        const auto towards = [&](Spot other) {
            // A corner takes at most half of each edge, so neighbouring roundings meet but do not
            // overlap: on an edge of 10, a rounding of 8 becomes 5.
            return corners[i] + unit(other - corners[i]) * std::min(rounding, std::abs(other - corners[i]) / 2);
        };
        shape.lineTo(towards(corners[(i + count - 1) % count]));
        if (rounding > 0) shape.bendTo(corners[i], towards(corners[(i + 1) % count]));
    }
    if (closed) shape.close();
    return shape;
}

Shape Shape::roundedBox(Spot corner, Spot size, double radius) {
    radius = std::min({radius, size.real() / 2, size.imag() / 2});
    Shape shape;
    Spot heading = 1;
    // Goes round the corners from the top right, turning the heading after each. A 10x6 box at the
    // origin with radius 2 starts at 8,0 and bends to 10,2. The first lineTo acts as a move, and
    // close draws the remaining top edge.
    for (const Spot share : {Spot{1, 0}, Spot{1, 1}, Spot{0, 1}, Spot{0, 0}}) {
        const Spot tip = corner + stretched(size, share);
        shape.lineTo(tip - heading * radius);
        heading *= Spot{0, 1};
        shape.arcTo({radius, radius}, 0, false, true, tip + heading * radius);
    }
    shape.close();
    return shape;
}

Shape Shape::blob(const std::vector<Spot>& points) {
    const auto at = [&](std::size_t i) { return points[i % points.size()]; };
    const auto heading = [&](std::size_t i) {
        // Giving a point twice makes it a sharp corner: its heading is zero, so the handles
        // collapse onto it.
        const bool isCorner = at(i) == at(i - 1) || at(i) == at(i + 1);
        return isCorner ? Spot{} : unit(unit(at(i + 1) - at(i)) + unit(at(i) - at(i - 1)));
    };
    constexpr double kHandle = 0.37;  // of the distance: four points on a circle come out round
    Shape shape;
    shape.moveTo(points.front());
    // Starts one round later so that i - 1 cannot fall below zero; at wraps the index back.
    for (std::size_t i = points.size(); i < 2 * points.size(); ++i) {
        const double reach = std::abs(at(i + 1) - at(i)) * kHandle;
        shape.curveTo(at(i) + heading(i) * reach, at(i + 1) - heading(i + 1) * reach, at(i + 1));
    }
    shape.close();
    return shape;
}

Shape Shape::limb(const std::vector<Spot>& points, const std::vector<double>& radii) {
    const int last = static_cast<int>(points.size()) - 1;
    const auto heading = [&](int i) { return unit(points[std::min(i + 1, last)] - points[std::max(i - 1, 0)]); };
    Shape shape;
    // Goes along one side to the last point, round the cap, then back along the other side and
    // round the first. For 0,0 and 10,0 with radii of 2, that is 0,-2 to 10,-2, the cap to 10,2,
    // back to 0,2 and the cap to the start.
    for (const int way : {1, -1}) {
        const auto edge = [&](int i, int side) { return points[i] + heading(i) * Spot(0, -side * radii[i]); };
        const auto along = [&](int i) {
            // The direction is taken from the edge, not the centre line, because the edge slants
            // where the radius changes.
            return unit(edge(std::clamp(i + way, 0, last), way) - edge(std::clamp(i - way, 0, last), way));
        };
        const int end = way > 0 ? last : 0;
        shape.lineTo(edge(last - end, way));
        for (int i = last - end; i != end; i += way) {
            const Spot to = edge(i + way, way);
            const double reach = std::abs(to - shape.pen()) / 3;
            shape.curveTo(shape.pen() + along(i) * reach, to - along(i + way) * reach, to);
        }
        shape.arcTo({radii[end], radii[end]}, 0, false, true, edge(end, -way));
    }
    shape.close();
    return shape;
}

void Shape::moveTo(Spot point) {
    contours_.push_back({{point}});
}

void Shape::lineTo(Spot point) {
    // A line is a curve whose control points lie on its ends. On an empty shape it only sets the
    // start, which lets the builders begin with lineTo.
    contours_.empty() ? moveTo(point) : curveTo(pen(), point, point);
}

void Shape::curveTo(Spot first, Spot second, Spot end) {
    // A closed contour is never extended: drawing on after close starts a new one at the point
    // where the old one closed.
    if (contours_.empty() || contours_.back().closed) moveTo(pen());
    contours_.back().points.insert(contours_.back().points.end(), {first, second, end});
}

void Shape::bendTo(Spot control, Spot end) {
    // Gives exactly the same curve in cubic form: from 0 over 3 to 6, the control points are 2 and
    // 4.
    curveTo((pen() + 2.0 * control) / 3.0, (end + 2.0 * control) / 3.0, end);
}

void Shape::arcTo(Spot radii, double degrees, bool large, bool clockwise, Spot end) {
    if (radii.real() <= 0 || radii.imag() <= 0 || end == pen()) return lineTo(end);
    // Worked out where the ellipse is the unit circle and the chord's middle is the origin.
    const Spot tilt = std::polar(1.0, degrees * pi / 180);
    const Spot middle = (pen() + end) / 2.0;
    // Half the chord in circle units; the arc then runs from -half to half.
    Spot half = stretched((end - middle) / tilt, {1 / radii.real(), 1 / radii.imag()});
    // Radii too small to span the chord are enlarged until it is a diameter: a chord of 10 with
    // radii of 4 gives an excess of 1.25 and radii of 5.
    if (const double excess = std::abs(half); excess > 1) {
        radii *= excess;
        half /= excess;
    }
    // Two circles pass through both ends, with centres on either side of the chord, and the flags
    // choose one. The maximum guards the root against a rounding error just below zero.
    const Spot centre =
        unit(half) * Spot(0, large == clockwise ? -1 : 1) * std::sqrt(std::max(0.0, 1 - std::norm(half)));
    double sweep = std::arg((half - centre) / (-half - centre));
    // arg gives the shorter way round. If that runs against the wanted direction, a full turn is
    // added: -90 degrees becomes 270 when clockwise.
    if (clockwise != (sweep > 0)) sweep += clockwise ? 2 * pi : -2 * pi;

    const auto placed = [&](Spot point) { return middle + stretched(centre + point, radii) * tilt; };
    // Each piece covers about a quarter turn at most. The small allowance keeps rounding errors
    // from splitting an exact half turn into three.
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / (pi / 2) - 0.01)));
    // The usual handle length for a circular arc, about 0.552 for a quarter; it carries the sign
    // of the sweep, so the tangents point the right way.
    const double handle = 4.0 / 3 * std::tan(sweep / pieces / 4);
    Spot from = -half - centre;
    for (int i = 0; i < pieces; ++i) {
        const Spot to = from * std::polar(1.0, sweep / pieces);
        curveTo(placed(from * Spot(1, handle)), placed(to * Spot(1, -handle)), placed(to));
        from = to;
    }
}

void Shape::close() {
    if (contours_.empty()) return;
    // Written out as a curve so that flattening includes the closing edge; it also brings the pen
    // back to the start.
    lineTo(contours_.back().points.front());
    contours_.back().closed = true;
}

Spot Shape::pen() const {
    return contours_.empty() ? Spot{} : contours_.back().points.back();
}

void Shape::unite(Shape other) {
    const bool isReversed = other.signedArea() < 0;
    for (Contour& contour : other.contours_) {
        // Contours wound alike add up under the nonzero fill rule instead of cancelling out. They
        // are reversed together, so holes stay holes, and a reversed list still reads as a start
        // followed by triples.
        if (isReversed) std::ranges::reverse(contour.points);
        contours_.push_back(std::move(contour));
    }
}

void Shape::transform(const cairo_matrix_t& m) {
    for (Contour& contour : contours_) {
        for (Spot& point : contour.points) {
            // Moving the control points is enough, since an affine map of a cubic curve is the
            // curve of the mapped points.
            point = point.real() * Spot{m.xx, m.yx} + point.imag() * Spot{m.xy, m.yy} + Spot{m.x0, m.y0};
        }
    }
}

std::string Shape::pathData(Spot shift) const {
    std::string data;
    for (const Contour& contour : contours_) {
        for (std::size_t i = 0; i < contour.points.size(); ++i) {
            // C is written once for each contour, as SVG repeats it for the triples that follow.
            data += i == 0 ? 'M' : i == 1 ? 'C' : ' ';
            data += shortNumber((contour.points[i] + shift).real());
            data += ' ';
            data += shortNumber((contour.points[i] + shift).imag());
        }
        if (contour.closed) data += 'Z';
    }
    return data;
}

std::vector<std::vector<Spot>> Shape::flattened() const {
    std::vector<std::vector<Spot>> chains;
    for (const auto& [p, closed] : contours_) {
        std::vector<Spot>& chain = chains.emplace_back(1, p.front());
        for (std::size_t i = 0; i + 3 < p.size(); i += 3) {
            // Begins at 1 because the curve's start is already in the chain, as the end of the one
            // before.
            for (int step = 1; step <= kStepsPerCurve; ++step) {
                const double u = static_cast<double>(step) / kStepsPerCurve;
                const double v = 1 - u;
                chain.push_back(v * v * (v * p[i] + 3 * u * p[i + 1]) + u * u * (3 * v * p[i + 2] + u * p[i + 3]));
            }
        }
    }
    return chains;
}

double Shape::signedArea() const {
    // The imaginary part of conj(a) * b is the cross product, twice the area of a triangle with
    // the origin. The sum is positive for clockwise contours on screen, and open ones count as if
    // closed.
    double twice = 0;
    for (const auto& chain : flattened()) {
        for (std::size_t i = 0; i < chain.size(); ++i)
            twice += (std::conj(chain[i]) * chain[(i + 1) % chain.size()]).imag();
    }
    return twice / 2;
}

double Shape::thickness() const {
    double perimeter = 0;
    for (const auto& chain : flattened()) {
        for (std::size_t i = 1; i < chain.size(); ++i) perimeter += std::abs(chain[i] - chain[i - 1]);
    }
    // A disc gives 4 * pi * r * r / (2 * pi * r) = 2r, and a square of side 10 gives 400 / 40 =
    // 10. A shape without length gives 0.
    return perimeter > 0 ? 4 * std::abs(signedArea()) / perimeter : 0;
}

}  // namespace drunvald::bake
