// The abilities that are cast at a point: bombs, the turret, the bolts with Armageddon, Ring of Fire and Teleport.

#include <cmath>

#include "combat/rows/monster_items.h"
#include "combat/world/monster.h"
#include "guardian/guardian_casting.h"

namespace drunvald {

namespace {

constexpr double kEffectDelay = 300;
constexpr double kTeleportDelay = 200;
constexpr double kBombDamageFactor = 1.3;
// Reached at full range: a range of 5 with blocks of 100 gives a reach of 500, so a throw of 250
// gets a spread of 0.35 and a throw of 500 gets 0.7.
constexpr double kBombSpread = 0.7;
constexpr double kBoltBaseSpread = 0.3;
constexpr double kBoltSpread = 0.7;
constexpr double kBoltLevelGrowth = 1.1;
constexpr double kHandForward = 0.3;
constexpr double kHandUp = 0.22;
constexpr double kShotSize = 0.2;
constexpr double kArmageddonStep = 0.01;
constexpr double kArmageddonFloor = 0.05;
// Lies above 1, so a chance that has been built up to the ceiling can pay for several casts, at
// 0.01 each, before it falls below 1.
constexpr double kArmageddonCeiling = 1.1;
constexpr int kAutoTurretID = 10001;

/// Whole pixels from −reach to reach.
double scatter(Random& random, double reach) {
    return random.whole(-reach, reach);
}

// A bolt with any other name sounds like a fireball.
std::string_view boltSound(std::string_view name) {
    if (name == "Arcane Bolt") return "spell_arcane_bolt";
    if (name == "Frost Bolt") return "spell_frostbolt";
    return "spell_fireball";
}

/// The whole part, and one more with the chance of the fraction.
int wholeAndChance(Random& random, double amount) {
    // An amount of 2.3 gives 2, and a third when the draw is at most 0.3. A negative amount would
    // round down to -1 or less, so callers have to keep it at zero or above.
    int count = static_cast<int>(std::floor(amount));
    if (amount - count >= random.real()) ++count;
    return count;
}

}  // namespace

// Keeps one item per ability name in shotItems_ and refills it on each call, so changed ability
// values reach the next shot. The shots carry a pointer to this entry, which is why it has to live
// in the member and not on the stack of the cast.
ProjectileItem& GuardianCasting::shotItem(const Ability& ability) {
    ProjectileItem& item = shotItems_[std::string(ability.name)];
    // A ground effect ID alone is not enough: unless the impact effect is "groundEffect", the item
    // gets no ID.
    const bool leavesGround = ability.impactEffect == "groundEffect" && ability.groundEffectID;
    item = {.id = ability.id,
            .name = ability.name,
            .sprite = ability.sprite,
            .file_name = ability.file_name.value_or(""),
            .speed = ability.speed.value_or(1),
            .linear = ability.linear,
            .earlyCollision = ability.earlyCollision,
            .area = ability.area,
            .explosionSound = ability.explosionSound.value_or(""),
            .explosionSprite = ability.explosionSprite.value_or(SpriteKind::Explosion1),
            .damageType = ability.damageType.value_or(DamageType::Physical),
            .damageElement = ability.damageElement.value_or(DamageElement::Physical),
            .crit = ability.crit,
            .critMultiplier = ability.critMultiplier.value_or(0),
            .stun = ability.stun,
            .duration = ability.duration,
            .groundEffectID = leavesGround ? std::optional<int>(*ability.groundEffectID) : std::nullopt,
            .Slow = ability.Slow};
    return item;
}

void GuardianCasting::throwBombs(const Ability& ability, Vec2 point) {
    // The farther the throw, the wider the bombs scatter.
    const double reach = ability.range.value_or(0) * blocksize();
    // The spread is fixed here, from where the guardian stands when it throws, while the hand
    // below is placed only when the delay has run out. An ability without a range has a reach of 0
    // and would divide by it, so it gets no spread.
    const double spread = reach > 0 ? kBombSpread * distance(position(), point) / reach : 0;
    // The ability is captured by value, because the lambda runs after this call has returned and
    // the caller's reference may be gone by then.
    later(std::string(ability.name), kEffectDelay, [this, ability, point, spread] {
        Random& random = field_.services.random;
        const double radius = blocksize() * ability.area.value_or(0);
        int count = ability.projectiles.value_or(1);
        if (ability.additionalProjectiles.value_or(0) > 0)
            count += wholeAndChance(random, *ability.additionalProjectiles);

        const ProjectileItem& item = shotItem(ability);
        const double size = caster_.size();
        // The hand lies ahead in the facing direction and above the centre; y grows downwards, so
        // up is negative.
        const Vec2 hand = position() + Vec2{kHandForward * size * caster_.lastDirection(), -kHandUp * size};
        for (int index = 0; index < count; ++index) {
            const double dx = scatter(random, radius), dy = scatter(random, radius);
            // The offset is multiplied by the index, so the first bomb lands exactly on the point
            // and later ones may stray farther. With a radius of 100 and a spread of 0.35, bomb 1
            // strays up to 35 on each axis and bomb 2 up to 70. The damage is drawn anew for each
            // bomb.
            ProjectileShot shot{.from = hand,
                                .size = kShotSize * size,
                                .item = &item,
                                .targetPoint = point + Vec2{index * dx * spread, index * dy * spread},
                                .attacker = attackerRef(caster_.body()),
                                .enemies = &field_.monsters,
                                .damage = kBombDamageFactor * caster_.stats().explosivesQuality * randomDamage(),
                                .displayDamage = field_.display.isHeroDamageOn,
                                .onKill = killReport()};
            field_.launcher->launch(shot);
        }
        afterThrow();
    });
}

void GuardianCasting::summonTurrets(const Ability& ability, Vec2 point) {
    // The talent lengthens the life by a fixed amount per level: a duration of 20 with 2 per
    // talent level gives 26 at level 3. It is worked out at the cast, so a talent gained during
    // the delay does not count.
    const double lifetime =
        ability.duration.value_or(1) + ability.durationPerTalent.value_or(0) * caster_.talent("Auto Turret");
    later(std::string(ability.name), kEffectDelay, [this, ability, point, lifetime] {
        const MonsterItem* row = findMinionByID(ability.minionID.value_or(kAutoTurretID));
        if (row) {
            Random& random = field_.services.random;
            const TurretModifiers& turret = caster_.stats().turret;
            // One turret is certain and the modifier only adds to it. The clamp keeps a negative
            // chance from rounding down and taking the certain turret away.
            const int count = 1 + wholeAndChance(random, std::max(0.0, turret.extraTurretChance));
            const double shift = 0.5 * blocksize();
            for (int index = 0; index < count; ++index) {
                // The first turret stands exactly on the chosen point; the extra ones are shifted
                // by up to half a block on each axis so that they don't all share one spot.
                const Vec2 at = index == 0 ? point : point + Vec2{scatter(random, shift), scatter(random, shift)};
                Monster* summoned = Monster::make(field_.layers.units, field_,
                                                  {.position = at,
                                                   .item = row,
                                                   .spawn = {.difficulty = caster_.level(),
                                                             .rewardMulti = 0,
                                                             .hpModifier = turret.turretHP,
                                                             .damageModifier = turret.turretDamage,
                                                             .armourModifier = turret.turretArmour,
                                                             .attSpeedModifier = turret.turretAttSpeed.value_or(1)},
                                                   .enemies = &field_.monsters,
                                                   .duration = lifetime,
                                                   .aggressionModifier = double(turret.turretAgrressionLvl),
                                                   .projectileCount = turret.turretProjectiles,
                                                   .fixedCoordinates = true});
                if (summoned) field_.allies.emplace_back(*summoned);
            }
        }
        // Runs even when no row was found, so that a cast without a turret still ends the throw.
        afterThrow();
    });
}

void GuardianCasting::castBolts(const Ability& ability, Vec2 point) {
    launchBolts(ability, std::nullopt, point);
    const double armageddon = caster_.stats().armageddon;
    // Only the guardian's own Fireball raises the chance. Towers go straight to launchBolts(), so
    // their bolts don't feed it.
    if (ability.name == "Fireball" && armageddon > 0) {
        double& chance = f_.armageddon_chance;
        // With an armageddon stat of 3, a chance of 0 would become 0.03 and is lifted to the floor
        // of 0.05; the next Fireball makes it 0.08.
        chance = std::min(kArmageddonCeiling, std::max(kArmageddonFloor, chance + kArmageddonStep * armageddon));
        armageddonInstalled_ = true;
    }
}

// Serves both casters. Without a tower the bolts leave the guardian's hand; with one they start at
// the tower, report no kills to the guardian and leave its current action alone.
void GuardianCasting::launchBolts(const Ability& ability, std::optional<Vec2> tower, Vec2 point) {
    field_.services.sounds.play(boltSound(ability.name));
    std::string name(ability.name);
    // The coordinates give casts from different towers different names, which also differ from
    // that of the guardian's own cast.
    if (tower) name += fmt::format(" {},{}", tower->x, tower->y);
    later(name, kEffectDelay, [this, ability, tower, point] {
        const Vec2 from = tower.value_or(position());
        const double casterSize = tower ? blocksize() : caster_.size();
        const double reach = ability.range.value_or(0) * blocksize();
        // Runs from 0.3 for a target at the caster's feet to 1.0 at full range, so unlike bombs,
        // several bolts scatter even at close range.
        const double spread = kBoltBaseSpread + (reach > 0 ? kBoltSpread * distance(from, point) / reach : 0);
        const double radius = blocksize() * ability.area.value_or(0);
        const int count = ability.projectiles.value_or(1);
        // Several bolts are weaker one by one but stronger together: three bolts deal 0.5 + 1/4 =
        // 0.75 each, 2.25 in all. A single bolt keeps its full damage, which the formula would not
        // give it.
        const double share = count == 1 ? 1 : 0.5 + 1.0 / (count + 1);
        // Level 1 has a growth factor of 1 and level 3 has 1.1 * 1.1 = 1.21; a missing level
        // counts as level 1.
        const double damage = share * ability.baseDamage.value_or(0) *
                              std::pow(kBoltLevelGrowth, ability.level.value_or(1) - 1) * caster_.stats().spelldamage;
        const double direction = point.x < from.x ? -1 : 1;
        const Vec2 hand = from + Vec2{kHandForward * casterSize * direction, -kHandUp * casterSize};

        Random& random = field_.services.random;
        const ProjectileItem& item = shotItem(ability);
        for (int index = 0; index < count; ++index) {
            const double dx = scatter(random, radius), dy = scatter(random, radius);
            // As with the bombs, the index scales the offset, so the first bolt aims exactly at
            // the point. All bolts of a cast share the damage worked out above.
            field_.launcher->launch({.from = hand,
                                     .size = kShotSize * caster_.size(),
                                     .item = &item,
                                     .targetPoint = point + Vec2{index * dx * spread, index * dy * spread},
                                     .attacker = attackerRef(caster_.body()),
                                     .enemies = &field_.monsters,
                                     .damage = damage,
                                     .displayDamage = field_.display.isHeroDamageOn,
                                     .onKill = tower ? KillHandler{} : killReport()});
        }
        // A tower's cast runs beside whatever the guardian is doing, so only the guardian's own
        // cast may end its action.
        if (!tower) f_.currentAction = GuardianAction::Idle;
    });
}

void GuardianCasting::castArmageddon(Vec2 tower, Vec2 target) {
    // Until a Fireball has been cast with a positive armageddon stat, towers cast nothing,
    // whatever the stored chance is.
    if (!armageddonInstalled_ || !caster_.body().isStanding()) return;
    double& chance = f_.armageddon_chance;
    if (field_.services.random.real() > chance) return;
    // Each success makes the next one a little less likely, down to the floor; the guardian's own
    // Fireballs build the chance up again.
    chance = std::max(kArmageddonFloor, chance - kArmageddonStep);
    for (const Ability& ability : f_.abilityList) {
        // The tower borrows the guardian's own Fireball, with its level, damage and number of
        // bolts.
        if (ability.name == "Fireball") return launchBolts(ability, tower, target);
    }
}

void GuardianCasting::castRingOfFire(const Ability& ability, Vec2 point) {
    // Without a duration the ring lasts only as long as the talent makes it.
    const double lifetime =
        ability.duration.value_or(0) + ability.durationPerTalent.value_or(0) * caster_.talent("Ring of Fire");
    field_.services.sounds.play("spell_ring_of_fire");
    later(std::string(ability.name), kEffectDelay, [this, ability, point, lifetime] {
        if (const GroundEffectItem* row = findGroundEffectByID(ability.groundEffectID.value_or(0))) {
            // The spell damage is read when the ring appears, not when the cast begins, while the
            // lifetime was already fixed at the cast.
            GroundEffect& ring =
                newGroundEffect(field_, {.g = &field_.layers.groundEffects,
                                         .position = point,
                                         .item = row,
                                         .damage = ability.baseDamage.value_or(0) * caster_.stats().spelldamage,
                                         .durationOverwrite = lifetime,
                                         .attacker = attackerRef(caster_.body()),
                                         .enemyList = &field_.monsters,
                                         .displayDamage = field_.display.isHeroDamageOn,
                                         .onKill = killReport()});
            field_.groundEffects.emplace_back(ring);
        }
        // Outside the row check, so the guardian becomes idle even when there is no ring to place.
        f_.currentAction = GuardianAction::Idle;
    });
}

void GuardianCasting::castTeleport(const Ability& ability, Vec2 point) {
    field_.services.sounds.play("spell_teleport");
    later(std::string(ability.name), kTeleportDelay, [this, ability, point] {
        BattleUnit& body = caster_.body();
        const Vec2 start = position();
        // Those who stand closest in the list's order travel along, each keeping its place beside the guardian.
        int carried = 0;
        // An ability without a transport count takes nobody along.
        const int capacity = ability.transportCount.value_or(0);
        for (const Ref<BattleUnit>& unit : monstersInside(start, ability.area.value_or(0))) {
            if (carried >= capacity) break;
            auto* monster = dynamic_cast<Monster*>(unit.get());
            // Units that are not monsters are passed over without using up capacity.
            if (!monster) continue;
            monster->addEnemy(body);
            // The offset is measured from the old position: with a start of (100, 100) and a
            // target of (400, 300), a monster at (120, 90) lands at (420, 290). The start was
            // stored first, so the result doesn't depend on when the guardian itself moves.
            monster->setPosition(point + (monster->position() - start));
            ++carried;
        }
        body.setPosition(point);

        // A burst where the guardian lands, with nothing to fly.
        const ProjectileItem& item = shotItem(ability);
        // Start and target are the same point and the size is 0, so only the impact with its area
        // and damage remains.
        field_.launcher->launch({.from = point,
                                 .size = 0,
                                 .item = &item,
                                 .targetPoint = point,
                                 .attacker = attackerRef(body),
                                 .enemies = &field_.monsters,
                                 .damage = ability.baseDamage.value_or(0) * caster_.stats().spelldamage,
                                 .displayDamage = field_.display.isHeroDamageOn,
                                 .onKill = killReport()});
        f_.currentAction = GuardianAction::Idle;
    });
}

}  // namespace drunvald
