// The casting's view of the ability wheel.

#include "guardian/guardian_casting.h"
#include "guardian/ui/ability_wheel.h"

namespace drunvald {

bool WheelButtons::isEnabled(const Ability& ability) const {
    const Button* button = wheel_.buttonOf(ability);
    return button && button->isEnabled();
}

void WheelButtons::startCooldown(const Ability& ability, double /*ms*/) {
    // The wheel runs the bar over the ability's own cooldown, which is the same.
    wheel_.startCooldown(ability);
}

void WheelButtons::enable(const Ability& ability) {
    wheel_.refreshAbility(ability);
}

void WheelButtons::showAmmo(const Ability& ability) {
    // The wheel redraws the charges only together with enabling; a cooling button stays disabled.
    Button* button = wheel_.buttonOf(ability);
    const bool enabled = button && button->isEnabled();
    wheel_.refreshAbility(ability);
    if (button && !enabled) button->setEnabled(false);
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
