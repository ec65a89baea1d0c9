/*
 * Builds the wheel of ability buttons in the bottom-right corner, puts its parts in place and
 * switches between the normal look and the one for changing keys. The constructor makes a hidden
 * button for each available ability, then a lock placeholder, a key label and a cooldown bar for
 * each slot. No ability is tied to a slot until show() reads ability.slot, places the button and
 * records the pair in usedSlots_, which update() and the shortcut lookup read later. Touches on
 * the ability buttons go on to pressed() and released().
 */
#include "guardian/ui/ability_wheel.h"

#include <cmath>
#include <exception>

#include "engine/core/numbers.h"
#include "frame/state/key_captions.h"

namespace drunvald {
namespace {

constexpr double kBackgroundShare = 0.35;  // of the screen height
constexpr double kButtonShare = 0.35;      // of the background
constexpr double kMainSlotScale = 1.2;
constexpr double kEdgeShare = 0.6;  // of a button, between the main slot and the screen's edges
constexpr double kSqrt2 = 1.4142135;
constexpr double kStackGap = 3;
constexpr Color kManaColor{0, 0.95, 1};
constexpr Color kBarBackground{1, 0, 0};
constexpr Color kBarFill{0, 1, 0};
constexpr double kBadgeFit = 0.8;
// A computed font size that differs from the current one by this much or less is not applied.
constexpr double kFontSizeSlack = 2;

// Slot 3 gives key_ability3. The same name is the databox key of the binding and the name the
// capture runs under, which lets update() compare the two.
std::string keyName(int slot) {
    return "key_ability" + std::to_string(slot);
}

}  // namespace

AbilityWheel::AbilityWheel(Group& parent, Frame& frame, WheelOwner& owner, KeyCapture& keys)
    : Group(parent), frame_(frame), owner_(owner), keys_(keys) {
    // On a screen 800 high the background's side is 280, a button's side b_ is 98 and the radius
    // r_ is 140. Both members must be set before any button or slot is added, because those take
    // their sizes and places from them.
    const double side = kBackgroundShare * frame.screen.height();
    b_ = kButtonShare * side;
    r_ = side / 2;
    background_ = &add<Image>("images/blocks/selection_frame.png", square(side));
    background_->swallowTouches();
    for (Ability& ability : owner.abilityList()) {
        if (ability.available) addAbilityButton(ability);
    }
    for (int slot = 1; slot <= kSlotCount; ++slot) addSlot(slot);
    selectionFrame_ = &add<Image>("images/talents/talentSelectionFrame.png", square(b_));
    selectionFrame_->isVisible = false;
    layOut();
    frame.screen.relayout.add(*this, [this] { layOut(); });
    // The keyboard layer refreshes the newest wheel's labels after it has stored a captured key.
    frame.state.globalData.abilityKeyUpdateFunction = [self = Ref<AbilityWheel>(*this)] {
        // The function stays in globalData, so it checks that the wheel still exists before it
        // uses it.
        if (self) self->update();
    };
    // The wheel starts hidden and with usedSlots_ empty, so shortcuts find no ability until the
    // first show().
    hide();
}

// Offsets from the main slot's centre, with y growing downwards. Slots 2 to 6 lie on the ring, at
// the left, top, upper left, lower left and bottom. With r_ = 140, d is about 99, so the diagonal
// slots are as far from the centre as the straight ones. Slots 7 and 8 are stacked one button and
// a small gap above slots 3 and 4.
Vec2 AbilityWheel::slotPosition(int slot) const {
    const double d = r_ / kSqrt2;
    switch (slot) {
        case 1: return {0, 0};
        case 2: return {-r_, 0};
        case 3: return {0, -r_};
        case 4: return {-d, -d};
        case 5: return {-d, d};
        case 6: return {0, r_};
        case 7: return {0, -r_ - b_ - kStackGap};
        default: return {-d, -d - b_ - kStackGap};
    }
}

void AbilityWheel::layOut() {
    const Size screen = frame_.screen.size();
    const double side = kBackgroundShare * screen.height;
    // The main slot is drawn at scale 1.2, so half of it is 0.6 of b_ and its right side just
    // touches the screen's edge.
    setPosition({screen.width - kEdgeShare * b_, screen.height - side / 2 - kEdgeShare * b_});
}

void AbilityWheel::addAbilityButton(Ability& ability) {
    // The callbacks keep the index and not a pointer, because buttons_ may move its entries while
    // it grows. The index is right only if this entry is the next one pushed.
    const std::size_t i = buttons_.size();
    AbilityButton entry{.ability = &ability};
    entry.button = &add<Button>(frame_, {.size = square(b_),
                                         .defaultFile = abilityImagePath(ability),
                                         .label = "",
                                         .alwaysPressable = true,
                                         .onPress = [this, i] { pressed(buttons_[i]); },
                                         .onRelease = [this, i] { released(buttons_[i]); }});
    // placeBadge() relies on this condition: an entry that has a badge but neither mana nor energy
    // must have both ammo and maxAmmo.
    if (ability.mana || ability.energy || (ability.ammo && ability.maxAmmo)) {
        entry.badge = &add<Image>("images/talents/talentCountBG.png", Size{0.4 * b_, 0.25 * b_});
        entry.badgeText = &add<Text>({.font = kInfotextFont,
                                      .fontSize = 0.25 * b_,
                                      .color = ability.mana ? kManaColor : kFontColor,
                                      .align = TextAlign::Center});
        entry.badge->isVisible = entry.badgeText->isVisible = false;
    }
    entry.button->isVisible = false;
    mainAbilityFile_ = abilityImagePath(ability);
    buttons_.push_back(entry);
}

void AbilityWheel::addSlot(int slot) {
    Button& lock = add<Button>(
        frame_, {.size = square(b_), .defaultFile = "images/abilities/Lock.png", .label = "", .onRelease = [] {}});
    placeInSlot(lock, slot);
    lock.isVisible = slot <= kSlotsVisible;
    lockButtons_[index(slot)] = &lock;

    Button& label = add<Button>(frame_, {.size = square(0.65 * b_),
                                         .defaultFile = "images/buttons/shortcut_background.png",
                                         .label = "",
                                         .labelShadow = kBlack,
                                         .fontSize = 0.35 * b_,
                                         .writableSpace = 0.7,
                                         .onRelease = [this, slot] {
                                             keys_.capture(keyName(slot));
                                             update();
                                         }});
    // Half a button to the left puts the label's centre on the left edge of an unscaled button.
    placeInSlot(label, slot, b_ / 2);
    label.isVisible = false;
    keyLabels_[index(slot)] = &label;

    ProgressBar& bar = add<ProgressBar>(ProgressBar::Params{.width = b_,
                                                            .height = 0.1 * b_,
                                                            .fgColor = kBarFill,
                                                            .bgColor = kBarBackground,
                                                            .tag = "upgradeElement",
                                                            .onComplete = [this, slot] { cooldownFinished(slot); }});
    placeInSlot(bar, slot);
    // Undoes the larger scale that placeInSlot() gives to slot 1, so that the bars have the same
    // size in all slots.
    bar.setScale(1);
    bar.setVisible(false);
    cooldownBars_[index(slot)] = &bar;
}

void AbilityWheel::placeInSlot(DisplayObject& object, int slot, double shift) {
    object.setScale(slot == 1 ? kMainSlotScale : 1);
    if (slot >= 1 && slot <= kSlotCount) object.setPosition(slotPosition(slot) - Vec2{shift, 0});
}

void AbilityWheel::placeBadge(AbilityButton& entry) {
    if (!entry.badge) return;
    const Ability& a = *entry.ability;
    // The bounds include the button's scale, so placeInSlot() has to come before this. For b_ = 98
    // the badge sits 34.3 right of and below the centre, and about 41.2 in the main slot.
    const Bounds bounds = entry.button->boundsInParent();
    const Vec2 at = entry.button->position() + Vec2{0.35 * bounds.width(), 0.35 * bounds.height()};
    entry.badge->setPosition(at);
    entry.badgeText->setPosition(at);
    entry.badge->isVisible = entry.badgeText->isVisible = true;
    entry.badge->toFront();
    entry.badgeText->toFront();
    // Mana goes before energy and energy before charges, so an ability with both mana and charges
    // shows its mana cost. Charges read like 2/3.
    if (a.mana) {
        entry.badgeText->setText(numberText(roundHalfUp(*a.mana * owner_.manaMultiplier())));
    } else if (a.energy) {
        entry.badgeText->setText(numberText(roundHalfUp(*a.energy)));
    } else {
        entry.badgeText->setText(numberText(*a.ammo) + "/" + numberText(*a.maxAmmo));
    }
    // With b_ = 98 the badge is 39.2 wide and leaves about 31.4 for the text. Text 40 wide at font
    // size 24.5 would need about 19.2 and is shrunk; text 33 wide would need about 23.3, which is
    // within the slack, so it stays. The height is measured after the width has been dealt with.
    const double room = kBadgeFit * entry.badge->width();
    const double roomHigh = kBadgeFit * entry.badge->height();
    Text& text = *entry.badgeText;
    if (text.width() > room) {
        const double fitting = text.fontSize() * room / text.width();
        if (std::abs(fitting - text.fontSize()) > kFontSizeSlack) text.setFontSize(fitting);
    }
    if (text.height() > roomHigh) {
        const double fitting = text.fontSize() * roomHigh / text.height();
        if (std::abs(fitting - text.fontSize()) > kFontSizeSlack) text.setFontSize(fitting);
    }
}

void AbilityWheel::hideAllButtons() {
    for (AbilityButton& entry : buttons_) {
        entry.button->isVisible = false;
        if (entry.badge) entry.badge->isVisible = entry.badgeText->isVisible = false;
    }
    // The locks beyond kSlotsVisible are left alone here; update() shows and hides them with the
    // key labels.
    for (int slot = 1; slot <= kSlotsVisible; ++slot) lockButtons_[index(slot)]->isVisible = true;
}

void AbilityWheel::show() {
    // This must come first, since it brings back the locks that the loop below hides again for
    // occupied slots.
    hideAllButtons();
    usedSlots_.clear();
    for (AbilityButton& entry : buttons_) {
        const int slot = entry.ability->slot;
        if (slot < 1 || slot > kSlotCount) continue;  // the wheel has no place for a ninth ability
        entry.button->isVisible = true;
        placeInSlot(*entry.button, slot);
        placeBadge(entry);
        // If two abilities name the same slot, the later one in buttons_ is the one its shortcut
        // casts.
        usedSlots_[slot] = entry.ability;
        lockButtons_[index(slot)]->isVisible = false;
        // The bar has to lie above the button and the badge that placeBadge() has just raised.
        cooldownBars_[index(slot)]->toFront();
    }
    selectionFrame_->toFront();
    isVisible = true;
    toFront();
}

void AbilityWheel::hide() {
    isVisible = false;
    toBack();
}

void AbilityWheel::update() {
    const bool showKeys = changeMode_ && frame_.state.databox["show_shortcut_settings"].boolOr(false);
    const std::optional<std::string> waiting = keys_.capturing();
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        Button& label = *keyLabels_[index(slot)];
        label.setLabel(keyCaption(frame_.state.texts, frame_.state.databox[keyName(slot)].stringOr("")));
        // When no capture is running, waiting is empty and equals no key name, so no label is
        // highlighted.
        label.setToggle(waiting == keyName(slot));
        Button& lock = *lockButtons_[index(slot)];
        if (showKeys) {
            // Empty slots get their lock in this mode, slots 7 and 8 too, so that no key label
            // hangs over an empty place.
            if (!usedSlots_.contains(slot)) lock.isVisible = true;
            label.isVisible = true;
            label.toFront();
        } else {
            if (slot > kSlotsVisible) lock.isVisible = false;
            label.isVisible = false;
        }
    }
}

void AbilityWheel::setChangeMode(bool on) {
    changeMode_ = on;
    if (on) {
        toFront();
    } else {
        // The capture is dropped before update(), so that the label that was waiting is redrawn
        // without its highlight.
        keys_.dropCapture();
    }
    update();
}

}  // namespace drunvald
