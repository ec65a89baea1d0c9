/*
 * Carries out the casting's requests on one Guardian, mostly by direct forwarding. Readers answer
 * from the guardian's live members, and fields() hands out references to them, so both sides share
 * one state and nothing has to be copied back. Some calls act at once, as updateStats does, while
 * markStats and markTowers only raise flags on the guardian. Pausing or tinting the figure and
 * showing the range circle do nothing while the sprite or the circle is null.
 */
#include "guardian/guardian_caster.h"

#include "engine/stage/shape.h"
#include "frame/ui/button.h"
#include "frame/ui/frame.h"
#include "guardian/guardian.h"

namespace drunvald {

BattleUnit& GuardianCaster::body() {
    return guardian_;
}

double GuardianCaster::size() const {
    return guardian_.size;
}

int GuardianCaster::level() const {
    return guardian_.level;
}

const GuardianStats& GuardianCaster::stats() const {
    return guardian_.stats;
}

CasterFields GuardianCaster::fields() {
    Guardian& g = guardian_;
    // The initialisers bind by position to the reference members of CasterFields. Several
    // neighbours are plain double references, so swapping two of them would still compile and
    // would cross their values.
    return {g.abilityList, g.currentAction, g.backupAction,         g.inStasis,
            g.battleshout, g.carnageshout,  g.aggressionIncrease,   g.hasAutocast,
            g.auraEffects, g.consumables,   g.towerProjectilesShot, g.stats.armageddon_chance};
}

double GuardianCaster::talent(std::string_view name) const {
    return talentLevel(guardian_.adventure().returnData(), name);
}

double GuardianCaster::itemStat(std::string_view name) const {
    return guardian_.itemStats[name];
}

bool GuardianCaster::takesOrders() const {
    const Guardian& g = guardian_;
    // Stasis is a countdown, so orders are heard again once it reaches 0 or falls below it.
    return !g.host.editorMode() && g.isFocused && g.isStanding() && g.inStasis <= 0;
}

double GuardianCaster::mana() const {
    return guardian_.mana;
}

double GuardianCaster::energy() const {
    return guardian_.energy;
}

bool GuardianCaster::hasEnergy() const {
    return guardian_.hasEnergy();
}

bool GuardianCaster::spendMana(double cost) {
    return guardian_.spendMana(cost);
}

bool GuardianCaster::spendEnergy(double cost) {
    return guardian_.spendEnergy(cost);
}

void GuardianCaster::addMana(double amount) {
    // Only the upper end is limited: 90 mana plus 30 with a maximum of 100 gives 100.
    guardian_.mana = std::min(guardian_.mana + amount, guardian_.stats.maxMana);
    guardian_.updateResourcebar();
}

void GuardianCaster::updateStats(bool full) {
    // The last argument is the inverse of full, because it asks for the quick part alone.
    guardian_.updateStats(false, false, kGearSlotCount, !full);
}

void GuardianCaster::markStats(bool full) {
    (full ? guardian_.updateAllStatsFlag : guardian_.updateAuraStatsFlag) = true;
}

void GuardianCaster::regenerateNow() {
    guardian_.remainingRegenCooldown = 0;
}

void GuardianCaster::markTowers() {
    guardian_.updateTowersFlag = true;
}

void GuardianCaster::enemyKilled(CombatUnit& victim) {
    // The pointer form of the cast gives null instead of throwing, so a victim that is no
    // BattleUnit arrives as null.
    guardian_.enemyKilled(dynamic_cast<BattleUnit*>(&victim));
}

void GuardianCaster::displayEventText(std::string_view text, double size, bool red) {
    guardian_.displayEventText(guardian_.frame.translate(text), size, red);
}

void GuardianCaster::playSound(std::string_view key) {
    guardian_.playSound(key);
}

void GuardianCaster::playVoice(CastVoice voice) {
    const GenderSounds& sounds = guardian_.gender_sounds;
    switch (voice) {
        case CastVoice::BattleShout: guardian_.playSound(sounds.battleshout); break;
        case CastVoice::TauntingShout: guardian_.playSound(sounds.tauntingshout); break;
        case CastVoice::NoMana: guardian_.playSound(sounds.no_mana); break;
        case CastVoice::NoEnergy: guardian_.playSound(sounds.no_energy); break;
    }
}

void GuardianCaster::playFigure(std::string_view sequence, double ms, bool loop) {
    // The sequence call takes loop before the duration, the reverse of this method. Bool and
    // double convert to each other silently, so a mix-up would compile.
    guardian_.playSequence(sequence, loop, ms);
}

void GuardianCaster::pauseFigure(bool paused) {
    if (!guardian_.spriter) return;
    if (paused) {
        guardian_.spriter->pause();
    } else {
        guardian_.spriter->play();
    }
}

void GuardianCaster::tintFigure(Color color) {
    if (guardian_.spriter) guardian_.spriter->setFillColor(color);
}

void GuardianCaster::face(int direction) {
    guardian_.startWalking(direction);
    // Direction 0 still reaches startWalking but leaves lastDirection alone, so the last side
    // faced is remembered.
    if (direction != 0) guardian_.lastDirection = direction;
}

int GuardianCaster::lastDirection() const {
    return static_cast<int>(guardian_.lastDirection);
}

void GuardianCaster::cancelMoves() {
    guardian_.movement.cancelMoves();
}

void GuardianCaster::pauseMoves(bool paused) {
    Transitions& transitions = guardian_.frame.engine.transitions;
    if (paused) {
        transitions.pause("moveGuardian");
    } else {
        transitions.resume("moveGuardian");
    }
}

void GuardianCaster::showRangeCircle(std::optional<double> radius) {
    Circle* circle = guardian_.movement.rangeDisplayCircle;
    if (!circle) return;
    // An empty radius only hides the circle; its old size and place stay until the next radius
    // arrives.
    circle->isVisible = radius.has_value();
    if (radius) {
        circle->radius = *radius;
        // The centre is set from the guardian's position at the time of this call.
        circle->setPosition(guardian_.position());
        circle->toFront();
    }
}

void GuardianCaster::animationComplete(GuardianAction action) {
    guardian_.animationComplete(action);
}

BuffBarAnchor GuardianCaster::buffBarAnchor() const {
    return guardian_.statusPanel.buffBarAnchor();
}

}  // namespace drunvald
