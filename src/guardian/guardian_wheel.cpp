/*
 * Connects the guardian with its ability wheel and consumable bar in both directions. Calls from
 * the guardian go on to the current wheel or bar, and calls from those go to the guardian or its
 * casting. Each side is held through a reference that is tested before use, so a call does nothing
 * or returns a neutral value once the other side has gone.
 */
#include "guardian/guardian_wheel.h"

#include "guardian/guardian.h"
#include "guardian/guardian_casting.h"

namespace drunvald {

GuardianWheel::GuardianWheel(Guardian& guardian, Services services) : guardian_(guardian), services_(services) {
    makeWheel();
    bar_ = services_.view.add<ConsumableBar>(services_.frame, ConsumableBar::Services{.owner = *this,
                                                                                      .keys = services_.keys,
                                                                                      .picker = services_.picker,
                                                                                      .adventure = guardian.adventure(),
                                                                                      .refreshWheelKeys = [this] {
                                                                                          // Goes through wheel_ rather than a captured wheel,
                                                                                          // because rebuild() replaces the wheel while the bar
                                                                                          // stays.
                                                                                          if (wheel_) wheel_->update();
                                                                                      }});
    bar_->isVisible = false;
    guardian.abilityOverlay = this;
    guardian.itemAbilityOverlay = this;
    // The guardian took the focus when it was made, before the wheel was there.
    if (guardian.isFocused && !guardian.host.editorMode() && !guardian.host.isTown()) {
        show();
        setVisible(true);
    }
}

GuardianWheel::~GuardianWheel() {
    if (Guardian* guardian = guardian_.get()) {
        // The overlay pointers are cleared only if they still point here, so another overlay set
        // in the meantime is left in place.
        if (guardian->abilityOverlay == this) guardian->abilityOverlay = nullptr;
        if (guardian->itemAbilityOverlay == this) guardian->itemAbilityOverlay = nullptr;
        guardian->setAbilityButtons(nullptr);
    }
}

void GuardianWheel::makeWheel() {
    // Read before the old wheel is removed, so that the new one comes up shown or hidden just as
    // the old one was.
    const bool shown = wheel_ && wheel_->isVisible;
    if (wheel_) wheel_->remove();
    AbilityWheel& wheel = services_.view.add<AbilityWheel>(services_.frame, *this, services_.keys);
    wheel_ = wheel;
    buttons_ = std::make_unique<WheelButtons>(wheel);
    // The assignment above has destroyed the previous WheelButtons, so the guardian must be given
    // the new pointer before it uses its buttons again.
    if (guardian_) guardian_->setAbilityButtons(buttons_.get());
    if (shown) {
        wheel.show();
    } else {
        wheel.hide();
    }
}

void GuardianWheel::show() {
    if (wheel_) wheel_->show();
}

void GuardianWheel::hide() {
    if (wheel_) wheel_->hide();
}

void GuardianWheel::rebuild() {
    makeWheel();
}

void GuardianWheel::reduceRunningCooldowns(double percent) {
    if (wheel_) wheel_->reduceCooldowns(percent);
}

bool GuardianWheel::isButtonEnabled(const Ability& ability) const {
    const Button* button = wheel_ ? wheel_->buttonOf(ability) : nullptr;
    return button && button->isEnabled();
}

void GuardianWheel::hideSelectionFrame() {
    if (wheel_) wheel_->hideSelectionFrame();
}

void GuardianWheel::setVisible(bool visible) {
    if (bar_) bar_->isVisible = visible;
}

std::span<Ability> GuardianWheel::abilityList() {
    if (!guardian_) return {};
    return guardian_->abilityList;
}

double GuardianWheel::manaMultiplier() const {
    // Without a guardian the factor is 1, which leaves a cost unchanged.
    return guardian_ ? guardian_->stats.manaMultiplier : 1;
}

void GuardianWheel::useAbility(Ability& ability) {
    if (GuardianCasting* casting = guardian_ ? guardian_->spells() : nullptr) casting->useAbility(ability);
}

void GuardianWheel::autocastSwitchedOn() {
    if (guardian_) guardian_->hasAutocast = true;
}

bool GuardianWheel::useConsumable(Item& item) {
    GuardianCasting* casting = guardian_ ? guardian_->spells() : nullptr;
    // False when there is no guardian or no casting, so the caller learns that nothing was used.
    return casting && casting->useConsumable(item);
}

}  // namespace drunvald
