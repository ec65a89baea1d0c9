/*
 * Parses a text with pugixml and copies the result into a tree of plain `XmlElement` values, which
 * then answers lookups by name without the library.
 */
#include "engine/core/xml.h"

#include <algorithm>

#include <pugixml.hpp>

#include "engine/core/numbers.h"

namespace drunvald {
namespace {

// The root is level 1, so 100 levels pass and a 101st refuses the whole document. This bounds the
// recursion of `convert`.
constexpr int kMaxDepth = 100;

std::optional<XmlElement> convert(pugi::xml_node node, int depth) {
    if (depth > kMaxDepth) return std::nullopt;
    // pugixml gives only the first piece of text directly inside the element: "x" for
    // `<a>x<b/>y</a>`.
    XmlElement element{.label = node.name(), .text = node.text().get()};
    for (const pugi::xml_attribute attribute : node.attributes()) {
        // `emplace` leaves an existing entry alone, so the first of two attributes with the same
        // name counts.
        element.attributes.emplace(attribute.name(), attribute.value());
    }
    for (const pugi::xml_node childNode : node.children()) {
        if (childNode.type() != pugi::node_element) continue;
        auto child = convert(childNode, depth + 1);
        // One child that is too deep fails each of its ancestors in turn, so no caller gets a tree
        // with parts left out.
        if (!child) return std::nullopt;
        element.children.push_back(std::move(*child));
    }
    return element;
}

}  // namespace

std::optional<std::string> XmlElement::attribute(std::string_view name) const {
    const auto found = attributes.find(name);
    if (found == attributes.end()) return std::nullopt;
    return found->second;
}

std::optional<double> XmlElement::number(std::string_view name) const {
    return parseNumber(attribute(name).value_or(""));
}

// The pointer leads into `children`, and holds only while that vector is neither changed nor
// destroyed; the same goes for `childrenLabelled`.
const XmlElement* XmlElement::child(std::string_view childLabel) const {
    const auto found = std::ranges::find(children, childLabel, &XmlElement::label);
    return found == children.end() ? nullptr : &*found;
}

std::vector<const XmlElement*> XmlElement::childrenLabelled(std::string_view childLabel) const {
    std::vector<const XmlElement*> matches;
    for (const XmlElement& candidate : children) {
        if (candidate.label == childLabel) matches.push_back(&candidate);
    }
    return matches;
}

std::optional<XmlElement> parseXml(std::string_view text) {
    pugi::xml_document document;
    if (!document.load_buffer(text.data(), text.size())) return std::nullopt;
    return convert(document.document_element(), 1);
}

}  // namespace drunvald
