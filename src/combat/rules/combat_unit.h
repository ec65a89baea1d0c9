#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "board/grid/auras.h"
#include "combat/rows/damage_kinds.h"
#include "combat/rows/projectile_items.h"
#include "engine/core/geometry.h"

namespace drunvald {

class CombatUnit;

/// Called with a unit at the moment of its fatal hit.
using KillHandler = std::function<void(CombatUnit&)>;

/// What the one who hits brings to a hit. Chances and shares are fractions unless they say otherwise.
struct Offence {
    std::optional<double> accuracy;
    double crit = 0;
    std::optional<double> spellcrit;
    double critMultiplier = 150;  ///< Percent.
    double executionMultiplier = 1;
    double Armourpenetration = 0;
    Resistances resistancePenetration;
    double armourbreak = 0;
    double spellarmourbreak = 0;
    double incinerating = 0;
    double freezeOnCrit = 0;       ///< Seconds.
    double extraDamage_fire = 0;   ///< Percent.
    double extraDamage_frost = 0;  ///< Percent.
};

/// What stands between a hit and a unit's hit points, and the marks that earlier hits have left.
struct Defence {
    double parry = 0;
    double dodge = 0;
    double blockchance = 0;
    double blockvalue = 0.5;
    Resistances resistances;
    double proj_res = 0;
    double dot_res = 0;
    double armour = 0;
    std::optional<double> damageRed;  ///< The armour's reduction, in place of the one that depends on the attacker.
    double damageRedMulti = 1;
    double thorns = 0;

    double brokenArmour = 0;
    double vulnerability = 1;
    double poisonDamage = 0;  ///< Of one poison tick.
};

/// Anything that deals damage: a unit, or a tower, which cannot be hit back.
class Attacker {
public:
    int level = 1;
    Offence offence;

    /// The hits of one who has died or was sold do nothing.
    virtual bool canFight() const = 0;
    /// Null for an attacker that thorns cannot hurt.
    virtual CombatUnit* asUnit() { return nullptr; }
    virtual void onCrit() {}

protected:
    ~Attacker() = default;
};

/// A hit that has passed every defence, as its target hears of it.
struct IncomingDamage {
    double damage = 0;
    Attacker* attacker = nullptr;
    KillHandler onKill;
};

/// The floating number of one hit.
struct DamageNumber {
    double damage = 0;      ///< Not written when 0.
    std::string_view mark;  ///< Follows the number, such as " (Blocked)".
    bool critical = false;  ///< Adds a "!" to the mark.
    double scale = 1;
    bool poison = false;
};

/// Everything that can be hit, slowed or buffed in a battle: monsters, summoned allies and the guardian. The rules
/// read and write its numbers; how it looks and sounds is left to the operations.
class CombatUnit : public Attacker {
public:
    bool isAlive = true;
    double hp = 1;
    double maxHp = 1;
    double diameter = 0;  ///< Pixels.
    Defence defence;

    bool canFight() const final { return isAlive && hp > 0; }
    CombatUnit* asUnit() final { return this; }

    /// In the map's unit layer.
    virtual Vec2 centre() const = 0;

    /// Answers the damage that the caller is to subtract. A unit starts its death here, but never lowers `hp` itself.
    virtual double takeDamage(const IncomingDamage& incoming) = 0;
    virtual void updateLifebar() = 0;
    /// Shows the number, unless the unit is off screen or the battle is saving frames.
    virtual void showDamage(const DamageNumber& number) = 0;
    /// Offers an aura that reaches `range` pixels from `origin`, or everywhere when that is 0.
    /// `source` is the sender's element id, such as a support tower's; 0 for none.
    virtual void getAuraEffects(const AuraItem& aura, Vec2 origin, double range, double seconds,
                                ElementId source = 0) = 0;

    virtual void getStatusImpaired(const StatusImpairment&) {}
    virtual void onBlock() {}
    /// The last of its armour has just been broken.
    virtual void onArmourBroken() {}
    /// Its thorns have killed `victim`.
    virtual void onKill(CombatUnit& /*victim*/) {}

protected:
    ~CombatUnit() = default;
};

}  // namespace drunvald
