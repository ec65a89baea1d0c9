/*
 * Gives a monster its special attacks and runs them. Once a tick useSpecialAttacks counts down the
 * clocks and passes a ready attack to the method for its kind, whose Outcome decides the next
 * wait. An attack with a sequence stops the walk through playStanding and finishes in a callback
 * when the look ends; death or removal drops that callback. Time passes in between, so targets are
 * tested again before a shot or buff reaches them.
 */
#include <algorithm>
#include <cmath>
#include <utility>

#include "combat/world/monster.h"
#include "engine/core/numbers.h"

namespace drunvald {
namespace {

constexpr double kRestartShare = 0.75;
constexpr double kRestartSpread = 0.5;
constexpr double kRetryShare = 0.1;
constexpr double kFirstWaitShare = 0.25;
/// A unit with more attacks than this spreads them out.
constexpr std::size_t kSpreadAbove = 3;
constexpr double kShotSize = 0.25;
constexpr double kDeflectReach = 0.6;

}  // namespace

void Monster::addSpecialAttack(int attackId, std::optional<double> start) {
    if (!isAlive) return;
    if (std::ranges::any_of(specialAttacks_, [&](const SpecialAttack& held) { return held.item->id == attackId; })) {
        return;
    }
    const MonsterAttack* attack = findMonsterAttackByID(attackId);
    if (!attack) return;
    const double ticksPerSecond = 1000 / field_.actionInterval;
    SpecialAttack entry{.item = attack, .cooldown = attack->cooldown * ticksPerSecond * params_.cdModifier};
    if (start) {
        entry.remainingCooldown = *start;
    } else {
        // With a cooldown of 20, an incStartVariety of 0.75 and an incStartCD of 2, the wait is 5
        // to 15 random seconds plus 2, or 140 to 340 ticks of 50 ms. cdModifier scales the later
        // cooldowns but not this wait.
        const int seconds = field_.services.random.whole(kFirstWaitShare * attack->cooldown,
                                                         attack->incStartVariety * attack->cooldown);
        entry.remainingCooldown = (seconds + attack->incStartCD) * ticksPerSecond;
    }
    specialAttacks_.push_back(entry);
}

BattleUnit* Monster::getEligibleEnemy(double reach) const {
    if (!enemies_) return nullptr;
    std::vector<BattleUnit*> found;
    for (const Ref<BattleUnit>& unit : *enemies_) {
        if (stands(unit) && distance(unit->position(), position()) <= reach) found.push_back(unit.get());
    }
    if (found.empty()) return nullptr;
    return field_.services.random.pick(found);
}

// The last step of a tick. An attack may spawn units into the battle's list, so the entries are walked by index.
void Monster::useSpecialAttacks() {
    // Fixed before the pass, so an attack added during it waits for the next tick.
    const std::size_t count = specialAttacks_.size();
    for (std::size_t index = 0; index < count && isStanding(); ++index) {
        if (specialAttacks_[index].remainingCooldown > 0) {
            --specialAttacks_[index].remainingCooldown;
            continue;
        }
        // Refers to the record and not to the entry, so it stays valid if specialAttacks_ grows
        // and moves its entries.
        const MonsterAttack& attack = *specialAttacks_[index].item;
        const Outcome outcome = std::visit(
            [this](const auto& kind) {
                using Kind = std::decay_t<decltype(kind)>;
                if constexpr (std::is_same_v<Kind, SpawnAttack>) return spawnAttack(kind);
                if constexpr (std::is_same_v<Kind, ProjectileAttack>) return projectileAttack(kind);
                if constexpr (std::is_same_v<Kind, BuffAttack>) return buffAttack(kind);
                if constexpr (std::is_same_v<Kind, DeflectionAttack>) return deflectionAttack(kind);
            },
            attack.type);
        switch (outcome) {
            case Outcome::Used: restartCooldown(index); break;
            case Outcome::NothingFound:
                // With a cooldown of 200 ticks the next try waits 20, whereas StayReady leaves the
                // attack to be tried on every tick.
                specialAttacks_[index].remainingCooldown = kRetryShare * specialAttacks_[index].cooldown;
                break;
            case Outcome::StayReady: break;
            case Outcome::EndPass: return;
        }
    }
}

void Monster::restartCooldown(std::size_t used) {
    SpecialAttack& entry = specialAttacks_[used];
    // Lies between 0.75 and 1.25 of the cooldown, 150 to 250 ticks for one of 200, so that equal
    // attacks do not stay in step.
    entry.remainingCooldown =
        kRestartShare * entry.cooldown + field_.services.random.whole(0, kRestartSpread * entry.cooldown);
    // With four attacks or more, a use holds back the others by one second, 20 ticks at 50 ms, so
    // that several ready ones do not all go off in one pass.
    if (specialAttacks_.size() <= kSpreadAbove) return;
    for (std::size_t index = 0; index < specialAttacks_.size(); ++index) {
        if (index != used) specialAttacks_[index].remainingCooldown += 1000 / field_.actionInterval;
    }
}

// A second cast that starts before the first has ended takes over the look; both finish when it ends, so neither
// is lost.
void Monster::playStanding(std::string_view sequence, std::string_view fallback, std::function<void(bool)> done) {
    // Read before the walk is stopped. A second cast that joins the first finds notOnPath_ already
    // set and gets false, so it is the first one's callback that sends the monster back to its
    // path.
    const bool wasWalking = !notOnPath_;
    cancelWalk();
    notOnPath_ = true;
    if (!look_) return done(wasWalking);
    look_->setSequence(look_->hasSequence(sequence) ? sequence : fallback);
    // Played even when monster animations are switched off, because the callbacks wait for its
    // end.
    look_->play();
    if (afterLook_.empty()) {
        look_->ended.add(special_, [this] {
            // Listener and list are cleared before the callbacks run, so that one of them can
            // start a new sequence, which then finds afterLook_ empty and listens afresh.
            special_.cancelAll();
            std::vector<std::function<void()>> waiting = std::exchange(afterLook_, {});
            for (const std::function<void()>& finish : waiting) finish();
        });
    }
    afterLook_.push_back([wasWalking, done = std::move(done)] { done(wasWalking); });
}

Monster::Outcome Monster::projectileAttack(const ProjectileAttack& attack) {
    const double reach = attack.range * field_.blockSize;
    BattleUnit* found = getEligibleEnemy(reach);
    if (!found) {
        // With no enemy_ of its own, a staySafe monster walks on while no foe is in reach and
        // stops below as soon as one is.
        if (item.staySafe && notOnPath_ && !enemy_) continuePath();
        return Outcome::NothingFound;
    }
    if (item.staySafe && !notOnPath_ && !enemy_) {
        cancelWalk();
        notOnPath_ = true;
        playLook("_IDLE");
    }
    const double measured = distance(found->position(), position());
    if (measured >= reach) return Outcome::NothingFound;
    if (!attack.shootAnimation) {
        fireAt(attack, found->position());
        return Outcome::Used;
    }
    const Ref<BattleUnit> target = *found;
    // measured is the distance at the start of the sequence, while fireVolley aims at where the
    // target stands at its end.
    playStanding("_SHOOT", "_ATTACK", [this, &attack, target, measured](bool wasWalking) {
        if (wasWalking) continuePath();
        if (isStanding() && stands(target)) fireVolley(attack, target, measured);
    });
    startWalking(found->x - x, 1);
    return Outcome::Used;
}

void Monster::fireAt(const ProjectileAttack& attack, Vec2 point) {
    if (!field_.launcher) return;
    field_.launcher->launch({.from = shotOrigin(),
                             .size = kShotSize * size,
                             .projectileID = attack.projectileID,
                             .targetPoint = point,
                             .attacker = attackerRef(*this),
                             .enemies = enemies_,
                             .damage = stats.damage,
                             .displayDamage = field_.display.isHeroDamageOn,
                             .fillColor = attack.fillColor});
}

// The first shot of a volley goes where the target stands; the others scatter round it, the more the farther it was.
void Monster::fireVolley(const ProjectileAttack& attack, const Ref<BattleUnit>& target, double measured) {
    Random& random = field_.services.random;
    const double extra = std::floor(attack.additionalProjectiles);
    // The fraction is a chance: 2 projectiles with 1.3 additional ones give 3 shots, and a fourth
    // in about 30 of 100 volleys.
    const double share = attack.additionalProjectiles - extra;
    int count = attack.projectiles + static_cast<int>(extra);
    if (share > 0 && share >= random.real()) ++count;
    const Vec2 aim = target->position();
    const double area = attack.area * field_.blockSize;
    // At half the full reach, a stray of 1 gives 0.5, so an area of one 64-pixel block shifts a
    // shot by up to 32 pixels on each axis.
    const double scatter = attack.stray * measured / (attack.range * field_.blockSize);
    for (int shot = 0; shot < count; ++shot) {
        if (shot == 0) {
            fireAt(attack, aim);
            continue;
        }
        const double dx = random.whole(-area, area) * scatter;
        const double dy = random.whole(-area, area) * scatter;
        fireAt(attack, aim + Vec2{dx, dy});
    }
}

const UnitList& Monster::ownSide() const {
    return enemies_ == &field_.monsters ? field_.allies : field_.monsters;
}

std::vector<Ref<BattleUnit>> Monster::buffCandidates(const BuffAttack& attack, double reach) const {
    // The first effect alone decides who qualifies, so the list must not be empty; buffAttack
    // turns an empty one away beforehand.
    const AuraEffect& first = attack.effects.front();
    const auto passes = [&](const Monster& unit, bool checkDamaged) {
        if (!unit.isStanding()) return false;
        if (first.maximumHP && unit.hp > unit.maxHp * *first.maximumHP) return false;
        if (checkDamaged && first.damaged && unit.hp >= unit.maxHp) return false;
        if (first.infight && *first.infight != (unit.enemy_ != nullptr)) return false;
        // A lasting effect that already runs keeps the unit out unless it may be reapplied, so
        // that the cast is not spent on it.
        return first.instantEffect || first.reapply || !unit.returnAuraEffectByName(first.name);
    };
    std::vector<Ref<BattleUnit>> candidates;
    // Without a reach the buff is for the caster alone, who qualifies even when unhurt.
    if (reach <= 0) {
        if (passes(*this, false)) candidates.emplace_back(const_cast<Monster&>(*this));
        return candidates;
    }
    for (const Ref<BattleUnit>& unit : ownSide()) {
        const auto* other = dynamic_cast<const Monster*>(unit.get());
        if (other && distance(other->position(), position()) < reach && passes(*other, true)) {
            candidates.push_back(unit);
        }
    }
    return candidates;
}

Monster::Outcome Monster::buffAttack(const BuffAttack& attack) {
    if (attack.effects.empty()) return Outcome::NothingFound;
    const double reach = attack.range * field_.blockSize;
    std::vector<Ref<BattleUnit>> candidates = buffCandidates(attack, reach);
    if (candidates.empty()) return Outcome::NothingFound;
    const Ref<BattleUnit> pick = field_.services.random.pick(candidates);
    const double facing = pick->x - x;
    playStanding("_CAST", "_ATTACK",
                 [this, &attack, candidates = std::move(candidates), pick, reach](bool wasWalking) mutable {
                     if (wasWalking) continuePath();
                     castBuff(attack, std::move(candidates), pick, reach);
                     if (paused_ && look_) look_->pause();
                 });
    startWalking(facing, 1);
    return Outcome::Used;
}

void Monster::castBuff(const BuffAttack& attack, std::vector<Ref<BattleUnit>> candidates, const Ref<BattleUnit>& pick,
                       double reach) {
    const AuraItem aura{.tag = AuraTag::Buff, .effects = attack.effects};
    // Without targets only the picked unit gets the buff. The candidates date from the start of
    // the cast: one that has fallen is skipped, and a monster that has walked further away than
    // the reach and half its size refuses the aura itself.
    if (!attack.targets) candidates = {pick};
    for (const Ref<BattleUnit>& unit : candidates) {
        if (stands(unit)) unit->getAuraEffects(aura, position(), reach, attack.duration);
    }
}

// Shots of its own side are never knocked back: they carry the same list of victims as the monster.
Monster::Outcome Monster::deflectionAttack(const DeflectionAttack& attack) {
    const auto found = std::ranges::find_if(field_.deflectableList, [&](const Ref<Deflectable>& shot) {
        // A shot without a list of victims counts as foreign. A monster of 50 catches what is less
        // than 30 pixels away.
        return shot && shot->isFlying() && (!shot->victims() || shot->victims() != enemies_) &&
               distance(shot->where(), position()) < kDeflectReach * size;
    });
    if (found == field_.deflectableList.end()) return Outcome::StayReady;
    Deflectable& shot = **found;
    // Must be read here: playStanding finds notOnPath_ already set, which is why the callback
    // below ignores its own argument.
    const bool wasWalking = !notOnPath_;
    cancelWalk();
    notOnPath_ = true;
    if (BattleUnit* target = getEligibleEnemy(attack.range * field_.blockSize)) {
        // The old shot ends first; the new one flies at once with this monster's damage and
        // victims, without waiting for the sequence.
        const DeflectedShot back = shot.deflect();
        if (field_.launcher) {
            field_.launcher->launch({.from = back.from,
                                     .size = back.size,
                                     .projectileID = back.projectileID,
                                     .targetPoint = target->position(),
                                     .attacker = attackerRef(*this),
                                     .enemies = enemies_,
                                     .damage = stats.damage,
                                     .displayDamage = field_.display.isHeroDamageOn,
                                     .fillColor = back.fillColor});
        }
    } else {
        shot.shootDown();
    }
    playStanding("_DEFLECT", "_ATTACK", [this, wasWalking](bool) {
        if (wasWalking) continuePath();
    });
    return Outcome::Used;
}

}  // namespace drunvald
