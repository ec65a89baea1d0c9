/*
 * Supplies the combat tests with a unit whose callbacks only store or count their calls, so that a
 * test can read them afterwards.
 */
#pragma once

#include <vector>

#include "combat/rules/combat_unit.h"

namespace drunvald {

/// A unit that never misses and records what happens to it.
struct DummyUnit final : CombatUnit {
    DummyUnit() {
        hp = maxHp = 1000;
        offence.accuracy = 1000;
    }

    Vec2 centre() const override { return position; }
    // Leaves hp alone and returns the full damage; the damage rules do the subtracting. The kill
    // callback runs first, when the blow would use up all remaining health.
    double takeDamage(const IncomingDamage& incoming) override {
        if (hp <= incoming.damage && incoming.onKill) incoming.onKill(*this);
        return incoming.damage;
    }
    void updateLifebar() override {}
    void showDamage(const DamageNumber& number) override { numbers.push_back(number); }
    void getAuraEffects(const AuraItem& aura, Vec2, double, double, ElementId = 0) override { auras.push_back(aura); }
    void onBlock() override { ++blocks; }
    void onArmourBroken() override { ++armourBreaks; }
    void onKill(CombatUnit&) override { ++kills; }

    Vec2 position;
    std::vector<DamageNumber> numbers;
    std::vector<AuraItem> auras;
    int blocks = 0;
    int armourBreaks = 0;
    int kills = 0;
};

}  // namespace drunvald
