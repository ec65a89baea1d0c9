/*
 * Parks used sprites in one hidden group and remembers them on a stack for each id, from which
 * `take` moves them back into a caller's group.
 */
#include "combat/sprites/sprite_pool.h"

namespace drunvald {

CatalogueSprite* SpritePool::take(const std::string& id, Group& parent) {
    const auto found = waiting_.find(id);
    if (found == waiting_.end()) return nullptr;
    std::vector<Ref<CatalogueSprite>>& stack = found->second;
    while (!stack.empty()) {
        const Ref<CatalogueSprite> sprite = stack.back();
        stack.pop_back();
        // A sprite that was removed while it waited leaves an empty reference, which is skipped
        // for the next one down.
        if (!sprite) continue;
        parent.insert(*sprite);
        sprite->isVisible = true;
        return sprite.get();
    }
    return nullptr;
}

void SpritePool::give(const std::string& id, CatalogueSprite& sprite) {
    // Made at the first return, and again at the first one after `cleanup`.
    if (!recycling_) {
        Group& recycling = home_.add<Group>();
        recycling.isVisible = false;
        recycling_ = recycling;
    }
    recycling_->insert(sprite);
    sprite.pause();
    sprite.isVisible = false;
    waiting_[id].emplace_back(sprite);
}

void SpritePool::cleanup() {
    waiting_.clear();
    if (recycling_) recycling_->remove();
    recycling_ = {};
}

int SpritePool::count(const std::string& id) const {
    const auto found = waiting_.find(id);
    return found == waiting_.end() ? 0 : static_cast<int>(found->second.size());
}

}  // namespace drunvald
