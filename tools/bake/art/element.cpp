/*
 * Works out an element's attributes once, on construction, and then answers questions about them:
 * as text, as numbers, as a matrix or as a Shape. Missing attributes fall back to defaults, except
 * those read through text(), which throws. Points are kept in the element's own coordinates, and
 * placement() gives the matrix that takes them to its parent's, so a caller has to combine the
 * two.
 */
#include "bake/art/element.h"

#include <numbers>

#include <fmt/format.h>

#include "bake/art/expression.h"
#include "bake/text.h"

namespace drunvald::bake {
namespace {

using std::numbers::pi;

// The calls act on a point from last to first: move the pivot to the origin, scale, turn, move
// back. With pivot (10, 0), 90 degrees and scale 2, the point (15, 0) goes to (10, 10).
void turnAndScale(cairo_matrix_t& matrix, Spot pivot, double degrees, Spot scale) {
    cairo_matrix_translate(&matrix, pivot.real(), pivot.imag());
    cairo_matrix_rotate(&matrix, degrees * kDegree);
    cairo_matrix_scale(&matrix, scale.real(), scale.imag());
    cairo_matrix_translate(&matrix, -pivot.real(), -pivot.imag());
}

void applySvgTransform(cairo_matrix_t& matrix, std::string_view list) {
    for (const std::string& step : split(list, ')')) {
        const auto open = step.find('(');
        const std::string_view kind = trimmed(std::string_view(step).substr(0, open));
        std::vector<double> n = numbersIn(step.substr(open + 1), 1);
        // Must be read before the padding below, which would make the last number 0. So scale(2)
        // scales both ways, while translate(5) shifts by (5, 0) and rotate(30) turns about the
        // origin.
        const Spot scale{n.front(), n.back()};
        n.resize(6);
        cairo_matrix_t m{1, 0, 0, 1, 0, 0};
        if (kind == "translate") {
            cairo_matrix_translate(&m, n[0], n[1]);
        } else if (kind == "scale") {
            turnAndScale(m, {}, 0, scale);
        } else if (kind == "rotate") {
            turnAndScale(m, {n[1], n[2]}, n[0], {1, 1});
        } else if (kind == "skewX" || kind == "skewY") {
            (kind == "skewX" ? m.xy : m.yx) = std::tan(n[0] * kDegree);
        } else if (kind == "matrix") {
            // SVG and cairo list the six numbers in the same order.
            m = {n[0], n[1], n[2], n[3], n[4], n[5]};
        } else {
            throw BakeError(fmt::format("bad transform \"{}\"", list));
        }
        // Puts the new step before the earlier ones, as SVG does: "translate(10) scale(2)" takes x
        // = 3 to 16.
        cairo_matrix_multiply(&matrix, &m, &matrix);
    }
}

// A stride of 3 passes over the width behind each point. The count must be a multiple of the
// stride, which points() checks.
std::vector<Spot> spotsOf(const std::vector<double>& numbers, std::size_t stride) {
    std::vector<Spot> spots;
    for (std::size_t i = 0; i < numbers.size(); i += stride) spots.emplace_back(numbers[i], numbers[i + 1]);
    return spots;
}

}  // namespace

Element::Element(pugi::xml_node node, const Scope& scope) : node_(node) {
    for (const pugi::xml_attribute attribute : node.attributes()) {
        const std::string_view name = attribute.name();
        // `let` and `if` steer the drawing, and an `id` passed on would be repeated in the output
        // with every use. Names are views into the document, which must outlive the element.
        if (name != "let" && name != "if" && name != "id")
            attributes_.emplace_back(name, scope.evaluate(attribute.value()));
    }
}

// Null means absent; an attribute with an empty value is still found. The pointer is good for as
// long as the element is.
const std::string* Element::find(std::string_view name) const {
    for (const auto& [key, value] : attributes_) {
        if (key == name) return &value;
    }
    return nullptr;
}

const std::string& Element::text(std::string_view name) const {
    if (const std::string* value = find(name)) return *value;
    throw BakeError(fmt::format("<{}> needs {}", tag(), name));
}

double Element::number(std::string_view name, double fallback) const {
    return pair(name, fallback).real();
}

Spot Element::pair(std::string_view name, Spot fallback) const {
    const std::string* value = find(name);
    if (!value) return fallback;
    const std::vector<double> numbers = numbersIn(*value, 1);
    // One number serves as both, so at="5" shifts by 5 both ways, and of three numbers the middle
    // one is ignored.
    return {numbers.front(), numbers.back()};
}

cairo_matrix_t Element::placement(const Scope& scope) const {
    cairo_matrix_t matrix{1, 0, 0, 1, 0, 0};
    if (const std::string* list = find("transform")) applySvgTransform(matrix, *list);
    Spot shift = pair("at");
    Spot scale = pair("scale", {1, 1});
    double degrees = number("rot", 0);
    if (const std::string* joint = find("joint")) {
        // A joint named arm reads arm.x, arm.y, arm.s, arm.sx and arm.sy, and arm itself for the
        // angle. Channels that are not set leave the element's own placement alone.
        const auto pose = [&](const char* channel, double atRest) { return scope.number(*joint + channel, atRest); };
        shift += Spot{pose(".x", 0), pose(".y", 0)};
        // With scale="2", arm.s at 1.5 and arm.sx at 0.5, the result is 1.5 across and 3 down.
        scale = pose(".s", 1) * Spot{scale.real() * pose(".sx", 1), scale.imag() * pose(".sy", 1)};
        degrees += pose("", 0);
    }
    // Points are turned and scaled about the pivot first, then shifted, and `transform` comes
    // last.
    cairo_matrix_translate(&matrix, shift.real(), shift.imag());
    turnAndScale(matrix, pair("pivot"), degrees, scale);
    return matrix;
}

std::optional<Shape> Element::shape() const {
    const std::string_view kind = tag();
    if (kind == "path") return Shape::fromPathData(text("d"));
    if (kind == "circle" || kind == "ellipse" || kind == "glow") return Shape::ellipse(centre(), radii());
    if (kind == "rect") return box();
    if (kind == "polygon" || kind == "polyline") {
        return Shape::polygon(spotsOf(points(2), 2), kind == "polygon" ? number("round", 0) : 0, kind == "polygon");
    }
    if (kind == "blob") return Shape::blob(spotsOf(points(2), 2));
    if (kind == "star") return star();
    // A union ends here too, so it cannot be a member of another union.
    if (kind != "limb") return std::nullopt;
    const std::vector<double> numbers = points(3);
    std::vector<double> widths;
    // Every third number is a width: "0 0 8 20 5 6" has the points (0, 0) and (20, 5) with widths
    // 8 and 6.
    for (std::size_t i = 2; i < numbers.size(); i += 3) widths.push_back(numbers[i]);
    return Shape::limb(spotsOf(numbers, 3), widths);
}

Shape Element::box() const {
    const std::vector<double> n =
        find("box") ? numbersIn(text("box"), 4)
                    : std::vector{number("x", 0), number("y", 0), number("width", 0), number("height", 0)};
    return Shape::roundedBox({n[0], n[1]}, {n[2], n[3]}, number("rx", 0));
}

Spot Element::centre() const {
    return pair("c", {number("cx", 0), number("cy", 0)});
}

Spot Element::radii() const {
    return pair("r", {number("rx", 0), number("ry", 0)});
}

std::vector<double> Element::points(std::size_t stride) const {
    const std::string& list = text(find("points") ? "points" : "p");
    std::vector<double> numbers = numbersIn(list, 2 * stride);
    if (numbers.size() % stride != 0)
        throw BakeError(fmt::format("<{}> needs {} numbers a point: \"{}\"", tag(), stride, list));
    return numbers;
}

Shape Element::star() const {
    const int tips = static_cast<int>(number("n", 5));
    std::vector<Spot> corners;
    for (int i = 0; i < 2 * tips; ++i) {
        // Tips and notches take turns, the first radius being the tips'. A single `r` makes both
        // equal, which gives a polygon with 2n corners.
        const double radius = i % 2 == 0 ? radii().real() : radii().imag();
        // Subtracting a quarter turn puts the first tip straight above the centre, as y runs
        // downwards.
        corners.push_back(centre() + radius * std::polar(1.0, pi * i / tips - pi / 2));
    }
    return Shape::polygon(corners, number("round", 0));
}

}  // namespace drunvald::bake
