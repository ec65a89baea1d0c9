/*
 * Loads SVG sources into an index of nodes by id, a palette and a running digest. Lookups try the
 * catalogue's own entries first and then go outwards.
 */
#include "bake/art/catalogue.h"

#include <algorithm>

#include <fmt/format.h>

#include "bake/text.h"

namespace drunvald::bake {

Catalogue::Catalogue(std::shared_ptr<const Catalogue> outer) : outer_(std::move(outer)) {
    if (!outer_) return;
    // Copies, not links: what the outer catalogue loads later changes neither, so it must be
    // complete by now.
    palette_ = outer_->palette_;
    digest_ = outer_->digest_;
}

pugi::xml_node Catalogue::load(const std::string& name, const std::string& text) {
    // Held by pointer, so nodes already handed out stay valid when the vector grows.
    pugi::xml_document& document = *documents_.emplace_back(std::make_unique<pugi::xml_document>());
    if (const auto parsed = document.load_string(text.c_str()); !parsed) {
        const auto line = 1 + std::count(text.begin(), text.begin() + std::min(parsed.offset, std::ssize(text)), '\n');
        throw BakeError(fmt::format("{}:{}: {}", name, line, parsed.description()));
    }
    digest_ = digest(text, digest_);
    enter(name, document.document_element());
    return document.document_element();
}

void Catalogue::enter(const std::string& name, pugi::xml_node parent) {
    for (const pugi::xml_node node : parent.children()) {
        const std::string_view tag = node.name();
        if (tag == "palette") {
            // Each colour is resolved against the palette so far, so it can build on earlier ones.
            for (const auto colour : node.attributes())
                palette_[colour.name()] = Scope(palette_).tone(colour.value()).hex();
        } else if (tag == "defs") {
            // Definitions share the id space of the top level. Ids nested deeper in other elements
            // are not entered.
            enter(name, node);
        } else if (const auto id = node.attribute("id"); id && !entries_.emplace(id.value(), node).second) {
            throw BakeError(fmt::format("{}: the id \"{}\" is taken", name, id.value()));
        }
    }
}

pugi::xml_node Catalogue::find(const std::string& id) const {
    if (const auto entry = entries_.find(id); entry != entries_.end()) return entry->second;
    return outer_ ? outer_->find(id) : pugi::xml_node{};
}

}  // namespace drunvald::bake
