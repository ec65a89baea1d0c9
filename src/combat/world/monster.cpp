/*
 * Builds a monster from its row and carries it through stats, look, life bar, auras and
 * impairments to its death and removal. updateStats recomputes the stats from the row, the scaling
 * and the running auras, so takeDamage and getAuraEffects call it after they change an aura. A
 * lethal hit goes from takeDamage to die, which leaves the body lying; killed books the reward,
 * and destroy hands the look and overlays back to the pool. The flags isAlive, notRecycled and
 * hasLeft_ mark these stages, so that none is gone through twice.
 */
#include "combat/world/monster.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/numbers.h"
#include "engine/stage/shape.h"

namespace drunvald {
namespace {

constexpr double kLifebarHeight = 2;
constexpr Color kLifeColor{0, 1, 0};
constexpr Color kDamageColor{1, 0, 0};
constexpr double kOverkillShare = 0.5;
constexpr double kStunResilienceStep = 0.2;
constexpr double kMostStunResilience = 0.9;
constexpr double kAuraTickMargin = 3;
constexpr double kReach = 0.5;
constexpr double kOffsetShare = 0.9;

}  // namespace

Monster* Monster::make(Group& parent, Battlefield& field, const MonsterParams& params) {
    if (!params.item || !params.item->base) return nullptr;
    return &parent.add<Monster>(field, params);
}

Monster::Monster(Group& parent, Battlefield& field, const MonsterParams& params)
    : BattleUnit(parent),
      item(*params.item),
      id(params.item->id),
      drop_ids(params.drop_ids),
      field_(field),
      params_(params),
      scaling_(MonsterScaling::of(item, params.spawn, field.services.multipliers)) {
    setPosition(params.position);
    level = scaling_.level;
    size = item.diameter() * field.blockSize;
    diameter = size;
    feet_offset = 0.5 * size;

    const MonsterStart start = monsterStart(item, params.spawn, scaling_, field.services.multipliers);
    hp = maxHp = start.hp;
    defence.damageRed = start.damageRed;
    if (start.damageRedMulti) defence.damageRedMulti = *start.damageRedMulti;
    defence.dodge = start.dodge;
    metalScraps = start.metalScraps;
    monsterCore = start.monsterCore;
    enemies_ = params.enemies ? params.enemies : &field.allies;

    // Must come before dress, which picks its sequence by the speed found here, and before path_
    // is set, so that the change of speed starts no walk yet.
    updateStats();
    remainingActionCooldown_ = stats.actioncooldown / 2;
    if (!params.hide_lifebar) addLifebar();
    dress();
    if (!params.fixedCoordinates) placeInBlock();
    if (params.duration) remainingDuration_ = (*params.duration + 1) * 1000 / field.actionInterval;
    updateLifebar();
    if (params.path) {
        path_ = params.path;
        continuePath();
    }
    for (const int attack : item.specialAttacks) addSpecialAttack(attack);
    if (!params.mutedSpawn) {
        const std::string_view sound = item.spawnsound.empty() ? item.base->spawnsound : item.spawnsound;
        if (!sound.empty()) field.services.sounds.play(sound);
    }
}

// The look comes from the pool when an earlier monster of the same row has left one.
void Monster::dress() {
    CatalogueSprite* look = field_.looks.take(std::to_string(id), *this);
    if (look) {
        // A pooled look may still have the colour of its last owner, such as the grey of stealth,
        // so it is set afresh even for a row without a colour.
        look->fillColor = item.fillColor.value_or(kWhite);
    } else {
        look = &field_.services.sprites.make(item.look(), *this, {.size = size, .fillColor = item.fillColor});
    }
    look->timeScale = std::max(0.5, field_.pace.speedMode);
    look->setPosition({0, size * item.y_offset});
    feet_offset += size * item.y_offset;
    look->setSequence(stats.speed > 0 ? "_WALK" : "_IDLE");
    if (field_.display.isMonsterAnimeOn) {
        look->play();
    } else {
        look->pause();
    }
    look_ = *look;
}

void Monster::placeInBlock() {
    // In a block of 64 a monster of 40 has 12 pixels of room on each side and moves by at most
    // 10.8, so it stays inside. One that fills its block is not moved.
    if (field_.blockSize <= size) return;
    const double room = (field_.blockSize - size) / 2;
    offset_ = {field_.services.random.whole(-room, room) * kOffsetShare,
               field_.services.random.whole(-room, room) * kOffsetShare};
    translate(offset_);
}

double lifebarRise(const MonsterItem& item, const SpriteCatalogue& sprites, double size) {
    // The look is lifted by the row's offset; a figure drawn larger than the monster reaches above half its size.
    return std::max(0.5 * size, sprites.figureTop(item.look(), size) - size * item.y_offset);
}

void Monster::addLifebar() {
    const Vec2 place{0, -lifebarRise(item, field_.services.sprites, size) - kLifebarHeight};
    lifebar_ = &add<Rect>(place, Size{0.5 * size, kLifebarHeight}, kLifeColor);
    damageBar_ = &add<Rect>(place, Size{0, kLifebarHeight}, kDamageColor);
    // Anchored at its right edge, so that the damage grows leftwards from the end of the life bar.
    damageBar_->setAnchor(1, 0.5);
}

void Monster::updateLifebar() {
    if (!notRecycled || !lifebar_) return;
    // A bar 20 wide shows 5 of damage at 75 of 100 life. Life below 0 fills it, and life above the
    // maximum leaves it empty.
    const double width = lifebar_->width() * std::min(1 - hp / maxHp, 1.0);
    damageBar_->setSize({std::max(width, 0.0), kLifebarHeight});
    damageBar_->x = lifebar_->x + lifebar_->width() / 2;
    lifebar_->isVisible = damageBar_->isVisible = !overkill;
    lifebar_->toFront();
    damageBar_->toFront();
}

void Monster::updateStats() {
    if (!isStanding()) return;
    const double oldSpeed = stats.speed;
    stats = monsterStats(item, params_.spawn, scaling_, field_.services.multipliers, field_.pace, defence.brokenArmour,
                         auras_, field_.actionInterval);
    defence.armour = stats.armour;
    defence.resistances = stats.resistances;
    offence.crit = stats.crit;
    offence.critMultiplier = stats.critMultiplier;
    offence.Armourpenetration = stats.Armourpenetration;
    if (look_) {
        look_->fillColor = stats.stealth ? Color{0.7, 0.7, 0.7, 0.5} : item.fillColor.value_or(kWhite);
    }
    // A timed leg keeps the speed it was started with, so the walk is broken off and begun again.
    // A monster that fights or has left its path is not walking it and is left alone.
    if (oldSpeed != stats.speed && !enemy_ && path_ && !notOnPath_) {
        cancelWalk();
        continuePath();
    }
}

// Decides on death but leaves hp as it is: the damage, capped by frost armour, goes back to the
// caller. A hit ends stealth whatever its size, and the stats follow at once. The isAlive test
// keeps a second lethal hit from starting death again.
double Monster::takeDamage(const IncomingDamage& incoming) {
    double damage = frostArmourCap(incoming.damage, maxHp, auras_);
    if (auras_.running(AuraEffectName::Stealth)) {
        auras_.end(AuraEffectName::Stealth);
        updateStats();
    }
    if (hp <= damage && isAlive) die(incoming, damage);
    return damage;
}

void Monster::die(const IncomingDamage& incoming, double damage) {
    isAlive = false;
    // Without this, the end of the death sequence would set off a shot or buff that still waits
    // for the look to end.
    volley_.cancelAll();
    special_.cancelAll();
    afterLook_.clear();
    const std::string_view sound = !item.deathSound.empty() ? item.deathSound
                                   : item.base->deathSounds.empty()
                                       ? std::string_view()
                                       : field_.services.random.pick(item.base->deathSounds);
    if (!sound.empty()) field_.playSound(sound, position());
    // Overkill needs a hit of more than half the maximum life: with 100 life a hit of 60 counts
    // (100 < 120), one of 50 does not.
    overkill = maxHp < damage / kOverkillShare;
    cancelWalk();
    if (look_) look_->yScale = std::abs(look_->yScale);
    playLook(overkill && look_ && look_->hasSequence("_DEATH_OVERKILL") ? "_DEATH_OVERKILL" : "_DEATH");
    if (lifebar_) lifebar_->isVisible = damageBar_->isVisible = false;
    if (incoming.onKill) incoming.onKill(*this);
}

void Monster::playLook(std::string_view sequence) {
    if (!look_) return;
    look_->setSequence(sequence);
    if (field_.display.isMonsterAnimeOn) look_->play();
}

// Once notRecycled is false, updateLifebar does nothing, so the bars hidden here stay hidden. A
// null killer books the death without experience; otherwise a difficulty of 4 and a rewardMulti of
// 1.5 give 6.
void Monster::killed(BattleUnit* killer) {
    if (!notRecycled) return;
    notRecycled = false;
    if (killer) killer->receiveExperience(difficulty() * rewardMulti(), *this);
    if (lifebar_) lifebar_->isVisible = damageBar_->isVisible = false;
    if (!item.achID.empty() && field_.host) field_.host->reportAchievement(item.achID);
    field_.timers().after(*this, kKilledDelay, [this] { destroy(false); });
}

void Monster::destroy(bool now) {
    isAlive = false;
    isVisible = false;
    volley_.cancelAll();
    special_.cancelAll();
    afterLook_.clear();
    cancelWalk();
    const auto leave = [this] {
        // destroy may be called again while a delayed call waits. Only the first to get here hands
        // back the look, so it cannot enter the pool twice.
        if (std::exchange(hasLeft_, true)) return;
        if (!field_.host) {
            remove();
            return;
        }
        if (look_) field_.looks.give(std::to_string(id), *look_);
        for (const Ref<CatalogueSprite>& overlay : overlays_) {
            if (overlay) field_.looks.give(overlay->id, *overlay);
        }
        remove();
    };
    if (now) {
        leave();
    } else {
        field_.timers().after(*this, kDestroyDelay, leave);
    }
}

void Monster::getAuraEffects(const AuraItem& aura, Vec2 origin, double range, double seconds, ElementId /*source*/) {
    if (!isStanding()) return;
    // A range of 0 skips the test. Otherwise half the monster's size is added: a range of 100
    // reaches a monster of 40 up to 120 pixels away.
    if (range > 0 && distance(position(), origin) > range + kReach * size) return;
    for (const AuraEffect& effect : aura.effects) {
        if (effect.instantEffect) {
            if (effect.heal && hp < maxHp) {
                hp = std::min(maxHp, hp + maxHp * effect.value);
                updateLifebar();
            }
            continue;
        }
        // Four seconds at 50 ms a tick become 83 ticks; the three extra ones keep an aura from
        // lapsing just before it is renewed.
        auras_.take(effect, seconds * 1000 / field_.actionInterval + kAuraTickMargin);
        if (effect.sprite) {
            newTopAnimationSprite(std::string(auraEffectKey(effect.name)), *effect.sprite, effect.sizeMultiplier, 0);
        }
    }
    updateStats();
}

void Monster::getStatusImpaired(const StatusImpairment& status) {
    if (!isAlive || status.duration <= 0) return;
    const double ticks = status.duration * 1000 / field_.actionInterval;
    if (status.stun) {
        // Each stun shortens the later ones: while nothing lowers the resilience, stuns of 40
        // ticks last 40, 32, 24, 16, 8 and then 4. The new length replaces what was left of the
        // old one.
        stunned_ = ticks * (1 - stunResilience_);
        stunResilience_ = std::min(kMostStunResilience, stunResilience_ + kStunResilienceStep);
        cancelWalk();
        notOnPath_ = true;
        if (look_) look_->pause();
        newTopAnimationSprite("Stun", SpriteKind::Stun, 0.35, -0.3);
    }
    if (status.taunt) taunted_ = ticks;
    if (status.root) {
        rooted_ = ticks;
        cancelWalk();
        if (look_ && look_->sequence() == "_WALK") look_->pause();
        notOnPath_ = true;
        if (status.sprite) {
            rootOverlay_ = std::string(factoryName(*status.sprite));
            newTopAnimationSprite(rootOverlay_, *status.sprite, 1, status.y_offset + 0.5 * item.y_offset);
        } else {
            newTopAnimationSprite("Freeze", SpriteKind::Frozen, 1, 0);
        }
    }
}

void Monster::onArmourBroken() {
    newTopAnimationSprite("ArmourBreak", SpriteKind::Armourbreak, 0.6, -0.7);
}

void Monster::newTopAnimationSprite(const std::string& overlayId, SpriteKind kind, double scale, double yFactor) {
    if (hasTopAnimationSprite(overlayId)) return;
    CatalogueSprite* overlay = field_.looks.take(overlayId, *this);
    if (!overlay) overlay = &field_.services.sprites.make(kind, *this, {.size = size, .id = overlayId});
    overlay->id = overlayId;
    const ImageSheet& sheet = field_.services.sprites.sheet(kind);
    // Set for pooled overlays too, whose last monster may have had another size. A monster of 40,
    // frames 80 high and a scale of 0.35 give 0.175, so the overlay is 14 pixels high.
    overlay->setScale(size / sheet.frameSize.height * scale);
    overlay->setPosition({0, size * yFactor});
    overlay->toFront();
    overlay->setSequence("_ACTIVE");
    if (field_.display.isMonsterAnimeOn) {
        overlay->play();
    } else {
        // With animations off, a still from the middle stands for the effect: frame 5 of 9.
        overlay->setFrame((overlay->numFrames() + 1) / 2);
        overlay->pause();
    }
    std::erase_if(overlays_, [](const Ref<CatalogueSprite>& held) { return !held; });
    overlays_.emplace_back(*overlay);
}

// A held overlay may meanwhile belong to the pool or to another monster, so it counts only while
// this monster is its parent.
bool Monster::hasTopAnimationSprite(const std::string& overlayId) const {
    return std::ranges::any_of(overlays_, [&](const Ref<CatalogueSprite>& held) {
        return held && held->parent() == this && held->id == overlayId;
    });
}

void Monster::removeTopAnimationSprite(const std::string& overlayId) {
    const auto found = std::ranges::find_if(overlays_, [&](const Ref<CatalogueSprite>& held) {
        return held && held->parent() == this && held->id == overlayId;
    });
    if (found == overlays_.end()) return;
    field_.looks.give(overlayId, **found);
    overlays_.erase(found);
}

}  // namespace drunvald
