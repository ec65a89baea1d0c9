#include "combat/sprites/puffs.h"

namespace drunvald {

void Puffs::newPuff(Group& parent, const PuffParams& params) {
    CatalogueSprite& puff = take(parent, params);
    puff.setPosition(params.position);
    puff.rotation = params.rotation.value_or(random_.whole(1, 360));
    puff.isVisible = true;
    puff.setSequence("_PLAY");
    puff.play();
    timers_.after(puff, kPoolDelay,
                  [this, &puff, id = std::string(factoryName(params.sprite))] { pool_.give(id, puff); });
}

// A reused sprite is scaled as a new one would be, so a puff looks the same whoever made it first.
CatalogueSprite& Puffs::take(Group& parent, const PuffParams& params) {
    const SpriteParams look{.position = params.position, .size = params.size};
    CatalogueSprite* pooled = pool_.take(std::string(factoryName(params.sprite)), parent);
    if (!pooled) return sprites_.make(params.sprite, parent, look);
    pooled->alpha = 1;
    pooled->setScale(sprites_.scaleFor(params.sprite, look));
    return *pooled;
}

}  // namespace drunvald
