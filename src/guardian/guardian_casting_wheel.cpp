// The casting's view of the ability wheel.

#include "guardian/guardian_casting.h"
#include "guardian/ui/ability_wheel.h"

namespace drunvald {

bool WheelButtons::isEnabled(const Ability& ability) const {
    return wheel_.isButtonEnabled(ability);
}

void WheelButtons::startCooldown(const Ability& ability, double /*ms*/) {
    // The wheel runs the bar over the ability's own cooldown, which is the same.
    wheel_.startCooldown(ability);
}

void WheelButtons::enable(const Ability& ability) {
    wheel_.refreshAbility(ability);
}

void WheelButtons::showAmmo(const Ability& ability) {
    wheel_.showCharges(ability);
}

void WheelButtons::showSelection(const Ability* ability) {
    if (ability) {
        wheel_.markWaiting(*ability);
    } else {
        wheel_.hideSelectionFrame();
    }
}

void WheelButtons::showToggled(const Ability& ability, bool on) {
    Button* button = wheel_.buttonOf(ability);
    if (!button) return;
    button->setToggle(on);
    Pulse& pulse = pulses_[std::string(ability.name)];
    if (on) {
        pulse.start(*button, {.time = kPulseTime, .factor = kPulseFactor});
    } else {
        pulse.stop();
    }
}

}  // namespace drunvald
