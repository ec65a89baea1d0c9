#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "bake/art/scope.h"

namespace drunvald::bake {

/// The parts, motions, definitions and colours that a source can name: its own, in front of those of an outer
/// catalogue (its folder's, and then the library's).
class Catalogue {
public:
    explicit Catalogue(std::shared_ptr<const Catalogue> outer = nullptr);

    /// Takes in a source and gives its root element, which lives as long as the catalogue.
    pugi::xml_node load(const std::string& name, const std::string& text);

    /// An empty node if nothing has that id.
    pugi::xml_node find(const std::string& id) const;
    const Palette& palette() const { return palette_; }
    /// Of every source taken in, here and further out.
    std::uint64_t sourceDigest() const { return digest_; }

private:
    void enter(const std::string& name, pugi::xml_node parent);

    std::shared_ptr<const Catalogue> outer_;
    std::vector<std::unique_ptr<pugi::xml_document>> documents_;
    std::map<std::string, pugi::xml_node> entries_;
    Palette palette_;
    std::uint64_t digest_ = 0;
};

}  // namespace drunvald::bake
