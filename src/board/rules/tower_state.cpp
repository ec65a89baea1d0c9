#include "board/rules/tower_state.h"

#include <cmath>

namespace drunvald {
namespace {

constexpr double kDamageSpread = 0.3;
constexpr double kBaseCritMultiplier = 150;
constexpr double kCritMultiplierShare = 0.5;
constexpr double kRetryShare = 0.1;
constexpr double kAuraGraceTicks = 3;
constexpr double kClockworkSpeed = 2;
constexpr double kOverdriveAccuracy = 1.2;
constexpr double kBattleShoutGain = 1.1;
constexpr double kCarnageCritPercent = 5;

void scaleDamage(TowerStats& stats, double factor) {
    stats.minDamage *= factor;
    stats.maxDamage *= factor;
}

}  // namespace

TowerState::TowerState(const ElementRow& item, Vec2 position, const TowerSurroundings& surroundings)
    : id_(item.id), row_(item.tower.value()), position_(position), surroundings_(surroundings) {
    updateStats();
}

bool TowerState::tick(bool updateTowersFlag) {
    for (double* left :
         {&buffs_.overdrive, &buffs_.overheated, &buffs_.doubleDamage, &buffs_.battleshout, &buffs_.carnageshout}) {
        if (*left > 0 && --*left <= 0) updateAuraStatsFlag_ = true;
    }
    updateAuraStatsFlag_ |= auras_.countDown([this](const AuraEffect& effect) { notify(effect, false); });
    if (updateAuraStatsFlag_ || updateTowersFlag) updateStats();

    --remainingActionCooldown_;
    if (extraAttack_) return true;
    if (remainingActionCooldown_ > 0) return false;
    remainingActionCooldown_ = stats_.actioncooldown * kRetryShare;
    return true;
}

void TowerState::finishAction() {
    if (!extraAttack_) remainingActionCooldown_ = stats_.actioncooldown;
    extraAttack_ = false;
}

bool TowerState::getBuff(const TowerBuffCast& ability) {
    const double reach = (ability.area + 1) / 2 * surroundings_.blocksize;
    if (ability.area > 0 && distance(ability.position, position_) > reach) return false;

    const bool shoots = row_.attackType == AttackType::Projectile;
    const double ticks = toTicks(ability.duration);
    if (ability.name == "Attack Command" && shoots) {
        extraAttack_ = true;
    } else if (ability.name == "Double Damage" && shoots) {
        buffs_.doubleDamage = ticks;
    } else if (ability.name == "Clockwork") {
        // Both count down together, so the overheating shows only once the overdrive is over.
        buffs_.overdrive = ticks;
        buffs_.overheated = toTicks(ability.duration + ability.debuffDuration - surroundings_.guardian.clockworkTalent);
        remainingActionCooldown_ = 1;
    } else if (ability.name == "Battle Shout") {
        buffs_.battleshout = ticks;
    } else if (ability.name == "Shout of Carnage") {
        buffs_.carnageshout = ticks;
    }
    updateAuraStatsFlag_ = true;
    return true;
}

void TowerState::wipeAuras() {
    updateAuraStatsFlag_ |= auras_.wipe([this](const AuraEffect& effect) { notify(effect, false); });
}

void TowerState::getAuraEffects(const AuraItem& aura, const AuraPulse& pulse) {
    if (pulse.source == id_ || aura.noTowerEffect) return;
    if (pulse.reach > 0 && distance(pulse.position, position_) > pulse.reach + surroundings_.blocksize / 2) return;

    // A little longer than the time between two pulses, so that the effect never flickers.
    const double ticks = pulse.seconds * 1000 / (std::floor(surroundings_.actionInterval) - 1) + kAuraGraceTicks;
    for (const AuraEffect& effect : aura.effects) {
        if (!auras_.take(effect, ticks)) continue;
        updateAuraStatsFlag_ = true;
        notify(effect, true);
    }
}

void TowerState::updateStats() {
    using enum AuraEffectName;
    const TowerBonuses& guardian = surroundings_.guardian;
    const auto gain = [this](AuraEffectName name) { return 1 + auras_.valueOf(name); };

    const double quality = guardian.towerQuality * gain(Towerquality);
    const double base = row_.damage + (row_.ignoreProjBuffs ? 0 : guardian.projTowerBaseDamage);
    const double rage = 1 + auras_.valueOf(Rage) * guardian.ragemodifier;
    const double meanDamage = calculateTowerDamage(base, guardian) * gain(Towerquality) * gain(Damage) * rage;
    const double haste = guardian.towerAttkSpeed * gain(Attackspeed) * gain(Frenzy);
    stats_ = {
        .level = guardian.level + row_.lvl,
        .Towerquality = quality,
        .range_p = calculateTowerRange(row_.range, surroundings_.blocksize, quality),
        .Attackspeed = calculateTowerAttSpeed(row_.speed, quality) / haste,
        .minDamage = meanDamage * (1 - kDamageSpread),
        .maxDamage = meanDamage * (1 + kDamageSpread),
        .accuracy = guardian.accuracy,
        .crit = guardian.towerCrit,
        .critMultiplier = kBaseCritMultiplier + (guardian.critMultiplier - kBaseCritMultiplier) * kCritMultiplierShare,
        .armourbreak = row_.armourbreak * quality,
        .Armourpenetration = auras_.valueOf(Armourpenetration),
        .rootChance = row_.ignoreProjBuffs ? 0 : guardian.towerRootChance,
    };
    applyBuffs();
    stats_.actioncooldown = toTicks(stats_.Attackspeed);
    updateAuraStatsFlag_ = false;
}

void TowerState::applyBuffs() {
    const TowerBonuses& guardian = surroundings_.guardian;
    if (buffs_.overdrive > 0) {
        stats_.Attackspeed /= kClockworkSpeed;
        stats_.accuracy *= kOverdriveAccuracy;
        stats_.crit += guardian.crit;
    } else if (buffs_.overheated > 0) {
        stats_.Attackspeed *= kClockworkSpeed;
    }
    if (buffs_.doubleDamage > 0) scaleDamage(stats_, 2);
    if (buffs_.battleshout > 0) {
        stats_.Attackspeed /= kBattleShoutGain;
        scaleDamage(stats_, kBattleShoutGain);
    }
    if (buffs_.carnageshout > 0) stats_.crit += (kCarnageCritPercent + guardian.carnageTalent) / 100;
}

}  // namespace drunvald
