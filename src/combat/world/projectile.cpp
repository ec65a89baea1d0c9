/*
 * Carries a shot from launch to impact and reuses the projectile afterwards. newProjectile takes
 * one from the pool of its record or makes one, and start sends it flying. Arrival, early contact
 * or a deflection ends in cleanup, which deals out the effects and calls destroy. After a delay
 * destroy hands the projectile to giveBack, which parks it in a hidden group. isAlive guards this
 * cycle, so one launch gives one impact and one return to the pool.
 */
#include "combat/world/projectile.h"

#include "combat/world/battlefield.h"
#include "engine/stage/image.h"
#include "engine/stage/shape.h"

namespace drunvald {
namespace {

/// The square of a record that has neither sprite nor picture.
constexpr double kSquareSize = 5;
constexpr Color kSquareFill = Color::grey(0.5);
constexpr Color kSquareOutline{1, 0, 0};
constexpr double kSquareOutlineWidth = 1;

/// An impact sequence grows past the blast a little while it fades.
constexpr double kBurstTime = 200;
// The burst is scaled from the blast's width: an area of 120 and a sprite 40 wide give a scale of
// 3.6.
constexpr double kBurstGrowth = 1.2;
/// Shares of a unit's size by which a blast and a touch reach further.
constexpr double kBlastUnitReach = 0.4;
// Smaller than the share for a blast, so a direct touch has to come closer to a unit's centre than
// the edge of a blast does.
constexpr double kTouchUnitReach = 0.3;

constexpr std::string_view kInFlight = "_INFLIGHT";
constexpr std::string_view kBurst = "_EXPLOSION";

std::string picturePath(std::string_view fileName) {
    return "images/projectiles/" + std::string(fileName) + ".png";
}

}  // namespace

Projectile::Projectile(Group& parent, Battlefield& field, const ProjectileItem& record, double size)
    : Group(parent), field_(field), madeSize_(size) {
    // A sprite goes before a picture, and the square is the fallback, so look_ is set in each
    // case. sprite_ stays null without a sprite, and the other methods test it before use.
    if (record.sprite) {
        sprite_ = &field.services.sprites.make(*record.sprite, *this, {.size = size});
        look_ = sprite_;
    } else if (!record.file_name.empty()) {
        look_ = &add<Image>(picturePath(record.file_name), Size{size * record.widthHeightRatio, size});
    } else {
        Rect& square = add<Rect>(Vec2{}, Size{kSquareSize, kSquareSize}, kSquareFill);
        square.setStroke(kSquareOutlineWidth, kSquareOutline);
        look_ = &square;
    }
}

// A projectile taken from the pool must not keep what its last launch gave it: the maker's scale, the last tint, the
// faded and grown impact.
void Projectile::prepare(const ProjectileItem& record, double size) {
    // A burst from the last impact may still be fading; left running, it would fade and hide the
    // new shot.
    cancelTransitions();
    look_->cancelTransitions();
    if (sprite_) {
        sprite_->setScale(field_.services.sprites.scaleFor(*record.sprite, {.size = size}));
    } else if (look_->kind() == DisplayKind::Image) {
        // The picture keeps the size it was made with, so the scale is relative to that: made at
        // 10 and launched again at 15, it gets 1.5.
        look_->setScale(size / madeSize_);
    }
    look_->alpha = 1;
    look_->isVisible = true;
    // The square keeps its grey whatever the record says. A tint from the shot comes later, in
    // start, and replaces this one.
    look_->fillColor = look_->kind() == DisplayKind::Rect ? kSquareFill : record.fillColor.value_or(kWhite);
    alpha = 1;
    isVisible = true;
}

void Projectile::playSound(std::string_view key) const {
    if (!key.empty()) field_.playSound(key, position());
}

void Projectile::start(const ProjectileShot& shot) {
    // The shot is kept whole because the impact needs its attacker, target and callbacks long
    // after the launch.
    shot_ = shot;
    enemies = shot.enemies;
    toFront();
    if (sprite_) {
        sprite_->setSequence(kInFlight);
        sprite_->play();
    }
    setPosition(shot.from);
    playSound(item->shootSound);
    if (shot.fillColor) look_->fillColor = *shot.fillColor;
    damage = shot.damage;
    name = item->name;
    rotation = shot.rotation;
    // giveBack files the projectile under this id, so it must match the id by which take looks up
    // the pool.
    id = item->id;
    // Must come before the branch below: destroy does nothing on a dead projectile, so a shot
    // without any target would not get back to the pool.
    isAlive = true;
    if (shot.target || shot.targetPoint) {
        fly();
    } else {
        destroy();
    }
}

void Projectile::fly() {
    // The aim is fixed at launch and remains the fallback if the target falls on the way.
    aim_ = shot_.target ? shot_.target->position() : *shot_.targetPoint;
    if (item->earlyCollision) field_.collisionProjectiles.emplace_back(*this);
    flight_ = flyAlongArc(*this, {.target = aim_,
                                  .finalTarget = [this] { return finalAim(); },
                                  .speed = item->speed,
                                  .blocksize = field_.blockSize,
                                  .arcMultiplier = item->linear ? 0 : shot_.arcMultiplier,
                                  .inverter = shot_.inverter,
                                  .onArrival = [this] { cleanup(); },
                                  .onPause =
                                      [this] {
                                          if (sprite_) sprite_->pause();
                                      },
                                  .onResume =
                                      [this] {
                                          if (sprite_) sprite_->play();
                                      }});
}

// The last leg goes where a living target stands when it begins; it does not follow the target during the leg.
Vec2 Projectile::finalAim() const {
    const BattleUnit* target = shot_.target.get();
    // A fixed aim, a missing target and a fallen one all end at the point chosen at launch.
    if (item->fixedAim || !target || !target->isStanding()) return aim_;
    return target->position();
}

void Projectile::performAction() {
    if (!isAlive || !item->earlyCollision || !enemies) return;
    // Half the height drawn: a look 10 high at scale 1 touches a unit of diameter 40 within 5 + 12
    // = 17 of its centre.
    const double reach = look_->height() * look_->yScale / 2;
    // Works on a copy, because the hits that cleanup deals may change the shared list during the
    // loop.
    const UnitList units = *enemies;
    for (const Ref<BattleUnit>& unit : units) {
        if (!unit || !unit->isStanding()) continue;
        if (distance(unit->centre(), position()) < reach + unit->diameter * kTouchUnitReach) {
            cleanup();
            return;
        }
    }
}

DeflectedShot Projectile::deflect() {
    // Read before cleanup ends the projectile. If it was already dead, cleanup returns nothing and
    // the size comes back as 0.
    const Vec2 from = position();
    const std::optional<ProjectileShot> launched = cleanup(ImpactReason::Deflected);
    return {.from = from,
            .projectileID = id,
            .size = launched ? launched->size : 0,
            .fillColor = launched ? launched->fillColor : std::nullopt};
}

std::optional<ProjectileShot> Projectile::cleanup(ImpactReason reason) {
    // Arrival and early contact can both call this; the later call finds the projectile dead and
    // does nothing.
    if (!isAlive) return std::nullopt;
    if (reason == ImpactReason::Deflected) {
        // Copied out before destroy. A deflected shot ends without damage, blast, ground effect or
        // onHit.
        ProjectileShot handedOver = shot_;
        destroy();
        return handedOver;
    }
    // Only damage and the target's impact sound depend on this. The blast, the ground effect and
    // onHit follow for a reason other than Landed too.
    const bool hurts = reason == ImpactReason::Landed;
    bool keepVisible = false;
    if (item->area) {
        // area is the blast's diameter: 3 blocks of 40 make 120, so a unit of diameter 20 is hit
        // within 60 + 8 = 68 of the impact.
        const double area = field_.blockSize * *item->area;
        keepVisible = explode(area);
        if (hurts && enemies) {
            const UnitList units = *enemies;
            for (const Ref<BattleUnit>& unit : units) {
                if (!unit || !unit->isAlive) continue;
                if (distance(unit->centre(), position()) < area / 2 + unit->diameter * kBlastUnitReach) hit(*unit);
            }
        }
    } else if (BattleUnit* target = shot_.target.get(); hurts && target && target->isStanding()) {
        hit(*target);
        playSound(target->proj_impact_sound());
    }
    if (item->groundEffectID) leaveGroundEffect();
    // The callback belongs to the shooter, so it is not called once the shooter is gone.
    if (const std::function<void()> onHit = shot_.onHit; onHit && shot_.attacker) onHit();
    // Comes last, since the steps above still use the projectile's position and shot.
    destroy(keepVisible);
    return std::nullopt;
}

// Returns whether the look must stay visible after the impact.
bool Projectile::explode(double area) {
    playSound(item->explosionSound);
    if (sprite_ && sprite_->hasSequence(kBurst)) {
        sprite_->setSequence(kBurst);
        sprite_->play();
        const double scale = area / sprite_->width() * kBurstGrowth;
        sprite_->transitionTo({.time = kBurstTime, .xScale = scale, .yScale = scale, .alpha = 0, .onComplete = [this] {
                                   isVisible = false;
                               }});
        // destroy must not hide the sprite yet, or the burst would not be seen; the end of the
        // transition hides it.
        return true;
    }
    if (!item->noExplosion) {
        field_.puffs.newPuff(field_.layers.projectiles,
                             {.position = position(), .size = area, .sprite = item->explosionSprite});
    }
    // A picture or square may lie where it fell, but only if it makes no explosion. It stays until
    // giveBack hides it.
    return !sprite_ && item->noExplosion && item->dontHideOnCleanup;
}

// A shooter that is gone or can no longer fight (a sold tower, a dead monster) makes its shot harmless: no damage and
// no status. Otherwise statuses follow whether or not the hit landed.
void Projectile::hit(BattleUnit& unit) const {
    Attacker* attacker = shot_.attacker.get();
    if (!attacker || !attacker->canFight()) return;
    dealDamage(field_.damageContext(), unit,
               {.damage = damage,
                .attacker = attacker,
                .accuracy = 1,
                .crit = item->crit,
                .critMultiplier = item->critMultiplier,
                .damageType = item->damageType,
                .damageElement = item->damageElement,
                .projectile = true,
                .poisoning = shot_.poisoning,
                .ignoreArmourChance = shot_.ignoreArmourChance,
                .displayDamage = shot_.displayDamage,
                .onKill = shot_.onKill});
    if (item->stun) unit.getStatusImpaired({.stun = true, .duration = item->duration.value_or(0)});
    if (shot_.statusImpairingItem) unit.getStatusImpaired(*shot_.statusImpairingItem);
}

void Projectile::leaveGroundEffect() const {
    // The caller must have checked groundEffectID. An id without a record leaves nothing behind.
    const GroundEffectItem* row = findGroundEffectByID(*item->groundEffectID);
    if (!row) return;
    Group& layer = row->in_proj_group ? field_.layers.projectiles : field_.layers.groundEffects;
    GroundEffect& effect = newGroundEffect(field_, {.g = &layer,
                                                    .position = position(),
                                                    .item = row,
                                                    .parentItem = item,
                                                    .damage = damage * item->damageMult,
                                                    .attacker = shot_.attacker,
                                                    .enemyList = enemies,
                                                    .displayDamage = shot_.displayDamage,
                                                    .onKill = shot_.onKill});
    field_.groundEffects.emplace_back(effect);
}

void Projectile::destroy(bool keepVisible) {
    // A second run would put the projectile into the pool twice, and two later shots would then
    // share it.
    if (!isAlive) return;
    isAlive = false;
    flight_.stop();
    if (!keepVisible) isVisible = false;
    if (item->earlyCollision) {
        std::erase_if(field_.collisionProjectiles, [this](const Ref<Projectile>& entry) { return entry == this; });
    }
    // The Ref covers the case that the pool's owner is gone when the delay ends; the projectile is
    // then not pooled.
    after(Projectiles::kPoolDelay, [this, module = Ref<Projectiles>(field_.projectiles)] {
        if (Projectiles* projectiles = module.get()) projectiles->giveBack(*this);
    });
}

Projectile* Projectiles::newProjectile(const ProjectileShot& shot) {
    const ProjectileItem* item = shot.item ? shot.item : findProjectileByID(shot.projectileID);
    if (!item) return nullptr;
    // A record's multiplier replaces the size of the shot, and scaleSize applies to either: a
    // block of 40 with 0.5 and 1.5 gives 20, then 30.
    double size = item->sizeMultiplier ? field_.blockSize * *item->sizeMultiplier : shot.size;
    size *= item->scaleSize;
    Projectile& projectile = take(*item, size);
    // Must precede start, which reads the sounds, the name and the speed from item.
    projectile.item = item;
    projectile.start(shot);
    return &projectile;
}

Projectile& Projectiles::take(const ProjectileItem& item, double size) {
    std::vector<Ref<Projectile>>& pool = pools_[item.id];
    while (!pool.empty()) {
        const Ref<Projectile> pooled = pool.back();
        pool.pop_back();
        // A pooled projectile may have been removed with its group, so empty entries are skipped
        // until a live one turns up or the pool runs out.
        if (!pooled) continue;
        // Brings the projectile back from the hidden group where giveBack put it.
        field_.layers.projectiles.insert(*pooled);
        pooled->prepare(item, size);
        return *pooled;
    }
    Projectile& made = field_.layers.projectiles.add<Projectile>(field_, item, size);
    made.prepare(item, size);
    // Registered only when made. A reused projectile passes the return above and so is not listed
    // a second time.
    if (item.deflectable) field_.deflectableList.emplace_back(static_cast<Deflectable&>(made), made);
    return made;
}

void Projectiles::giveBack(Projectile& projectile) {
    // The hidden group is made on the first return, and again on the first one after cleanup has
    // reset it.
    if (!recycling_) {
        Group& recycling = field_.layers.pools.add<Group>();
        recycling.isVisible = false;
        recycling_ = recycling;
    }
    recycling_->insert(projectile);
    if (projectile.sprite_) projectile.sprite_->pause();
    projectile.isVisible = false;
    pools_[projectile.id].emplace_back(projectile);
}

void Projectiles::cleanup() {
    pools_.clear();
    if (recycling_) recycling_->remove();
    recycling_ = {};
}

int Projectiles::pooledCount(int id) const {
    const auto found = pools_.find(id);
    // Counts entries that still have a projectile, and uses find so that asking about an unknown
    // id adds no empty pool.
    return found == pools_.end() ? 0 : static_cast<int>(std::ranges::count_if(found->second, [](const auto& ref) {
        return static_cast<bool>(ref);
    }));
}

}  // namespace drunvald
