/*
 * Passes the board's questions and commands on to the attached guardian. With no guardian the
 * getters fall back to neutral values, such as a cost multiplier of 1, and the commands do
 * nothing.
 */
#include "guardian/guardian_link.h"

#include "guardian/guardian.h"

namespace drunvald {

void GuardianLink::attach(Guardian& guardian) {
    guardian_ = guardian;
}

bool GuardianLink::isAlive() const {
    const Guardian* guardian = guardian_.get();
    // A guardian that has died but is not yet removed counts as not alive here, though the getters
    // below still answer from its stats.
    return guardian && guardian->CombatUnit::isAlive;
}

TowerBonuses GuardianLink::towerBonuses() const {
    return guardian_ ? guardian_->stats.towers : TowerBonuses{};
}

double GuardianLink::refundMultiplier() const {
    // The fallback is read from a default GuardianStats, so the number is not repeated here.
    return guardian_ ? guardian_->stats.refundMultiplier : GuardianStats{}.refundMultiplier;
}

double GuardianLink::costMultiplier() const {
    return guardian_ ? guardian_->stats.costMultiplier : 1;
}

double GuardianLink::constructionSpeed() const {
    return guardian_ ? guardian_->stats.constructionSpeed : 0;
}

std::optional<double> GuardianLink::maxRage() const {
    return guardian_ ? std::optional(guardian_->stats.maxRage) : std::nullopt;
}

void GuardianLink::countTowerProjectiles(int shots) {
    if (guardian_) guardian_->towerProjectilesShot += shots;
}

void GuardianLink::castArmageddon(Vec2 tower, Vec2 target) {
    if (guardian_ && guardian_->casting) guardian_->casting->castArmageddon(tower, target);
}

void GuardianLink::select() {
    if (guardian_) guardian_->select();
}

void GuardianLink::deselect() {
    if (guardian_) guardian_->deselect();
}

}  // namespace drunvald
