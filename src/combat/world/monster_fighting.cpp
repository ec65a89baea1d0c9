/*
 * Runs a monster's fight tick by tick. performAction counts down auras and statuses, lets a
 * sentinent unit look for foes and, once the cooldown is up, hands enemy_ to attackEnemy, which
 * shoots a volley or strikes. A strike first closes in on a slot beside the foe and lands its blow
 * after a delay, while a volley leaves when the shooting sequence ends. enemy_ is the foe being
 * fought; the two lists hold the foes that a sentinent unit has gathered.
 */
#include <algorithm>
#include <cmath>

#include "combat/rows/projectile_items.h"
#include "combat/world/monster.h"
#include "engine/core/numbers.h"

namespace drunvald {
namespace {

// This and kSlotReach are multiples of the touching distance, half the sum of both diameters. With
// two units of 40 that is 40: blows are struck from up to 48 away, and a slot lies 38 from the
// foe.
constexpr double kInReach = 1.2;
constexpr double kSlotReach = 0.95;
constexpr double kSlotSpread = 0.7;
constexpr double kChaseReach = 1.5;
constexpr double kMeleeSearch = 1.08;
constexpr int kMostFoes = 10;
constexpr double kEngageReach = 1.25;
constexpr double kEngageStep = 0.05;
constexpr double kShotSize = 0.2;

bool holds(const std::vector<Ref<BattleUnit>>& list, const BattleUnit& unit) {
    return std::ranges::any_of(list, [&](const Ref<BattleUnit>& held) { return held.get() == &unit; });
}

}  // namespace

// enemy_ has to go first, because continuePath refuses to walk while it is set. A stunned or
// rooted monster walks on later, when countDownStatuses ends the status.
void Monster::freeEnemyList() {
    enemy_ = nullptr;
    continuePath();
}

void Monster::updateEnemyList() {
    std::erase_if(enemyList_, [](const Ref<BattleUnit>& unit) { return !unit || !unit->isAlive; });
    std::erase_if(rangeEnemyList_, [](const Ref<BattleUnit>& unit) { return !unit || !unit->isAlive; });
    if (enemyList_.empty() && rangeEnemyList_.empty()) enemy_ = nullptr;
}

void Monster::attackEnemy(BattleUnit& foe) {
    if (foe.hp <= 0 || stunned_ > 0) return freeEnemyList();
    // The item's own range and projectile override those of its base, and a value missing from
    // both counts as 0, which leads to a strike. So does a missing enemies_ list.
    if (item.range.value_or(item.base->range.value_or(0)) > 0 &&
        item.projectileID.value_or(item.base->projectileID.value_or(0)) > 0 && enemies_) {
        return shootVolley(foe);
    }
    strike(foe);
}

void Monster::shootVolley(BattleUnit& foe) {
    const double reach = item.range.value_or(item.base->range.value_or(0)) * field_.blockSize;
    const auto inReach = [&](const Ref<BattleUnit>& unit) {
        return stands(unit) && distance(unit->position(), position()) < reach;
    };
    std::vector<Ref<BattleUnit>> targets;
    const bool sentient = item.base->sentinent;
    if (sentient && params_.projectileCount > 1) {
        int count = static_cast<int>(params_.projectileCount);
        // The fraction is the chance of one more target: a count of 2.4 gives two, and a draw of
        // 0.4 or less makes it three.
        if (params_.projectileCount - count >= field_.services.random.real()) ++count;
        for (const auto* list : {&enemyList_, &rangeEnemyList_}) {
            for (const Ref<BattleUnit>& unit : *list) {
                if (static_cast<int>(targets.size()) < count && inReach(unit)) targets.push_back(unit);
            }
        }
    } else if (inReach(Ref<BattleUnit>(foe))) {
        targets.emplace_back(foe);
    }
    // With no target in reach the turn is still spent, since performAction restarts the cooldown
    // afterwards.
    if (targets.empty()) return playLook("_IDLE");

    look_->setSequence(look_->hasSequence("_SHOOT") ? "_SHOOT" : "_ATTACK");
    look_->play();
    // A volley still waiting for its sequence to end is dropped here, and the listener removes
    // itself when it runs, so a looping sequence does not fire the same volley again.
    volley_.cancelAll();
    look_->ended.add(volley_, [this, targets] {
        volley_.cancelAll();
        if (!field_.launcher) return;
        for (const Ref<BattleUnit>& target : targets) {
            field_.launcher->launch(
                {.from = shotOrigin(),
                 .size = kShotSize * size,
                 .projectileID = item.projectileID.value_or(item.base->projectileID.value_or(0)),
                 .target = target,
                 .attacker = attackerRef(*this),
                 .enemies = enemies_,
                 .damage = stats.damage * (kMinDamageMulti + kDamageRange * field_.services.random.real()),
                 .displayDamage = field_.display.isHeroDamageOn});
        }
    });
}

// Monsters that fight one foe stand round it in rows of their own, so that they do not crowd into one spot.
Vec2 Monster::attackSlot(const BattleUnit& foe) const {
    const double reach = size / 2 + foe.diameter / 2;
    const bool foeOnLeft = foe.x < x;
    const double baseY = foe.y;
    std::vector<double> rows;
    for (const Ref<BattleUnit>& unit : field_.monsters) {
        const auto* other = dynamic_cast<const Monster*>(unit.get());
        // The row of each other living monster with an enemy counts, whichever foe it fights. One
        // that has no slot yet counts with its present y.
        if (!other || other == this || other->hp <= 0 || !other->enemy_) continue;
        rows.push_back(roundHalfUp(other->hasSlot_ ? other->slot_.y : other->y));
    }
    const auto taken = [&](double row) {
        return std::ranges::any_of(rows, [&](double held) { return std::abs(held - row) <= 1; });
    };
    double row = roundHalfUp(baseY);
    if (const int tries = static_cast<int>(rows.size()); tries > 0) {
        // Tries alternate above and below the foe's own row and move outwards. With four others
        // and a foe of diameter 40 at y 100 the step is 7, so the rows tried are 100, 93, 107, 86
        // and 114. The last one is used even if it is taken.
        const double step = kSlotSpread * foe.diameter / tries;
        for (int attempt = 0; attempt < tries && taken(row); ++attempt) {
            const int ring = attempt / 2 + 1;
            row = roundHalfUp(attempt % 2 == 0 ? baseY - ring * step : baseY + ring * step);
        }
    }
    // Puts the slot on a circle just inside touching distance, on the side where the monster
    // already is. At a radius of 38, a row 14 off the foe's centre gives about 35.3 across. The
    // max keeps the root from a negative number when the row lies outside the circle.
    const double across = std::sqrt(std::max(0.0, std::pow(kSlotReach * reach, 2) - std::pow(row - foe.y, 2)));
    return {foeOnLeft ? foe.x + across : foe.x - across, row};
}

void Monster::strike(BattleUnit& foe) {
    const double apart = distance(foe.position(), position());
    const double reach = size / 2 + foe.diameter / 2;
    slot_ = attackSlot(foe);
    hasSlot_ = true;
    const bool canStep = stats.speed > 0 && rooted_ <= 0;
    // Too far for a blow, so this turn goes into the chase. A monster that cannot step keeps its
    // enemy and waits.
    if (apart > kInReach * reach) {
        if (!canStep) return;
        cancelWalk();
        bool found = false;
        if (path_ && distance(slot_, position()) < kChaseReach * field_.blockSize) {
            for (std::size_t index = pathIndex_; index < path_->size(); ++index) {
                const Vec2 waypoint = (*path_)[index] + offset_;
                // Looks for a path point ahead that is within a block of the slot and closer to
                // the slot than to the monster. Moving pathIndex_ there lets the path resume near
                // the fight instead of leading back.
                if (distance(waypoint, slot_) < distance(waypoint, position()) &&
                    distance(waypoint, slot_) <= field_.blockSize) {
                    pathIndex_ = index;
                    found = true;
                    break;
                }
            }
        }
        // A foe that would draw the monster away from its path is given up, unless a taunt or
        // ignoreExitPull holds the monster to it.
        if (!found && taunted_ <= 0 && !stats.ignoreExitPull) return freeEnemyList();
        walkStraightTo(slot_, [this] {
            // Arrival clears the cooldown, so the next performAction strikes without a further
            // wait.
            remainingActionCooldown_ = 0;
            transitionComplete();
        });
        startWalking(foe.x - x, 1);
        return;
    }
    if (canStep && (apart > reach || y != slot_.y)) {
        move({.time = distance(position(), slot_) * stats.speed / field_.blockSize,
              .x = slot_.x,
              .y = slot_.y,
              .tag = kMoveTag});
    }
    playLook("_ATTACK");
    startWalking(foe.x - x, 1);
    // The foe is held by Ref because it may be gone when the delay ends, which landBlow checks.
    // Keeping the timer in blow_ lets onPause hold the blow back.
    blow_ = field_.timers().after(*this, kBlowDelay, [this, target = Ref<BattleUnit>(foe)] { landBlow(target); });
}

void Monster::landBlow(const Ref<BattleUnit>& foe) {
    auto* site = dynamic_cast<Monster*>(foe.get());
    // A monster with a constructionID adds to a standing site instead of damaging it. Against
    // other targets its blow deals damage as usual.
    if (constructionID && site && site->isStanding() && site->item.needsConstruction > 0) {
        addConstructionBlow(*site);
    } else if (foe) {
        dealDamage(field_.damageContext(), *foe,
                   {.damage = stats.damage,
                    .attacker = this,
                    .damageType = DamageType::Physical,
                    .damageElement = stats.damageType,
                    .displayDamage = field_.display.isHeroDamageOn});
    }
    if (!isStanding()) return;
    const bool atSlot = roundHalfUp(x) == roundHalfUp(slot_.x) && roundHalfUp(y) == roundHalfUp(slot_.y);
    if (look_) {
        look_->setSequence(atSlot ? "_IDLE" : "_WALK");
        if (!paused_ && field_.display.isMonsterAnimeOn) look_->play();
    }
    // Stealth lasts until the first blow lands; the stats are then worked out again without it.
    if (auras_.running(AuraEffectName::Stealth)) {
        auras_.end(AuraEffectName::Stealth);
        updateStats();
    }
}

void Monster::performAction() {
    if (!field_.host || !field_.host->isGuardianAlive() || !isStanding()) return;
    if (auras_.countDown([this](const AuraEffect& effect) {
            if (effect.sprite) removeTopAnimationSprite(std::string(auraEffectKey(effect.name)));
        })) {
        updateStats();
    }
    regenerate();
    countDownStatuses();
    // countDownStatuses may just have ended the monster's limited lifetime, so nothing after this
    // may assume that it still stands.
    if (!isStanding()) return;
    if (item.base->sentinent) searchForFoes();

    // The countdown also runs without an enemy and may fall below zero, so a monster that has been
    // idle long enough attacks a new foe at once.
    if (--remainingActionCooldown_ <= 0 && enemy_) {
        attackEnemy(*enemy_);
        remainingActionCooldown_ = stats.actioncooldown;
    }
    if (stands(enemy_)) startWalking(enemy_->x - x, 1);
    takePoisonTick();
    // Standing is checked once more because the poison tick may have killed the monster.
    if (isStanding() && stunned_ <= 0) useSpecialAttacks();
}

void Monster::regenerate() {
    if (stats.inFightRegen <= 0 || --regenCountdown_ > 0) return;
    // Restarts even at full health. An actionInterval of 50 gives one gain every 20 calls, and a
    // rate of 0.02 with maxHp 200 adds 4 hp each time, capped at maxHp.
    regenCountdown_ = 1000 / field_.actionInterval;
    if (hp >= maxHp) return;
    hp = std::min(maxHp, hp + maxHp * stats.inFightRegen);
    updateLifebar();
}

void Monster::countDownStatuses() {
    // Called when a stun or a root ends. If the other status still holds, continuePath just marks
    // the monster as off its path, and the later ending calls it again.
    const auto resume = [this] {
        if (notOnPath_ && !enemy_) continuePath();
    };
    if (stunned_ > 0 && --stunned_ <= 0) {
        if (look_) look_->play();
        resume();
        removeTopAnimationSprite("Stun");
    }
    if (remainingDuration_ && --*remainingDuration_ <= 0) {
        // Cleared before the death is dealt with, so that the lifetime cannot run out twice.
        remainingDuration_.reset();
        hp = 0;
        takeDamage({.damage = 1});
    }
    if (taunted_ > 0) --taunted_;
    if (rooted_ > 0 && --rooted_ <= 0) {
        if (look_) look_->play();
        resume();
        if (!rootOverlay_.empty()) removeTopAnimationSprite(rootOverlay_);
        removeTopAnimationSprite("Freeze");
    }
}

void Monster::searchForFoes() {
    if (!enemies_) return;
    updateEnemyList();
    const double engageReach = kEngageReach + kEngageStep * params_.aggressionModifier;
    for (const Ref<BattleUnit>& unit : *enemies_) {
        if (static_cast<int>(enemyList_.size()) >= kMostFoes) break;
        if (!stands(unit) || holds(enemyList_, *unit) || unit->hasEnemy()) continue;
        const std::optional<double> aggression = unit->aggressionLevel();
        // Limits how many foes crowd in: with a sum of 2, a unit joins while the list holds at
        // most two others, so it can become the third.
        if (!aggression || *aggression + params_.aggressionModifier < static_cast<double>(enemyList_.size())) continue;
        if (distance(unit->position(), position()) > (size + unit->diameter) / 2 * engageReach) continue;
        enemyList_.push_back(unit);
        unit->addEnemy(*this);
    }
    const double range = item.range.value_or(item.base->range.value_or(0));
    // A unit with a standing enemy stops here, unless it has projectiles and its range list still
    // has room for more targets.
    if (stands(enemy_) && !(params_.projectileCount > 0 && static_cast<int>(rangeEnemyList_.size()) < kMostFoes)) {
        return;
    }
    for (const Ref<BattleUnit>& unit : *enemies_) {
        if (!stands(unit) || unit.get() == this) continue;
        const double reach = range > 0 ? range * field_.blockSize : (size + unit->diameter) / 2 * kMeleeSearch;
        if (distance(unit->position(), position()) > reach) continue;
        if (holds(enemyList_, *unit) || holds(rangeEnemyList_, *unit)) {
            // A foe becomes enemy_ only once it is listed. A new one is added below and ends the
            // loop, so it is picked on a later call at the earliest.
            if (!enemy_) enemy_ = unit;
            continue;
        }
        if (range > 0) {
            // A foe at range is only noted as a target. A melee foe is also told to fight back
            // through addEnemy.
            rangeEnemyList_.push_back(unit);
        } else {
            enemyList_.push_back(unit);
            unit->addEnemy(*this);
        }
        break;
    }
}

void Monster::takePoisonTick() {
    if (defence.poisonDamage <= 0 || --poisonCountdown_ > 0) return;
    takePoisonDamage(*this, defence.poisonDamage, field_.display.isAfflictionDamageOn);
    // The extra 1 makes the gap one call longer than 1000 / actionInterval: at an interval of 100
    // the poison acts on every 11th call.
    poisonCountdown_ = 1000 / field_.actionInterval + 1;
}

}  // namespace drunvald
