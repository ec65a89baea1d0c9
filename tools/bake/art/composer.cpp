/*
 * Writes one frame as SVG text by walking the source's elements. Every element passes through
 * draw, which applies its variables, placement and effects, and then through drawContent, which
 * picks the way to draw its kind. Context goes down the tree by copy, while the output gathers in
 * two strings shared by the whole walk: the body and the definitions it refers to. Parts are
 * looked up in the catalogue and drawn in place, so the result needs no other file.
 */
#include "bake/art/composer.h"

#include <algorithm>

#include <fmt/format.h>

#include "bake/text.h"

namespace drunvald::bake {
namespace {

// The line width as a share of the view's shorter side: a view of 100 by 200 gets lines of 1.6.
constexpr double kDefaultLineShare = 0.016;
// A part that uses itself would recurse without end, and this limit turns that into an error.
constexpr int kDeepestNesting = 100;
constexpr double kLeastVisible = 1e-3;

constexpr std::string_view kPlainTags[] = {"text", "tspan",          "textPath",       "line",
                                           "stop", "linearGradient", "radialGradient", "pattern",
                                           "mask", "clipPath",       "filter"};

/// Attributes that place or style the use of a part, and so are no variables of it.
constexpr std::string_view kUseAttributes[] = {"href", "at",   "rot",   "scale", "pivot", "joint",
                                               "o",    "line", "shade", "rim",   "blur"};

bool isAmong(std::string_view word, const auto& words) {
    return std::ranges::find(words, word) != std::end(words);
}

// An exact comparison is enough, since a matrix that is off by a rounding error only costs an
// extra group.
bool isIdentity(const cairo_matrix_t& m) {
    return m.xx == 1 && m.yx == 0 && m.xy == 0 && m.yy == 1 && m.x0 == 0 && m.y0 == 0;
}

// "o" comes before "opacity", and a joint multiplies in its own variable: o at 0.5 and the joint's
// .o at 0.5 give 0.25.
double opacityOf(const Element& element, const Scope& scope) {
    const std::string* joint = element.find("joint");
    return element.number("o", element.number("opacity", 1)) * (joint ? scope.number(*joint + ".o", 1) : 1);
}

// Enough for text between tags. Quotes are left alone, so the result does not suit an attribute
// value.
std::string escaped(std::string_view text) {
    std::string result;
    for (const char letter : text) result += letter == '&' ? "&amp;" : letter == '<' ? "&lt;" : std::string(1, letter);
    return result;
}

}  // namespace

std::string Composer::compose(const Catalogue& catalogue, pugi::xml_node picture, const Scope& scope,
                              const std::vector<double>& view) {
    Composer composer(catalogue);
    Context context{.scope = scope,
                    .line = scope.number("line", std::min(view[2], view[3]) * kDefaultLineShare),
                    .shade = scope.number("shade", 1),
                    .rim = scope.number("rim", 0)};
    // Set only when the scope differs from the palette. The dereference relies on a scope that was
    // started from a palette containing ink.
    if (*scope.find("ink") != catalogue.palette().at("ink")) context.ink = scope.tone("ink");
    // SVG paints later elements over earlier ones, so the rim pass goes first to lie beneath the
    // picture. The rim is then cleared for the normal pass.
    if (context.rim > 0) composer.drawChildren(picture, context);
    context.rim = 0;
    composer.drawChildren(picture, context);
    // Put together last, because drawing the body is what adds the definitions.
    return fmt::format(
        "<svg xmlns='http://www.w3.org/2000/svg' viewBox='{}' preserveAspectRatio='none' stroke-linejoin='round' "
        "stroke-linecap='round'><defs>{}</defs>{}</svg>",
        fmt::join(view, " "), composer.definitions_, composer.body_);
}

void Composer::drawChildren(pugi::xml_node parent, const Context& context) {
    for (const pugi::xml_node child : parent.children()) {
        if (child.type() == pugi::node_pcdata) {
            body_ += escaped(context.scope.substitute(child.value()));
        } else if (const std::string_view tag = child.name(); tag != "variant" && tag != "take") {
            draw(child, context);
        }
    }
}

// Settings run from left to right before the condition is tested, so each can use the ones before
// it and "if" can use them all. Without a condition the node is drawn.
bool Composer::admit(pugi::xml_node node, Scope& scope) {
    for (const std::string& setting : split(node.attribute("let").value(), ';')) {
        const auto equals = setting.find('=');
        if (equals == setting.npos) throw BakeError(fmt::format("\"{}\" sets nothing", setting));
        scope.set(std::string(trimmed(setting.substr(0, equals))), scope.evaluate(trimmed(setting.substr(equals + 1))));
    }
    const pugi::xml_attribute condition = node.attribute("if");
    return !condition || scope.calculate(scope.substitute(condition.value())) != 0;
}

// The context is a copy, so what a node sets reaches its children but not its siblings.
void Composer::draw(pugi::xml_node node, Context context) {
    if (++context.depth > kDeepestNesting) throw BakeError(fmt::format("<{}> uses itself", node.name()));
    if (!admit(node, context.scope)) return;
    // Built after admit, so that the attributes see the variables set by "let".
    const Element element(node, context.scope);
    context.line = element.number("line", context.line);
    context.shade = element.number("shade", context.shade);
    if (const std::string* ink = element.find("ink")) context.ink = context.scope.tone(*ink);

    const cairo_matrix_t m = element.placement(context.scope);
    // The determinant is the change in area, hence the squared limit. A scale of 0.0005 both ways
    // gives 0.00000025, below 0.000001, and is skipped.
    if (std::abs(m.xx * m.yy - m.xy * m.yx) < kLeastVisible * kLeastVisible) return;
    const double opacity = opacityOf(element, context.scope);
    if (opacity < kLeastVisible) return;
    const bool isGrouped = openGroup(element, m, opacity, context);
    // The silhouette is drawn first and so lies underneath. Inside a rim pass that is already
    // running, no second one is started.
    if (const double rim = element.number("rim", 0); rim > 0 && context.rim == 0) {
        Context silhouette = context;
        silhouette.rim = rim;
        drawContent(element, silhouette);
    }
    drawContent(element, context);
    if (isGrouped) body_ += "</g></g>";
}

// True means that two groups are open, one for the matrix and one for the effects, and the caller
// must close both. It also moves the context's toView along with the matrix.
bool Composer::openGroup(const Element& element, const cairo_matrix_t& matrix, double opacity, Context& context) {
    std::string effects;
    if (opacity < 1) {
        effects += fmt::format(" opacity='{}'", shortNumber(opacity));
    }
    if (const double blur = element.number("blur", 0); blur > 0) {
        const std::string rest = fmt::format(
            "x='-1' y='-1' width='3' height='3' color-interpolation-filters='sRGB'><feGaussianBlur stdDeviation='{}'/>",
            blur);
        effects += fmt::format(" filter='{}'", define("filter", rest));
    }
    if (effects.empty() && isIdentity(matrix)) return false;
    openTransform(matrix, context);
    body_ += fmt::format("<g{}>", effects);
    return true;
}

void Composer::openTransform(const cairo_matrix_t& m, Context& context) {
    // Cairo applies the first matrix first, so a point goes through m and then through the outer
    // transform.
    cairo_matrix_multiply(&context.toView, &m, &context.toView);
    body_ += fmt::format("<g transform='matrix({:.5f} {:.5f} {:.5f} {:.5f} {:.3f} {:.3f})'>", m.xx, m.yx, m.xy, m.yy,
                         m.x0, m.y0);
}

void Composer::drawContent(const Element& element, const Context& context) {
    const std::string_view tag = element.tag();
    if (const std::optional<Shape> shape = element.shape()) return drawShape(element, *shape, context);
    if (tag == "union") return drawShape(element, unionOf(element.node(), context.scope), context);
    if (tag == "repeat") return drawRepeat(element, context);
    if (tag == "mirror") return drawMirror(element, context);
    if (tag == "scatter") return drawScatter(element, context);
    if (tag == "slot") return drawSlot(context);
    if (tag == "g" || tag == "clip") {
        if (tag == "g") {
            body_ += fmt::format("<g{}>", style(element, context, false));
        } else {
            // Clips to the path in "d", or to the element's box without one. The single closing
            // tag below serves this branch and the plain group alike.
            openClip((element.find("d") ? Shape::fromPathData(element.text("d")) : element.box()).pathData(),
                     "evenodd");
        }
        drawChildren(element.node(), context);
        body_ += "</g>";
        return;
    }
    // A tag that is not built in names a part itself, so an arm element and a use with href "#arm"
    // draw the same part.
    std::string id = tag == "use" ? element.text("href") : std::string(tag);
    if (id.starts_with('#')) id.erase(0, 1);
    if (id == "none") return;
    // The capital third letter tells filter steps such as feBlend from a part called feather.
    const bool isFilterStep = tag.starts_with("fe") && tag.size() > 2 && std::isupper(tag[2]);
    if (isAmong(tag, kPlainTags) || isFilterStep) return drawPlain(element, context);
    const pugi::xml_node part = catalogue_.find(id);
    if (!part) throw BakeError(fmt::format("there is no part \"{}\"", id));
    drawPart(element, part, context);
}

void Composer::drawPart(const Element& use, pugi::xml_node part, const Context& context) {
    Context inside = context;
    inside.use = use.node();
    // Points to the caller's context, which outlives this call, so no copy has to be kept.
    inside.atUse = &context;
    // The skipped attributes belong to the placing and styling of the use. The others become
    // variables of the part.
    for (const auto& [name, value] : use.attributes()) {
        if (!isAmong(name, kUseAttributes)) inside.scope.set(std::string(name), value);
    }
    if (std::string_view(part.name()) != "part") return draw(part, inside);
    for (const pugi::xml_attribute fallback : part.attributes()) {
        // Defaults fill in what the use leaves out, and may refer to the values it gave.
        if (!use.find(fallback.name())) inside.scope.set(fallback.name(), inside.scope.evaluate(fallback.value()));
    }
    drawChildren(part, inside);
}

void Composer::drawSlot(const Context& context) {
    if (!context.atUse) return;
    Context inside = context;
    // Steps out by one use, so a slot within the inserted children refers to the surrounding part
    // and not to itself again. The scope stays the part's, so those children see its variables.
    inside.use = context.atUse->use;
    inside.atUse = context.atUse->atUse;
    drawChildren(context.use, inside);
}

void Composer::drawPlain(const Element& element, const Context& context) {
    if (context.rim > 0) return;
    std::string attributes = style(element, context, true);
    // The stroke is painted under the fill, which hides its inner half. The doubled width
    // therefore leaves one full line outside the letters: a line of 1.5 gives a stroke of 3 with
    // 1.5 showing.
    if (const std::string* colour = element.find("paint")) {
        const Tone tone = context.scope.tone(*colour);
        attributes +=
            fmt::format(" fill='{}' stroke='{}' stroke-width='{}' paint-order='stroke'",
                        gradient("linearGradient", "x2='0' y2='1'", {tone.stepped(2), tone, tone.stepped(-1)}),
                        context.ink.value_or(context.scope.tone("ink")).hex(), 2 * context.line);
    }
    body_ += fmt::format("<{}{}>", element.tag(), attributes);
    drawChildren(element.node(), context);
    body_ += fmt::format("</{}>", element.tag());
}

}  // namespace drunvald::bake
