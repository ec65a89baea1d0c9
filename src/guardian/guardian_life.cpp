// The guardian's life: the damage it takes, its death, and the resources it spends.

#include <algorithm>

#include <fmt/format.h>

#include "combat/world/damage_numbers.h"
#include "engine/core/numbers.h"
#include "frame/ui/frame.h"
#include "guardian/guardian.h"
#include "guardian/guardian_caster.h"
#include "guardian/guardian_casting.h"

namespace drunvald {
namespace {

// The wait between destroy, which ends the guardian's activity, and remove, which takes the body
// away.
constexpr double kDestroyDelay = 1000;
constexpr int kStasisHitSounds = 3;
/// Shares of the maximum life above which a hit makes the guardian cry out, from the loudest.
constexpr double kOuch3Share = 0.2;
constexpr double kOuch2Share = 0.1;
constexpr double kOuch1Share = 0.05;

}  // namespace

// Leaves hp alone and returns the damage that counts, which is 0 in stasis. The host hears of the
// attack in both cases.
double Guardian::takeDamage(const IncomingDamage& incoming) {
    const double damage = incoming.damage;
    host.onGuardianAttacked();
    if (inStasis > 0) {
        playSound(fmt::format("guardian_in_stasis_hit_{}", random().whole(1, kStasisHitSounds)));
        return 0;
    }
    // The comparisons are strict: with maxHp 200 a hit of 40 is a share of exactly 0.2 and plays
    // ouch2, while 41 plays ouch3. A hit of 10 or less is silent.
    const double share = damage / maxHp;
    if (share > kOuch3Share) {
        playSound(gender_sounds.ouch3);
    } else if (share > kOuch2Share) {
        playSound(gender_sounds.ouch2);
    } else if (share > kOuch1Share) {
        playSound(gender_sounds.ouch1);
    }
    remainingAnimationCooldown = stats.animationCooldown;
    return damage;
}

// Tries the ways out of death in order: a resurrection is spent first, then immunity is asked, and
// only then does the guardian die.
void Guardian::settleDeath() {
    // The casting holds the buffs, the resurrection among them.
    if (const std::optional<double> life = spells_ ? spells_->spendResurrection() : std::nullopt) {
        // Capped at the maximum: a resurrection worth 500 with maxHp 300 gives 300.
        hp = std::min(*life, maxHp);
        return;
    }
    if (host.immunity()) {
        // Above zero, so that the next updateLifebar does not settle the death again.
        hp = 1;
        host.loseAllLives();
        return;
    }
    hp = 0;
    killed();
}

void Guardian::updateLifebar() {
    // Settled before anything is drawn, so the bar shows the life after a resurrection. The
    // isAlive test keeps a dead guardian from being settled twice.
    if (hp <= 0 && CombatUnit::isAlive) settleDeath();
    statusPanel.drawLife(std::max(hp, 0.0), maxHp);
    updateResourcebar();
    host.updateInfobar(*this);
}

void Guardian::updateResourcebar() {
    statusPanel.drawResources();
}

void Guardian::showDamage(const DamageNumber& number) {
    if (field) numbers_->show(*field, number, size);
}

void Guardian::getAuraEffects(const AuraItem& aura, Vec2 origin, double range, double seconds, ElementId source) {
    if (casting) casting->getAuraEffects(aura, origin, range, seconds, source);
}

void Guardian::onBlock() {
    constexpr int kFrenzyDraws = 10;
    const double frenzy = talentLevel(adventure().returnData(), "Blocking Frenzy");
    // A talent level of 3 succeeds on draws of 0, 1 and 2; level 0 never gets as far as the draw.
    if (frenzy <= 0 || random().whole(0, kFrenzyDraws) >= frenzy) return;
    addRage(1);
    displayEventText("+1R", 18, true);
}

void Guardian::onCrit() {
    // The free onCrit works on this copy. When it returns true, hp is taken back from it, and
    // maxHp and defence are read anew from stats before the bar is drawn.
    GuardianResources resources{.hp = hp, .mana = mana, .rage = rage, .energy = energy};
    if (!drunvald::onCrit(stats, resources)) return;
    hp = resources.hp;
    maxHp = stats.maxHp;
    defence = stats.defence();
    updateLifebar();
}

void Guardian::onKill(CombatUnit& victim) {
    // The cast gives null when the victim is not a BattleUnit, and enemyKilled then receives that
    // null.
    enemyKilled(dynamic_cast<BattleUnit*>(&victim));
}

void Guardian::receiveExperience(double /*experience*/, BattleUnit& victim) {
    fighting.receiveExperience(victim);
}

void Guardian::killed() {
    if (!CombatUnit::isAlive) return;
    try {
        destroy();
    } catch (const std::exception& failure) {
        frame.engine.system.log.error("guardian killed crashed: {}", failure.what());
        host.showError("G002", adventureID);
    }
}

void Guardian::destroy() {
    if (destroyed_) return;
    // Both flags are set before the clean-up, so a call that arrives during it, or after it has
    // thrown, does nothing.
    destroyed_ = true;
    CombatUnit::isAlive = false;
    fighting.freeEnemyList();
    movement.cancelMoves();
    if (spriter) {
        // Cleared because the walk's pause and resume callbacks test this pointer before they use
        // it.
        spriter->remove();
        spriter = nullptr;
    }
    cancelTransitions();
    if (spells_) spells_->cancelAll();
    lifetime_.cancelAll();
    // Not a battle timer: the pause does not hold the body back.
    after(kDestroyDelay, [this] { remove(); });
}

// Resources

bool Guardian::spendMana(double cost) {
    // A cost equal to the mana left is accepted. Paying restarts the wait for mana regeneration; a
    // refusal leaves it untouched.
    if (cost <= mana) {
        mana -= cost;
        remainingManaRegenCooldown = stats.animationCooldown;
        startedManaRegen = false;
        updateResourcebar();
        return true;
    }
    playSound(gender_sounds.no_mana);
    displayEventText(frame.translate("Not enough Mana!"), 18, true);
    return false;
}

bool Guardian::spendEnergy(double cost) {
    // Compared with the rounded energy: 9.6 counts as 10 and pays a cost of 10.
    if (cost <= roundHalfUp(energy)) {
        energy -= cost;
        updateResourcebar();
        return true;
    }
    playSound(gender_sounds.no_energy);
    displayEventText(frame.translate("Not enough Energy!"), 18, true);
    return false;
}

void Guardian::addRage(double amount) {
    fighting.addRage(amount);
}
}  // namespace drunvald
