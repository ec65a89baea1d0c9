#include "combat/sprites/puffs.h"

namespace drunvald {

void Puffs::newPuff(Group& parent, const PuffParams& params) {
    CatalogueSprite& puff = take(parent, params);
    puff.setPosition(params.position);
    puff.rotation = params.rotation.value_or(random_.whole(1, 360));
    puff.isVisible = true;
    puff.setSequence("_PLAY");
    puff.play();
    timers_.after(puff, kPoolDelay, [this, &puff, kind = params.sprite] { giveBack(puff, kind); });
}

// A reused sprite is scaled as a new one would be, so a puff looks the same whoever made it first.
CatalogueSprite& Puffs::take(Group& parent, const PuffParams& params) {
    const SpriteParams look{.position = params.position, .size = params.size};
    std::vector<Ref<CatalogueSprite>>& stack = pool_[params.sprite];
    while (!stack.empty()) {
        const Ref<CatalogueSprite> pooled = stack.back();
        stack.pop_back();
        if (!pooled) continue;
        pooled->alpha = 1;
        pooled->setScale(sprites_.scaleFor(params.sprite, look));
        parent.insert(*pooled);
        return *pooled;
    }
    return sprites_.make(params.sprite, parent, look);
}

void Puffs::giveBack(CatalogueSprite& sprite, SpriteKind kind) {
    if (!recycling_) {
        Group& recycling = home_.add<Group>();
        recycling.isVisible = false;
        recycling_ = recycling;
    }
    recycling_->insert(sprite);
    sprite.isVisible = false;
    pool_[kind].emplace_back(sprite);
}

void Puffs::cleanup() {
    if (!recycling_) return;
    pool_.clear();
    recycling_->remove();
    recycling_ = {};
}

int Puffs::pooledCount(SpriteKind kind) const {
    const auto found = pool_.find(kind);
    return found == pool_.end() ? 0 : static_cast<int>(found->second.size());
}

}  // namespace drunvald
