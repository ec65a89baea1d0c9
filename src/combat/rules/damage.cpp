/*
 * Turns one hit into lost hit points. `dealDamage` checks that both sides can still fight, lets a
 * `HitResolution` carry the hit from the accuracy roll to `wound`, shows the number and then lets
 * thorns strike back through a nested `dealDamage`. The resolution works on the target's own
 * `Defence`, so broken armour, vulnerability and poison stay behind for later hits. `takeDamage`
 * only answers an amount; the code here subtracts it from `hp`. Poison ticks bypass the
 * resolution, with neither rolls nor armour.
 */
#include "combat/rules/damage.h"

#include <algorithm>

#include "engine/core/numbers.h"

namespace drunvald {
namespace {

// Hit chances are per mille.
constexpr double kCertainHit = 1000;
constexpr double kBaseHitChance = 950;
constexpr double kLeastHitChance = 50;
constexpr double kHitChancePerLevel = 10;
constexpr double kHitChancePerAccuracy = 10;

constexpr double kPercent = 100;
constexpr double kExecutionThreshold = 0.4;
constexpr double kEmphasisScale = 1.5;
constexpr double kLeastExtraDamageShare = 0.1;
constexpr Offence kNoOffence;

double levelHitChance(int attackerLevel, int targetLevel) {
    return kBaseHitChance + std::min((attackerLevel - targetLevel) * kHitChancePerLevel, 0.0);
}

// Accuracy is worth less as levels rise: 20 points add 200 per mille at level 1 but 20 at level
// 10. The lower bound on the level keeps the divisor positive.
double accuracyBonus(int attackerLevel, double accuracy) {
    return kHitChancePerAccuracy * accuracy / std::max(attackerLevel, 1);
}

/// Projectile and damage-over-time resistances count only when strictly between 0 and 1.
double shareLeftBy(double resistance) {
    return resistance > 0 && resistance < 1 ? 1 - resistance : 1;
}

// Resistance shrinks the bonus, but never below a tenth of it: 20 percent extra gives 1.1 against
// a resistance of 0.5 and 1.02 against full resistance.
double extraDamageFactor(double percent, double resistance) {
    return 1 + std::max(percent, 0.0) / kPercent * std::max(kLeastExtraDamageShare, 1 - resistance);
}

/// Carries one hit through its steps. Their order is part of the rules, as is the order of the draws.
class HitResolution {
public:
    HitResolution(const DamageContext& context, CombatUnit& target, const DamageHit& hit)
        : context_(context),
          target_(target),
          defence_(target.defence),
          hit_(hit),
          offence_(hit.attacker ? hit.attacker->offence : kNoOffence),
          level_(hit.attacker ? hit.attacker->level : hit.attackerlevel),
          damage_(hit.damage) {}

    // Execution reads the hit points from before this hit. The armour reduction is taken before
    // the hit breaks armour, so breaking helps only later hits, while incineration comes before
    // the final product and already raises this one. A hit of 0 damage that lands returns true
    // without reaching `takeDamage`.
    bool resolve() {
        if (!lands() || avoided()) return false;
        if (damage_ <= 0) return true;
        execute();
        rollCrit();
        resist();
        if (defence_.armour > 0) {
            damage_ *= 1 - armourReduction();
            breakArmour();
        }
        incinerate();
        return wound(roundHalfUp(damage_ * defence_.vulnerability * defence_.damageRedMulti));
    }

    const DamageNumber& number() const { return number_; }

private:
    bool lands() {
        const double bonus = hit_.attacker ? accuracyBonus(level_, offence_.accuracy.value_or(hit_.accuracy))
                                           : hit_.accuracy / std::max(target_.level, 1);
        const double chance = std::max(kLeastHitChance, levelHitChance(level_, target_.level) + bonus);
        if (context_.random.whole(0, kCertainHit) < chance) return true;
        number_.mark = "Miss";
        return false;
    }

    // The rolls stop at the first parry or dodge. A block with a `blockvalue` of 0.5 halves the
    // damage and lets the hit go on; it counts as avoided only when no damage is left.
    bool avoided() {
        if (hit_.damageType != DamageType::Physical) return false;
        if (context_.random.chance(defence_.parry)) {
            number_.mark = "Parried!";
            return true;
        }
        if (context_.random.chance(defence_.dodge)) {
            number_.mark = "Dodged!";
            return true;
        }
        if (!context_.random.chance(defence_.blockchance)) return false;
        damage_ *= 1 - defence_.blockvalue;
        number_.mark = " (Blocked)";
        target_.onBlock();
        return damage_ <= 0;
    }

    void execute() {
        if (offence_.executionMultiplier <= 1 || target_.hp > kExecutionThreshold * target_.maxHp) return;
        damage_ *= offence_.executionMultiplier;
        number_.mark = "!";
        number_.scale *= kEmphasisScale;
    }

    double attackerCritChance() const {
        if (hit_.damageType == DamageType::Plain) return 0;
        return hit_.damageType == DamageType::Physical ? offence_.crit : offence_.spellcrit.value_or(offence_.crit);
    }

    // The hit's own chance and multiplier are lower bounds: 200 percent on the hit beats the
    // attacker's 150 and doubles the damage.
    void rollCrit() {
        if (!hit_.attacker || !context_.random.chance(std::max(hit_.crit, attackerCritChance()))) return;
        damage_ *= std::max(hit_.critMultiplier, offence_.critMultiplier) / kPercent;
        number_.critical = true;
        number_.scale *= kEmphasisScale;
        if (offence_.freezeOnCrit > 0) {
            target_.getStatusImpaired({.stun = true, .root = true, .duration = offence_.freezeOnCrit});
        }
        hit_.attacker->onCrit();
    }

    void resist() {
        double resistance = defence_.resistances.against(hit_.damageElement);
        // A resistance above 1 is taken as a percentage, so 40 becomes 0.4; less a penetration of
        // 0.1, the hit keeps 0.7 of its damage.
        if (resistance > 1) resistance /= kPercent;
        damage_ *= 1 - (resistance - offence_.resistancePenetration.against(hit_.damageElement));
        if (hit_.projectile) damage_ *= shareLeftBy(defence_.proj_res);
        if (hit_.DoT) damage_ *= shareLeftBy(defence_.dot_res);
        damage_ *= extraDamageFactor(offence_.extraDamage_fire, defence_.resistances.fire_res);
        damage_ *= extraDamageFactor(offence_.extraDamage_frost, defence_.resistances.frost_res);
    }

    double reductionByLevel(double armour) const {
        const auto table = context_.armMultis;
        if (table.empty() || armour <= 0) return 0;
        // The check for an empty table keeps `size() - 1` from wrapping round. With an entry of
        // 100, 100 armour gives 0.5, while 1900 would give 0.95 and is held at 0.9.
        const auto index = std::min(static_cast<std::size_t>(std::max(level_, 0)), table.size() - 1);
        return std::min(kMaxArmourReduction, armour / (armour + table[index]));
    }

    double armourReduction() {
        if (hit_.ignoreArmourChance && context_.random.chance(*hit_.ignoreArmourChance)) return 0;
        const double unpierced = 1 - offence_.Armourpenetration;
        // The share of the armour still whole: 60 left and 20 broken give 0.75, which turns a
        // fixed `damageRed` of 0.4 into 0.3 when nothing is pierced.
        const double unbroken = 1 - defence_.brokenArmour / (defence_.brokenArmour + defence_.armour);
        return defence_.damageRed.value_or(reductionByLevel(unpierced * defence_.armour)) * unpierced * unbroken;
    }

    double armourBreakAmount() const {
        switch (hit_.damageType) {
            case DamageType::Physical: return offence_.armourbreak;
            case DamageType::Spell: return offence_.spellarmourbreak;
            case DamageType::LesserSpell: return offence_.spellarmourbreak / 2;
            case DamageType::Plain: break;
        }
        return 0;
    }

    void breakArmour() {
        if (offence_.armourbreak <= 0) return;
        // Never takes more than is left: a break of 15 against 10 armour moves 10 to
        // `brokenArmour`, so the sum of the two stays the same.
        const double amount = std::min(armourBreakAmount(), defence_.armour);
        defence_.armour -= amount;
        defence_.brokenArmour += amount;
        if (defence_.armour <= 0) target_.onArmourBroken();
    }

    // The effect lasts and adds up: with 0.2, a Fire spell moves the vulnerability from 1 to 1.2,
    // a Fire hit of another type to 1.1.
    void incinerate() {
        if (hit_.damageElement != DamageElement::Fire) return;
        defence_.vulnerability +=
            hit_.damageType == DamageType::Spell ? offence_.incinerating : offence_.incinerating / 2;
    }

    bool wound(double damage) {
        // Everything below uses the unit's answer, not the damage offered: 50 dealt with a
        // `poisoning` of 0.1 adds 5 to the poison tick. The life bar is updated after the
        // subtraction so that it can show the new value.
        const double dealt = target_.takeDamage({.damage = damage, .attacker = hit_.attacker, .onKill = hit_.onKill});
        if (dealt <= 0) return false;
        target_.hp -= dealt;
        defence_.poisonDamage += dealt * hit_.poisoning;
        target_.updateLifebar();
        number_.damage = roundHalfUp(dealt);
        return true;
    }

    const DamageContext& context_;
    CombatUnit& target_;
    Defence& defence_;
    const DamageHit& hit_;
    const Offence& offence_;
    int level_;
    double damage_;
    DamageNumber number_;
};

// The target is the attacker of the reflected hit, so the first check in `dealDamage` drops it
// when the blow has just killed that target. The `thorns` mark keeps two thorny units from
// reflecting at each other without end.
void reflectThorns(const DamageContext& context, CombatUnit& target, const DamageHit& hit) {
    if (hit.damageType != DamageType::Physical || hit.thorns || !hit.attacker || target.defence.thorns <= 0) return;
    CombatUnit* attacker = hit.attacker->asUnit();
    if (!attacker) return;
    dealDamage(context, *attacker,
               {.damage = target.defence.thorns,
                .attacker = &target,
                .damageType = DamageType::Physical,
                .displayDamage = hit.displayDamage,
                .onKill = [&target](CombatUnit& victim) { target.onKill(victim); },
                .thorns = true});
}

}  // namespace

bool dealDamage(const DamageContext& context, CombatUnit& target, const DamageHit& hit) {
    if (hit.attacker && !hit.attacker->canFight()) return false;
    // A target that is already dead answers true, without rolls, number or thorns.
    if (!target.canFight()) return true;
    HitResolution resolution(context, target, hit);
    const bool result = resolution.resolve();
    if (hit.displayDamage) target.showDamage(resolution.number());
    reflectThorns(context, target, hit);
    return result;
}

void takePoisonDamage(CombatUnit& target, double damage, bool displayDamage) {
    if (damage <= 0 || !target.canFight()) return;
    const double dealt =
        target.takeDamage({.damage = roundHalfUp(damage * (1 - target.defence.resistances.poison_res))});
    target.hp -= dealt;
    target.updateLifebar();
    if (displayDamage) target.showDamage({.damage = std::max(roundHalfUp(dealt), 0.0), .poison = true});
}

// Equal levels without accuracy give 95; a level 1 attacker with accuracy 10 reaches 1050 per
// mille against its own level and is held at 100.
double calcHitChance(int attackerLevel, int targetLevel, double accuracy) {
    const double perMille = levelHitChance(attackerLevel, targetLevel) + accuracyBonus(attackerLevel, accuracy);
    return std::min(kCertainHit, perMille) * kPercent / kCertainHit;
}

}  // namespace drunvald
