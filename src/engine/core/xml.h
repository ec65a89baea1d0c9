#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drunvald {

/// One element of an XML document, with everything inside it.
struct XmlElement {
    std::string label;
    std::map<std::string, std::string, std::less<>> attributes;
    std::vector<XmlElement> children;
    std::string text;

    std::optional<std::string> attribute(std::string_view name) const;
    /// Nothing when the attribute is missing or is not a number.
    std::optional<double> number(std::string_view name) const;

    /// The first child with this label, or null.
    const XmlElement* child(std::string_view childLabel) const;
    std::vector<const XmlElement*> childrenLabelled(std::string_view childLabel) const;
};

/// Gives the root element, or nothing for a text that is malformed or nested absurdly deep.
std::optional<XmlElement> parseXml(std::string_view text);

}  // namespace drunvald
