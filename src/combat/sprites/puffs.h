#pragma once

#include "combat/sprites/sprite_pool.h"
#include "engine/core/random.h"
#include "engine/time/timers.h"

namespace drunvald {

struct PuffParams {
    Vec2 position;
    /// The displayed frame height; without it the puff shows at the sheet's pixel size.
    std::optional<double> size;
    SpriteKind sprite = SpriteKind::Explosion1;
    /// Degrees; a whole number from 1 to 360 at random when absent.
    std::optional<double> rotation;
};

/// Short explosions at a point, fire and forget. Explosions come in bursts, so a finished puff waits hidden in a pool
/// of its kind for the next one. The timers run on the wall clock: neither a pause nor the game speed holds them.
class Puffs {
public:
    static constexpr double kPoolDelay = 2000;

    /// Pooled sprites wait in a hidden group of `home`.
    Puffs(SpriteCatalogue& sprites, Timers& timers, Random& random, Group& home)
        : sprites_(sprites), timers_(timers), random_(random), pool_(home) {}

    void newPuff(Group& parent, const PuffParams& params);
    /// Drops every pooled sprite. Puffs still playing go into a new pool when they finish.
    void cleanup() { pool_.cleanup(); }

    int pooledCount(SpriteKind kind) const { return pool_.count(std::string(factoryName(kind))); }

private:
    CatalogueSprite& take(Group& parent, const PuffParams& params);

    SpriteCatalogue& sprites_;
    Timers& timers_;
    Random& random_;
    SpritePool pool_;
};

}  // namespace drunvald
