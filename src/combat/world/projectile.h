#pragma once

#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "combat/sprites/arc_flight.h"
#include "combat/sprites/sprite_catalogue.h"
#include "combat/world/deflectable.h"
#include "combat/world/projectile_shot.h"

namespace drunvald {

class Battlefield;
class Projectiles;

/// How a projectile's impact comes about: it lands, a deflecting monster takes it over, or one stops it.
enum class ImpactReason {
    Landed,
    Deflected,  ///< no impact at all: the deflector launches one of its own
    Destroyed,  ///< the look, the ground effect and the hit callback, but no damage
};

/// One missile in the board's projectile layer: its look (a sheet sprite, a picture or a plain square) turned along its
/// flight. It lands on its target or a point and hurts its target or everything in its blast, and then waits in its
/// record's pool for the next launch of that record.
class Projectile final : public Group, public Deflectable {
public:
    Projectile(Group& parent, Battlefield& field, const ProjectileItem& item, double size);

    const ProjectileItem* item = nullptr;
    double damage = 0;
    std::string_view name;
    int id = 0;
    /// Whom it may hurt; a deflecting monster leaves its own side's shots alone.
    const UnitList* enemies = nullptr;
    bool isAlive = false;

    const ProjectileShot& shot() const { return shot_; }
    DisplayObject& look() const { return *look_; }
    /// Null for a picture or a square.
    CatalogueSprite* sprite() const { return sprite_; }

    /// Plays only while it is on screen.
    void playSound(std::string_view key) const;
    /// Ends it: it is hidden unless `keepVisible`, and goes to its pool half a second later.
    void destroy(bool keepVisible = false);
    /// One tick of a projectile that bursts at the first unit it touches.
    void performAction();
    /// The impact. A deflected shot hands back what it was launched with.
    std::optional<ProjectileShot> cleanup(ImpactReason reason = ImpactReason::Landed);

    bool isFlying() const override { return isAlive; }
    const UnitList* victims() const override { return enemies; }
    Vec2 where() const override { return position(); }
    DeflectedShot deflect() override;
    void shootDown() override { cleanup(ImpactReason::Destroyed); }

private:
    friend class Projectiles;

    /// Gets it ready for a new launch, with the look it would have if it were new.
    void prepare(const ProjectileItem& record, double size);
    void start(const ProjectileShot& shot);
    void fly();
    Vec2 finalAim() const;
    /// The look and sound of a blast; answers whether it stays visible meanwhile.
    bool explode(double area);
    void hit(BattleUnit& unit) const;
    void leaveGroundEffect() const;

    Battlefield& field_;
    DisplayObject* look_ = nullptr;
    CatalogueSprite* sprite_ = nullptr;
    /// The size at which the picture was made, which scales it for a later launch.
    double madeSize_ = 0;
    ProjectileShot shot_;
    Vec2 aim_;
    ArcFlight flight_;
};

/// Launches the battle's projectiles and keeps the finished ones, hidden, in a pool for each record, taking the one
/// returned last first. Pooled projectiles wait in a hidden group, which `cleanup` removes with them.
class Projectiles final : public ProjectileLauncher, public Mortal {
public:
    /// Real time from the end of a projectile to its return to the pool.
    static constexpr double kPoolDelay = 500;

    explicit Projectiles(Battlefield& field) : field_(field) {}

    void launch(const ProjectileShot& shot) override { newProjectile(shot); }
    /// Already flying; null for a record that does not exist. One with neither a target nor a point ends at once.
    Projectile* newProjectile(const ProjectileShot& shot);
    /// Drops every pooled projectile.
    void cleanup();

    int pooledCount(int id) const;

private:
    friend class Projectile;

    Projectile& take(const ProjectileItem& item, double size);
    void giveBack(Projectile& projectile);

    Battlefield& field_;
    Ref<Group> recycling_;
    std::map<int, std::vector<Ref<Projectile>>> pools_;
};

}  // namespace drunvald
