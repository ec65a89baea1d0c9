/*
 * Turns touches and shortcut keys into casts and autocast switches, and keeps the buttons in step
 * with their cooldowns. pressed() stores a time stamp in the entry and released() takes it out
 * again; the time between them decides between a cast and switching autocast on. cast() hands the
 * ability to the owner and starts no cooldown itself: that is done by startCooldown(), and the
 * slot's bar calls cooldownFinished() when it is full. Lookups by slot read usedSlots_ and so
 * depend on show() having run.
 */
#include <exception>

#include "guardian/ui/ability_wheel.h"

namespace drunvald {
namespace {

constexpr double kShineOffDelay = 1000;
constexpr double kNearButton = 0.6;  // of a button's side

}  // namespace

bool AbilityWheel::autocastAllowed(const Ability& ability) const {
    return ability.autocast && frame_.state.databox["autoCastEnabled"].boolOr(false);
}

void AbilityWheel::pressed(AbilityButton& entry) {
    entry.pressedTimeStamp = frame_.engine.clock.now();
    Ability& ability = *entry.ability;
    // The stamp stays set, so the release still casts the ability.
    if (!autocastAllowed(ability)) return;
    if (ability.autocastActivated) {
        // Without a stamp released() returns at once; otherwise letting go would also cast the
        // ability.
        entry.pressedTimeStamp.reset();  // this press only switches the autocast off
        switchAutocastOff(entry);
        return;
    }
    // The shine tells the player that letting go now switches the autocast on.
    // The timers are the wheel's, and a new ability list comes with a new wheel, so the entry outlives them.
    const double stamp = *entry.pressedTimeStamp;
    after(frame_.state.globalData.autocastTouchDur, [this, &entry, stamp] {
        // An early release has cleared the stamp and a new press has replaced it. With a duration
        // of 500, a press at 5000, a release at 5200 and a press at 5300, the first timer fires at
        // 5500, finds 5300 and does nothing.
        if (entry.pressedTimeStamp != stamp) return;
        entry.button->setShine(true);
        after(kShineOffDelay, [&entry] {
            // By now a release may have switched autocast on, and then the shine has to stay.
            if (!entry.ability->autocastActivated) entry.button->setShine(false);
        });
    });
}

void AbilityWheel::released(AbilityButton& entry) {
    entry.releaseTimeStamp = frame_.engine.clock.now();
    Ability& ability = *entry.ability;
    // Taking the stamp out also stops the pending shine timer, and makes a release without a press
    // do nothing.
    const std::optional<double> pressed = std::exchange(entry.pressedTimeStamp, std::nullopt);
    if (!pressed) return;
    // A press that lasts exactly the duration still counts as short and casts.
    const bool longPress = entry.releaseTimeStamp - *pressed > frame_.state.globalData.autocastTouchDur;
    if (autocastAllowed(ability) && longPress) {
        if (!ability.autocastActivated) {
            ability.autocastActivated = true;
            entry.button->setShine(true);
            owner_.autocastSwitchedOn();
            entry.button->showInfoBox(
                {.text = frame_.translate("Autocast_on"), .position = entry.button->contentBounds().centre()});
        }
        return;
    }
    // Reached with autocast on when the setting was off at the press: pressed() then returned
    // before its own switch-off. Here the ability loses its autocast and is cast as well.
    if (ability.autocastActivated) switchAutocastOff(entry);
    cast(ability);
}

void AbilityWheel::switchAutocastOff(AbilityButton& entry) {
    entry.ability->autocastActivated = false;
    entry.button->setShine(false);
    entry.button->showInfoBox(
        {.text = frame_.translate("Autocast_off"), .position = entry.button->contentBounds().centre()});
}

void AbilityWheel::cast(Ability& ability) {
    try {
        owner_.useAbility(ability);
    } catch (const std::exception& error) {
        // A failed cast costs the player nothing more than the cast; the wheel stays usable.
        frame_.engine.system.log.error("Casting {} failed: {}", ability.name, error.what());
    }
}

// A key goes straight to cast() without a time stamp, so holding it never switches autocast.
void AbilityWheel::useAbilityShortcut(int slot) {
    const auto found = usedSlots_.find(slot);
    if (found == usedSlots_.end()) return;
    frame_.state.sounds.play("tap");
    cast(*found->second);
}

void AbilityWheel::startCooldown(const Ability& ability) {
    if (ability.slot < 1 || ability.slot > kSlotCount) return;
    if (Button* button = buttonOf(ability)) button->setEnabled(false);
    ProgressBar& bar = *cooldownBars_[index(ability.slot)];
    bar.reset();
    bar.setVisible(true);
    // The cooldown is in seconds and the bar takes milliseconds: 12 becomes 12000. An ability
    // without a cooldown gets a duration of 0.
    bar.goTo(1, ability.cd.value_or(0) * 1000);
}

void AbilityWheel::cooldownFinished(int slot) {
    for (AbilityButton& entry : buttons_) {
        if (entry.ability->slot != slot) continue;
        const Ability& a = *entry.ability;
        // With charges at 0/3 the button stays disabled after the cooldown, until refreshAbility()
        // enables it; at 1/3 it is enabled here.
        const bool outOfCharges = a.ammo && a.maxAmmo && *a.ammo == 0;
        if (!outOfCharges) entry.button->setEnabled(true);
        break;
    }
    ProgressBar& bar = *cooldownBars_[index(slot)];
    bar.setVisible(false);
    bar.reset();
}

void AbilityWheel::reduceCooldowns(double percent) {
    for (ProgressBar* bar : cooldownBars_) {
        // A visible bar stands for a running cooldown: startCooldown() shows it and
        // cooldownFinished() hides it.
        if (bar->visible()) bar->reduceByPercent(percent);
    }
}

bool AbilityWheel::isCooldownVisible(int slot) const {
    return slot >= 1 && slot <= kSlotCount && cooldownBars_[index(slot)]->visible();
}

bool AbilityWheel::isButtonEnabled(const Ability& ability) const {
    const Button* button = buttonOf(ability);
    return button && button->isEnabled();
}

void AbilityWheel::refreshAbility(const Ability& ability) {
    AbilityButton* entry = entryOf(ability);
    if (!entry) return;
    entry->button->setEnabled(true);
    // placeBadge() makes the badge visible, so it must not run for a hidden button, or the badge
    // would show alone.
    if (entry->button->isVisible) placeBadge(*entry);
}

void AbilityWheel::showCharges(const Ability& ability) {
    AbilityButton* entry = entryOf(ability);
    if (entry && entry->button->isVisible) placeBadge(*entry);
}

void AbilityWheel::markWaiting(const Ability& ability) {
    const Button* button = buttonOf(ability);
    if (!button) return;
    selectionFrame_->setPosition(button->position());
    // Takes over the button's scale, so that the frame also fits the larger main slot.
    selectionFrame_->setScale(button->xScale);
    selectionFrame_->isVisible = true;
    selectionFrame_->toFront();
    // The frame has just been raised above everything in the wheel, so the badges are lifted over
    // it again. Hidden ones stay hidden.
    for (AbilityButton& entry : buttons_) {
        if (entry.badge) entry.badge->toFront(), entry.badgeText->toFront();
    }
}

void AbilityWheel::hideSelectionFrame() {
    selectionFrame_->isVisible = false;
}

bool AbilityWheel::isButton(Vec2 point) const {
    const Vec2 local = contentToLocal(point);
    const auto near = [&](const DisplayObject& object) {
        // For b_ = 98 this is a circle of radius 58.8: past the button's edge at 49, but short of
        // its corner at about 69.
        return object.isVisible && distance(object.position(), local) < kNearButton * b_;
    };
    for (const AbilityButton& entry : buttons_) {
        if (near(*entry.button)) return true;
    }
    for (const Button* lock : lockButtons_) {
        if (near(*lock)) return true;
    }
    return false;
}

Ability* AbilityWheel::abilityInSlot(int slot) const {
    const auto found = usedSlots_.find(slot);
    return found == usedSlots_.end() ? nullptr : found->second;
}

AbilityWheel::AbilityButton* AbilityWheel::entryOf(const Ability& ability) {
    for (AbilityButton& entry : buttons_) {
        // Compares addresses, so a copy of an ability has no entry; callers must pass the object
        // from the owner's list.
        if (entry.ability == &ability) return &entry;
    }
    return nullptr;
}

const AbilityWheel::AbilityButton* AbilityWheel::entryOf(const Ability& ability) const {
    // The other overload only reads, so casting const away changes nothing.
    return const_cast<AbilityWheel*>(this)->entryOf(ability);
}

Button* AbilityWheel::buttonOf(const Ability& ability) const {
    const AbilityButton* entry = entryOf(ability);
    return entry ? entry->button : nullptr;
}

}  // namespace drunvald
