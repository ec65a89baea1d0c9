/*
 * Writes shapes as SVG paths, either plainly with their attributes translated or, given `paint`,
 * in layers of outline, shadow, light and details. Drawing is appended to body_, while gradients,
 * clips and referenced elements go through define() into definitions_ and are used by their url.
 * The order of appending is the order of stacking, so the outline has to come before the fill and
 * the details after the shading. A group opened by openClip stays open until its caller appends
 * the closing tag.
 */
#include <algorithm>

#include <fmt/format.h>

#include "bake/art/composer.h"
#include "bake/text.h"

namespace drunvald::bake {
namespace {

/// The way in which the light travels across the picture.
constexpr Spot kLight{0.6, 0.8};
/// The widths of the shaded and the lit edge, as shares of a shape's thickness.
constexpr double kShadeShare = 0.2;
constexpr double kHighlightShare = 0.085;
// This and the share of ink below count only where neither a rim nor an inherited ink settles the
// outline.
constexpr double kOutlineSteps = -3.5;
constexpr double kOutlineInkShare = 0.6;

/// Attributes that the composer has dealt with itself.
constexpr std::string_view kShorthand[] = {"at",      "rot",  "scale", "pivot", "joint", "transform", "o",
                                           "opacity", "blur", "line",  "shade", "ink",   "rim",       "paint"};
// Left out when a shape is written as path data, which already contains them; a second `d` on the
// path would be malformed. Referenced definitions keep them.
constexpr std::string_view kGeometry[] = {"d", "p", "points", "c",  "r",  "n",  "box",   "round",
                                          "x", "y", "cx",     "cy", "rx", "ry", "width", "height"};

// The root of the area's growth, a middle value where the axes differ: scales of 2 and 8 give 4.
// Mirroring makes the determinant negative, hence the abs.
double scaleOf(const cairo_matrix_t& m) {
    return std::sqrt(std::abs(m.xx * m.yy - m.xy * m.yx));
}

/// The light's direction in an element's own coordinates, so that turning or mirroring a part does not move the sun.
Spot lightWithin(cairo_matrix_t toView) {
    double x = kLight.real();
    double y = kLight.imag();
    // Works on the parameter's own copy. Transforming a distance ignores the shift, and the
    // division afterwards removes the scale. Under a mirrored matrix the light (0.6, 0.8) becomes
    // (-0.6, 0.8).
    cairo_matrix_invert(&toView);
    cairo_matrix_transform_distance(&toView, &x, &y);
    return Spot{x, y} / std::hypot(x, y);
}

// SVG fills a shape black if no fill is given, so style() writes fill='none' for these.
bool strokesWithoutFill(pugi::xml_node node) {
    return node.attribute("stroke") && !node.attribute("fill") && !node.attribute("paint");
}

}  // namespace

void Composer::drawShape(const Element& element, const Shape& shape, const Context& context) {
    if (element.find("paint")) return paint(element, shape, context);
    // Shapes without `paint` add nothing to a silhouette, and neither do their children.
    if (context.rim > 0) return;
    if (element.tag() == "glow") {
        std::vector<Tone> stops;
        // The stops lie at 0, 0.25, 0.5, 0.75 and 1, so the glow fades to nothing at its edge. A
        // fill with alpha 0.5 starts at 0.5 and passes 0.25 halfway.
        for (const double strength : {1.0, 0.85, 0.5, 0.17, 0.0}) {
            stops.emplace_back(context.scope.tone(element.text("fill"))).alpha *= strength;
        }
        body_ += fmt::format("<path d='{}' fill='{}'/>", shape.pathData(), gradient("radialGradient", "", stops));
        return;
    }
    body_ += fmt::format("<path d='{}'{}/>", shape.pathData(), style(element, context, false));
    // A union's children are already merged into its shape; drawing them again would put them on
    // top. Other children are details, cut off at the shape's edge.
    if (element.tag() == "union" || !element.node().first_child()) return;
    openClip(shape.pathData(), "evenodd");
    drawChildren(element.node(), context);
    body_ += "</g>";
}

void Composer::paint(const Element& element, const Shape& shape, const Context& context) {
    const Tone tone = context.scope.tone(element.text("paint"));
    const Tone ink = context.scope.tone("ink");
    const bool isUnion = element.tag() == "union";
    // Members of a union may overlap, and evenodd would turn the overlaps into holes.
    const char* rule = isUnion || element.tag() == "limb" ? "nonzero" : "evenodd";
    const std::string data = shape.pathData();

    // The outline lies under the fill, so only its outer half shows: small shapes keep their colour, and a union
    // has no lines inside.
    const Tone outline =
        context.rim > 0 ? ink : context.ink.value_or(tone.stepped(kOutlineSteps).mixed(ink, kOutlineInkShare));
    if (context.line > 0) {
        body_ += fmt::format("<path d='{}' fill='none' stroke='{}' stroke-width='{}'/>", data, outline.hex(),
                             shortNumber(2 * (context.line + context.rim) / scaleOf(context.toView)));
    }
    if (context.rim > 0) return;

    // Shading stacks several fills, which would show through each other in a translucent tone, so
    // such a tone is laid down once, unchanged.
    const bool isShaded = context.shade > 0 && tone.alpha == 1;
    const bool hasDetails = !isUnion && element.node().first_child();
    body_ += fmt::format("<path d='{}' fill='{}' fill-rule='{}' stroke='none'/>", data,
                         tone.stepped(isShaded ? -1 : 0).hex(), rule);
    if (!isShaded && !hasDetails) return;
    openClip(data, rule);
    if (isShaded) shadeInside(shape, tone, rule, context);
    if (hasDetails) drawChildren(element.node(), context);
    body_ += "</g>";
}

/// Over a shape filled with its shadow tone: the shape moved towards the light is lit, and of that, what the shape
/// moved away from the light leaves uncovered is the highlight.
void Composer::shadeInside(const Shape& shape, const Tone& tone, const char* rule, const Context& context) {
    // Needs the clip that paint() has opened, since the moved copies reach beyond the shape. For
    // thickness 50, shade 1 and light (0.6, 0.8), the lit copy moves by (-6, -8) and the one over
    // the highlight by (2.55, 3.4).
    const Spot light = lightWithin(context.toView);
    const Spot depth = light * shape.thickness() * context.shade;
    const std::string lit = shape.pathData(-depth * kShadeShare);
    // A line through the middle of the shape's bounding box, where coordinates run from 0 to 1.
    // Light (0.6, 0.8) gives a slope from (0.2, 0.1) to (0.8, 0.9).
    const std::string slope = fmt::format("x1='{:.1f}' y1='{:.1f}' x2='{:.1f}' y2='{:.1f}'", 0.5 - light.real() / 2,
                                          0.5 - light.imag() / 2, 0.5 + light.real() / 2, 0.5 + light.imag() / 2);
    body_ += fmt::format("<path d='{}' fill='{}' fill-rule='{}' stroke='none'/>", lit, tone.stepped(1.25).hex(), rule);
    // Keeps the middle tone out of the shaded edge. This inner group is closed here; the outer one
    // is left to paint().
    openClip(lit, rule);
    body_ += fmt::format("<path d='{}' fill='{}' fill-rule='{}' stroke='none'/></g>",
                         shape.pathData(depth * kHighlightShare),
                         gradient("linearGradient", slope, {tone.stepped(0.35), tone.stepped(-0.25)}), rule);
}

Shape Composer::unionOf(pugi::xml_node parent, const Scope& scope) const {
    Shape whole;
    for (const pugi::xml_node child : parent.children()) {
        // A fresh copy for each child, so that one member's `let` does not reach the next.
        Scope inside = scope;
        if (!admit(child, inside)) continue;
        const Element member(child, inside);
        std::optional<Shape> shape = member.shape();
        if (!shape) throw BakeError(fmt::format("a union holds only shapes, not <{}>", member.tag()));
        // The members end up in a single path, which leaves no element to carry a transform of its
        // own, so the placement goes into the points.
        shape->transform(member.placement(inside));
        whole.unite(std::move(*shape));
    }
    return whole;
}

std::string Composer::style(const Element& element, const Context& context, bool withGeometry) {
    std::string attributes = strokesWithoutFill(element.node()) ? " fill='none'" : "";
    for (const auto& [name, value] : element.attributes()) {
        if (std::ranges::count(kShorthand, name) || (!withGeometry && std::ranges::count(kGeometry, name))) continue;
        const bool isColour = name == "fill" || name == "stroke" || name.ends_with("-color");
        // References are resolved under any name, such as clip-path or mask, and before colours,
        // so that a fill may be a reference too.
        const std::string plain = value.starts_with("url(#") ? reference(value, context)
                                  : isColour                 ? brush(value, context)
                                                             : value;
        attributes += fmt::format(" {}=\"{}\"", name == "sw" ? "stroke-width" : name, plain);
    }
    return attributes;
}

std::string Composer::brush(const std::string& text, const Context& context) {
    const auto open = text.find('(');
    if (open == text.npos) return text == "none" ? text : context.scope.tone(text).hex();
    std::vector<Tone> stops;
    for (const std::string& stop : split(text.substr(open + 1, text.rfind(')') - open - 1), ',')) {
        stops.push_back(context.scope.tone(stop));
    }
    // An SVG linear gradient runs from left to right by default; these coordinates turn it
    // downwards, and across() needs none.
    if (text.starts_with("down(")) return gradient("linearGradient", "x2='0' y2='1'", stops);
    if (text.starts_with("across(")) return gradient("linearGradient", "", stops);
    if (text.starts_with("radial(")) return gradient("radialGradient", "", stops);
    throw BakeError(fmt::format("\"{}\" is no colour", text));
}

std::string Composer::gradient(std::string_view tag, std::string_view geometry, const std::vector<Tone>& stops) {
    std::string rest = fmt::format("{}>", geometry);
    for (std::size_t i = 0; i < stops.size(); ++i) {
        // Three stops lie at 0, 0.5 and 1. The max keeps a single stop from dividing by zero.
        const double offset = static_cast<double>(i) / std::max(1.0, static_cast<double>(stops.size()) - 1);
        rest += fmt::format("<stop offset='{}' stop-color='{}'/>", shortNumber(offset), stops[i].hex());
    }
    return define(tag, rest);
}

std::string Composer::reference(const std::string& url, const Context& context) {
    const auto start = url.find('#') + 1;
    const pugi::xml_node node = catalogue_.find(url.substr(start, url.find(')') - start));
    if (!node) throw BakeError(fmt::format("{} is not defined", url));
    Context inside = context;
    // In a silhouette the plain shapes would be skipped, leaving the definition without them.
    inside.rim = 0;
    // The children append to body_, so the drawing so far is set aside while body_ collects the
    // definition, and is put back below. style() runs before the swap, and any reference inside it
    // restores body_ first.
    std::string drawing = std::exchange(body_, style(Element(node, inside.scope), inside, true) + ">");
    drawChildren(node, inside);
    return define(node.name(), std::exchange(body_, std::move(drawing)));
}

std::string Composer::define(std::string_view tag, const std::string& rest) {
    // The whole text is the key, so one source element drawn with different scopes gives separate
    // definitions, and equal results share one.
    const auto [entry, isNew] = urls_.try_emplace(fmt::format("{} {}", tag, rest));
    if (isNew) {
        // The size already includes the new entry, so ids start at d1, and they stay unique
        // because nothing is removed from the map.
        entry->second = fmt::format("url(#d{})", urls_.size());
        definitions_ += fmt::format("<{0} id='d{1}' {2}</{0}>", tag, urls_.size(), rest);
    }
    return entry->second;
}

void Composer::openClip(const std::string& pathData, const char* rule) {
    const std::string url = define("clipPath", fmt::format("><path d='{}' clip-rule='{}'/>", pathData, rule));
    body_ += fmt::format("<g clip-path='{}'>", url);
}

}  // namespace drunvald::bake
