#pragma once

#include <map>
#include <string>

#include "bake/art/catalogue.h"
#include "bake/art/element.h"

namespace drunvald::bake {

/// Turns the shorthand of one picture or frame into a plain SVG document; assets/README.md describes the shorthand.
class Composer {
public:
    /// `scope` holds the picture's own attributes; `view` is its x, y, width and height.
    static std::string compose(const Catalogue& catalogue, pugi::xml_node picture, const Scope& scope,
                               const std::vector<double>& view);

private:
    /// What an element inherits from those around it.
    struct Context {
        Scope scope;
        cairo_matrix_t toView{1, 0, 0, 1, 0, 0};
        double line = 0;
        double shade = 1;
        std::optional<Tone> ink;
        /// Above 0 while only the silhouette is drawn, this much fatter.
        double rim = 0;
        int depth = 0;
        /// The use of the part that is being drawn, whose children fill its slot.
        pugi::xml_node use;
        const Context* atUse = nullptr;
    };

    explicit Composer(const Catalogue& catalogue) : catalogue_(catalogue) {}

    void drawChildren(pugi::xml_node parent, const Context& context);
    void draw(pugi::xml_node node, Context context);
    void drawContent(const Element& element, const Context& context);
    void drawPart(const Element& use, pugi::xml_node part, const Context& context);
    void drawSlot(const Context& context);
    void drawPlain(const Element& element, const Context& context);
    bool openGroup(const Element& element, const cairo_matrix_t& matrix, double opacity, Context& context);
    void openTransform(const cairo_matrix_t& matrix, Context& context);
    /// Applies an element's `let`; false if its `if` drops it.
    static bool admit(pugi::xml_node node, Scope& scope);

    // composer_paint.cpp
    void drawShape(const Element& element, const Shape& shape, const Context& context);
    void paint(const Element& element, const Shape& shape, const Context& context);
    void shadeInside(const Shape& shape, const Tone& tone, const char* rule, const Context& context);
    Shape unionOf(pugi::xml_node parent, const Scope& scope) const;
    std::string style(const Element& element, const Context& context, bool withGeometry);
    std::string brush(const std::string& text, const Context& context);
    std::string gradient(std::string_view tag, std::string_view geometry, const std::vector<Tone>& stops);
    std::string reference(const std::string& url, const Context& context);
    /// Adds a definition, once however often it is asked for, and gives its `url(#…)`.
    std::string define(std::string_view tag, const std::string& rest);
    void openClip(const std::string& pathData, const char* rule);

    // composer_layout.cpp
    void drawRepeat(const Element& element, const Context& context);
    void drawMirror(const Element& element, const Context& context);
    void drawScatter(const Element& element, const Context& context);

    const Catalogue& catalogue_;
    std::string body_;
    std::string definitions_;
    std::map<std::string, std::string> urls_;
};

}  // namespace drunvald::bake
