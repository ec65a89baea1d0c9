#pragma once

#include <map>
#include <string>
#include <vector>

#include "combat/sprites/sprite_catalogue.h"

namespace drunvald {

/// Hidden sprites that wait to be used again, by an id of their kind: monster looks by their row's id, overlays by
/// their effect's name. The one returned last is taken first. Everything lies in a hidden group of `home`.
class SpritePool {
public:
    explicit SpritePool(Group& home) : home_(home) {}

    /// Null when none of that id waits. The sprite is moved into `parent`, on top, and shown.
    CatalogueSprite* take(const std::string& id, Group& parent);
    /// Pauses and hides the sprite.
    void give(const std::string& id, CatalogueSprite& sprite);
    /// Drops every waiting sprite.
    void cleanup();

    int count(const std::string& id) const;

private:
    Group& home_;
    Ref<Group> recycling_;
    std::map<std::string, std::vector<Ref<CatalogueSprite>>, std::less<>> waiting_;
};

}  // namespace drunvald
