#pragma once

#include <optional>
#include <string>
#include <vector>

#include "board/grid/grid.h"
#include "combat/rules/damage.h"
#include "combat/rules/monster_stats.h"
#include "combat/sprites/puffs.h"
#include "combat/world/battle_unit.h"
#include "combat/world/deflectable.h"
#include "combat/world/ground_effect.h"
#include "combat/world/projectile.h"
#include "engine/stage/engine.h"
#include "frame/state/sounds.h"

namespace drunvald {

/// What only the battle scene knows. A showcase figure has no host: it never acts and plays no sound.
class BattleHost {
public:
    virtual ~BattleHost() = default;

    /// Monsters act only while the guardian stands.
    virtual bool isGuardianAlive() const = 0;
    /// Whether a point of the unit layer is inside the screen, where sounds are heard.
    virtual bool isOnScreen(Vec2 point) const = 0;
    /// A monster row with an achievement was killed.
    virtual void reportAchievement(std::string_view id) = 0;
};

/// The display settings that the units read when they are made.
struct UnitDisplay {
    bool isMonsterAnimeOn = true;
    bool isHeroDamageOn = true;
    bool isAfflictionDamageOn = true;
    /// No damage numbers while the battle saves frames.
    bool fps_mode = false;

    /// As the player set them.
    static UnitDisplay fromSettings(const StorageBox& settings) {
        return {.isMonsterAnimeOn = settings["isMonsterAnimeOn"].boolOr(true),
                .isHeroDamageOn = settings["isHeroDamageOn"].boolOr(true),
                .isAfflictionDamageOn = settings["isAfflictionDamageOn"].boolOr(true)};
    }
};

/// One battle as its units, towers and effects see it: the services, the layers of the map, the lists through which
/// they find one another, and the pools. The battle scene owns it; the encyclopaedia makes one for its showcase figure.
class Battlefield {
public:
    struct Services {
        Engine& engine;
        SpriteCatalogue& sprites;
        Sounds& sounds;
        Random& random;
        const ServerMultipliers& multipliers;
    };

    /// The board's groups in the map, bottom to top, and a hidden one for what waits in the pools.
    struct Layers {
        Group& tiles;
        Group& groundEffects;
        Group& units;
        Group& topAnimation;
        Group& projectiles;
        Group& pools;
    };

    struct Params {
        double blockSize = 80;
        /// Milliseconds of game time in one tick; every count of ticks derives from it.
        double actionInterval = 1000.0 / 30;
        /// Null for a showcase figure.
        BattleHost* host = nullptr;
        /// Null where units only stand.
        const Grid* board = nullptr;
    };

    Battlefield(Services services, Layers layers, Params params);

    Services services;
    Layers layers;
    const double blockSize;
    const double actionInterval;
    BattleHost* const host;
    const Grid* const board;
    MonsterPace pace;
    UnitDisplay display;

    /// The living enemies and what they summon, in the order they came. Spawning monsters append to it during their
    /// tick, so whoever ticks them walks it by index.
    UnitList monsters;
    /// The guardian first, then the allies that it summons.
    UnitList allies;
    /// Every shot of the battle that a monster may knock back, in the order they were first fired.
    std::vector<Ref<Deflectable>> deflectableList;

    /// Where the units' shots go: the battle's projectiles, unless a test records them instead.
    ProjectileLauncher* launcher = &projectiles;

    /// Monster looks by their row's id, and unit overlays by their effect's name.
    SpritePool looks{layers.pools};
    Puffs puffs{services.sprites, services.engine.timers, services.random, layers.pools};

    // Missiles and the ground they leave. The battle scene calls `performEffects` on every tick, and pauses and
    // resumes them with the battle.
    Projectiles projectiles{*this};
    /// The ground effects that act, and for a moment those that have ended.
    std::vector<Ref<GroundEffect>> groundEffects;
    /// The projectiles in flight that burst at the first unit they touch.
    std::vector<Ref<Projectile>> collisionProjectiles;
    /// One tick of the battle for the projectiles that collide and for the ground effects.
    void performEffects();
    void pauseEffects();
    void resumeEffects();

    Timers& timers() const { return services.engine.timers; }
    Transitions& transitions() const { return services.engine.transitions; }
    DamageContext damageContext() const { return {services.random, services.multipliers.armMultis}; }

    /// Plays only where the player can see the point; a battlefield without a host is silent.
    void playSound(std::string_view key, Vec2 point) const;
    /// Empties the pools when the battle ends.
    void cleanup();
};

}  // namespace drunvald
