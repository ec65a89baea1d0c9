#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "bake/art/scope.h"
#include "bake/art/shape.h"

namespace drunvald::bake {

/// An element of a source with its attributes worked out for one use.
class Element {
public:
    using Attribute = std::pair<std::string_view, std::string>;

    Element(pugi::xml_node node, const Scope& scope);

    pugi::xml_node node() const { return node_; }
    std::string_view tag() const { return node_.name(); }
    const std::vector<Attribute>& attributes() const { return attributes_; }

    const std::string* find(std::string_view name) const;
    const std::string& text(std::string_view name) const;
    double number(std::string_view name, double fallback) const;
    /// Two numbers, or one that stands for both.
    Spot pair(std::string_view name, Spot fallback = {}) const;

    /// Where `transform`, `at`, `rot`, `scale` and the pose of its `joint` put the element.
    cairo_matrix_t placement(const Scope& scope) const;
    /// Nothing if the element is not one of the shapes.
    std::optional<Shape> shape() const;
    Shape box() const;

private:
    Spot centre() const;
    Spot radii() const;
    std::vector<double> points(std::size_t stride) const;
    Shape star() const;

    pugi::xml_node node_;
    std::vector<Attribute> attributes_;
};

}  // namespace drunvald::bake
