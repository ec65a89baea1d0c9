#pragma once

#include <functional>
#include <string_view>

#include "board/grid/aura_entries.h"
#include "board/grid/element_row.h"
#include "board/rules/tower_formulas.h"
#include "engine/core/geometry.h"
#include "engine/time/clock.h"

namespace drunvald {

/// A tower's numbers, with the guardian's bonuses, the auras and the buffs worked in.
struct TowerStats {
    int level = 1;
    double Towerquality = 1;
    double range_p = 0;
    double Attackspeed = 1;     ///< Seconds between actions.
    double actioncooldown = 0;  ///< The same in ticks.
    double minDamage = 0;
    double maxDamage = 0;
    double accuracy = 0;
    double crit = 0;
    double critMultiplier = 0;
    double armourbreak = 0;
    double Armourpenetration = 0;
    double rootChance = 0;  ///< In percent.
};

/// The ticks left of each of the guardian's ability buffs.
struct TowerBuffs {
    double overdrive = 0;
    double overheated = 0;
    double doubleDamage = 0;
    double battleshout = 0;
    double carnageshout = 0;
};

/// What a tower needs to know of an ability that the guardian has cast.
struct TowerBuffCast {
    std::string_view name;
    Vec2 position;
    double area = 0;      ///< In cells; zero reaches every tower.
    double duration = 0;  ///< In seconds, as the next.
    double debuffDuration = 0;
};

/// One offer of an aura to everything around its source.
struct AuraPulse {
    Vec2 position;
    double reach = 0;  ///< Zero reaches every tower.
    double seconds = 0;
    ElementId source = -1;
};

/// What all towers of a battle share. The battle keeps it up to date, and it outlives the towers.
struct TowerSurroundings {
    TowerBonuses guardian;
    double blocksize = 1;
    double actionInterval = kFrameTime;  ///< Milliseconds of game time in a tick.
};

/// A tower without its look: its stats, what buffs them, and the cooldown that says when it acts.
class TowerState {
public:
    /// `item` must be a tower's row.
    TowerState(const ElementRow& item, Vec2 position, const TowerSurroundings& surroundings);

    const TowerStats& stats() const { return stats_; }
    const TowerBuffs& buffs() const { return buffs_; }
    const AuraEntries& auras() const { return auras_; }

    /// Hears of each aura effect that starts (true) or ends (false) on this tower, so that its look can follow.
    std::function<void(const AuraEffect&, bool started)> onAuraChanged;

    bool extraAttack() const { return extraAttack_; }

    /// Runs one tick and tells whether the tower is due to act. One that then finds nothing to do is soon due again.
    bool tick(bool updateTowersFlag = false);
    /// After a volley or a pulse: uses up an ordered extra attack, or else starts a full interval.
    void finishAction();

    /// False when the ability's area does not reach the tower.
    bool getBuff(const TowerBuffCast& ability);
    void getAuraEffects(const AuraItem& aura, const AuraPulse& pulse);
    void wipeAuras();
    /// How far and for how long this tower's own auras are offered.
    AuraPulse pulse() const { return {position_, stats_.range_p, stats_.Attackspeed, id_}; }

private:
    void updateStats();
    void applyBuffs();
    void notify(const AuraEffect& effect, bool started) const {
        if (onAuraChanged) onAuraChanged(effect, started);
    }
    double toTicks(double seconds) const { return seconds * 1000 / surroundings_.actionInterval; }

    ElementId id_;
    const TowerColumns& row_;
    Vec2 position_;
    const TowerSurroundings& surroundings_;
    TowerStats stats_;
    TowerBuffs buffs_;
    AuraEntries auras_;
    double remainingActionCooldown_ = 0;
    bool extraAttack_ = false;
    bool updateAuraStatsFlag_ = false;
};

}  // namespace drunvald
