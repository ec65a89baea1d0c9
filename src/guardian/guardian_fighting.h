#pragma once

#include <string>
#include <vector>

#include "combat/world/battle_unit.h"

namespace drunvald {

class Guardian;
class Monster;
struct Item;

/// The guardian's fighting life: its enemies, the weapon's blows and bolts, what kills give, the regeneration and buff
/// clocks of its tick, and the rewards of every monster's death. The guardian owns it.
class GuardianFighting {
public:
    static constexpr int kMostEnemies = 20;
    static constexpr double kAttackDelay = 500;
    static constexpr double kEngageReach = 1.1;
    static constexpr double kIdleIntakeReach = 1.08;
    static constexpr double kContactReach = 1.25;

    explicit GuardianFighting(Guardian& guardian) : guardian_(guardian) {}

    std::vector<Ref<BattleUnit>> enemyList;
    int enemyCount = 0;
    Ref<BattleUnit> currentEnemy;

    /// The whole tick of the guardian, in its order.
    void performAction(const UnitList& monsters);
    bool addEnemy(BattleUnit& monster);
    void updateEnemyList();
    void freeEnemyList();
    BattleUnit* getNewEnemy() const;
    void attackEnemy(BattleUnit& enemy);
    void enemyKilled(BattleUnit* victim);
    void addRage(double amount);
    double calcMetalscraps(const BattleUnit& monster) const;
    void receiveExperience(BattleUnit& victim);

    /// The melee reach to a unit, or the wand's.
    double reachTo(const BattleUnit& unit) const;
    bool wieldsWand() const;

private:
    void regenerate();
    /// The shouts, auras and consumable buffs that the casts gave.
    void countDownSpells();
    void updateFlaggedStats();
    /// False when the stasis holds the rest of the tick.
    bool countDownStasis();
    void fight();
    void glideTo(BattleUnit& enemy);
    void outOfFightHeal();
    void regenerateMana();
    void idleIntake(const UnitList& monsters);
    void contactIntake(const UnitList& monsters);
    void approach(BattleUnit& enemy, double distance, double reach);
    void landBlow(const Ref<BattleUnit>& enemy);
    void shootBolt(const Ref<BattleUnit>& enemy);
    void showDrop(const Item& item, const std::string& itemString, Vec2 at);
    /// Holds the guardian weakly: a bolt may land after it is gone.
    KillHandler killHandler();

    Guardian& guardian_;
};

}  // namespace drunvald
