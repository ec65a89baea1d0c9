/*
 * Runs the row of consumable slots left of the ability wheel: shows the stored stacks, uses them
 * and makes them wait out a cooldown. The texts under the slot keys in services_.adventure are the
 * source, and update() rebuilds every slot from them, so a change is stored first and then
 * followed by update(). A tap goes through tapped() and a key through useAbilityShortcut(); both
 * end in use(), which starts the cooldown of all slots of the same subtype. In change mode a tap
 * opens the item's popup instead.
 */
#include "guardian/ui/consumable_bar.h"

#include <algorithm>

#include "engine/core/numbers.h"
#include "engine/time/clock.h"
#include "frame/state/key_captions.h"
#include "items/item_requests.h"
#include "items/item_string.h"
#include "items/pictures/item_picture.h"
#include "items/pictures/stack_badge.h"

namespace drunvald {
namespace {

constexpr double kSlotHeightShare = 0.075;  // of the screen height
constexpr double kSlotWidthShare = 0.045;   // of the screen width
constexpr double kWheelRoomShare = 0.2625;  // of the screen height, left free for the wheel at the right
constexpr double kBarWidth = 4.5;           // slots
constexpr double kBarLift = 0.6;            // slots above the bottom edge
// In slot sizes: 1.1 from centre to centre leaves a gap of 0.1. The outer slots reach 2.15 from
// the middle, just inside half of kBarWidth, 2.25.
constexpr std::array kSlotOffsets{-1.65, -0.55, 0.55, 1.65};
constexpr double kKeyLabelLift = 0.8;
constexpr Color kBarBackground{1, 0, 0};
constexpr Color kBarFill{0, 1, 0};
/// The stack badge is sized for a slot this much larger than the slot, so that it reaches past its corner.
constexpr double kBadgeSlotShare = 1.2;

std::optional<Item> storedStack(const Value& stored) {
    const std::string text = stored.stringOr("");
    // Text that is no item counts as an empty slot, so update() shows the add button there.
    if (!isItemSlotText(text)) return std::nullopt;
    return stringToItem(text);
}

std::string subTypeName(const Item& item) {
    const ItemSubTypeRow* row = item.subType();
    return row ? std::string(row->name) : std::string();
}

}  // namespace

ConsumableBar::ConsumableBar(Group& parent, Frame& frame, Services services)
    : Group(parent), frame_(frame), services_(std::move(services)) {
    const Size screen = frame.screen.size();
    // The smaller share wins, so the bar also fits narrow screens. At 1920 by 1080 the height
    // decides and a slot is 81; at 1280 by 960 the width does and it is 57.6. homePosition() needs
    // this value.
    s_ = std::min(kSlotHeightShare * screen.height, kSlotWidthShare * screen.width);
    setPosition(homePosition());
    // The place outside change mode. setChangeMode() works out x from it.
    origX_ = x;
    for (int slot = 1; slot <= kSlotCount; ++slot) addSlot(slot);
    // A child of the parent and not of the bar, so it doesn't move with the bar and onRemoved()
    // has to remove it. The Ref covers the case that it has gone before the bar.
    settingsButton_ = Ref<Button>(parent.add<Button>(frame, {.position = {screen.width - s_, s_},
                                                             .size = square(1.5 * s_),
                                                             .defaultFile = "images/buttons/settings.png",
                                                             .onRelease = [this] { flipShortcutPanel(); }}));
    settingsButton_->isVisible = false;
    buildPanel();
    fitPanel();
    frame.state.globalData.itemAbilityKeyUpdateFunction = [self = Ref<ConsumableBar>(*this)] {
        if (self) self->update();
    };
    update();
    frame.screen.relayout.add(*this, [this] {
        setPosition(homePosition());
        origX_ = x;
        // homePosition() knows nothing of the change mode, so the shift has to be applied again
        // after a relayout.
        if (changeMode_) x -= s_;
        fitPanel();
    });
}

Vec2 ConsumableBar::homePosition() const {
    const Size screen = frame_.screen.size();
    // At 1920 by 1080, with s_ = 81, this gives x = 1920 - 283.5 - 182.25 = 1454.25 and y = 1080 -
    // 48.6 = 1031.4.
    return {screen.width - kWheelRoomShare * screen.height - kBarWidth / 2 * s_, screen.height - kBarLift * s_};
}

Vec2 ConsumableBar::slotCentre(int slot) const {
    return {kSlotOffsets[index(slot)] * s_, 0};
}

bool ConsumableBar::showsKeys() const {
    return changeMode_ && frame_.state.databox["show_shortcut_settings"].boolOr(false);
}

void ConsumableBar::addSlot(int slot) {
    Slot& entry = slots_[index(slot)];
    const std::string key = "key_item" + std::to_string(slot);
    entry.keyLabel = &add<Button>(frame_, {.position = slotCentre(slot) - Vec2{0, kKeyLabelLift * s_},
                                           .size = square(0.75 * s_),
                                           .defaultFile = "images/buttons/shortcut_background.png",
                                           .label = "",
                                           .labelShadow = kBlack,
                                           .fontSize = 0.4 * s_,
                                           .writableSpace = 0.7,
                                           .onRelease = [this, key] {
                                               services_.keys.capture(key);
                                               update();
                                           }});
    entry.keyLabel->isVisible = false;
    entry.cooldownBar = &add<ProgressBar>(ProgressBar::Params{.width = s_,
                                                              .height = 0.1 * s_,
                                                              .fgColor = kBarFill,
                                                              .bgColor = kBarBackground,
                                                              .tag = "upgradeElement",
                                                              .onComplete = [this, slot] { cooldownFinished(slot); }});
    entry.cooldownBar->setPosition(slotCentre(slot));
    entry.cooldownBar->setVisible(false);
}

// Rebuilds the contents but leaves the ready flags and the running bars alone, so a slot that gets
// a new stack during its cooldown still has to wait.
void ConsumableBar::update() {
    const std::string addImage =
        services_.picker.consumablesAvailable() ? "images/buttons/add_consumable.png" : "images/abilities/Lock.png";
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        if (auto stack = storedStack(services_.adventure[slotKey(slot)])) {
            fillSlot(slot, std::move(*stack));
        } else {
            emptySlot(slot, addImage);
        }
        Slot& entry = slots_[index(slot)];
        refreshLabel(*entry.keyLabel, "key_item" + std::to_string(slot));
        entry.keyLabel->isVisible = showsKeys();
        if (entry.keyLabel->isVisible) entry.keyLabel->toFront();
        // fillSlot() and emptySlot() add new children, which would otherwise cover the bar.
        entry.cooldownBar->toFront();
    }
    if (settingsButton_) {
        settingsButton_->isVisible = changeMode_;
        settingsButton_->setToggle(frame_.state.databox["show_shortcut_settings"].boolOr(false));
        if (changeMode_) settingsButton_->toFront();
    }
    updatePanel();
}

void ConsumableBar::fillSlot(int slot, Item item) {
    Slot& entry = slots_[index(slot)];
    if (entry.content) entry.content->remove();
    if (entry.addButton) entry.addButton->remove(), entry.addButton = nullptr;
    Group& group = add<Group>(slotCentre(slot));
    // The background must stay the group's first child, because slotTarget() returns the bottom
    // one and the touches are handled on it.
    Image& background = group.add<Image>("images/abilities/default.png", square(s_));
    addItemPicture(group, item, s_);
    createStackBG(group, item, kBadgeSlotShare * s_);
    background.onTouch([this, slot, &background](const TouchEvent& touch) {
        // Counts as a tap only if the finger is lifted inside the slot; sliding off cancels it.
        const bool stayed = background.contentBounds().contains(touch.position);
        if (touch.phase == TouchPhase::Ended && stayed) tapped(slot);
        return true;
    });
    // The name must be read before the item is moved away on the next line.
    entry.subType = subTypeName(item);
    entry.item = std::move(item);
    entry.content = Ref<Group>(group);
}

void ConsumableBar::emptySlot(int slot, const std::string& addImage) {
    Slot& entry = slots_[index(slot)];
    if (entry.content) entry.content->remove();
    entry.content = {};
    // entry.subType is kept. When use() has emptied the slot, startCooldowns() therefore still
    // finds it, and the cooldown runs there too.
    entry.item.reset();
    if (entry.addButton) entry.addButton->remove();
    entry.addButton = &add<Button>(
        frame_, {.position = slotCentre(slot), .size = square(s_), .defaultFile = addImage, .onRelease = [this, slot] {
                     // Asked again at the release, because the picture shows the answer from the
                     // last update(). While there are no consumables to choose, the button does
                     // nothing.
                     if (!services_.picker.consumablesAvailable()) return;
                     services_.picker.chooseConsumable(slotKey(slot), [this] { update(); });
                 }});
}

const Item* ConsumableBar::itemIn(int slot) const {
    const Slot& entry = slots_[index(slot)];
    return entry.item ? &*entry.item : nullptr;
}

DisplayObject& ConsumableBar::slotTarget(int slot) const {
    const Slot& entry = slots_[index(slot)];
    // After update() a slot has either content or an add button: fillSlot() clears the one and
    // emptySlot() the other. That is why the button needs no check here.
    if (entry.content) return *entry.content->bottomChild();
    return *entry.addButton;
}

void ConsumableBar::tapped(int slot) {
    Slot& entry = slots_[index(slot)];
    // A slot that is cooling down ignores taps in change mode as well, so its popup doesn't open
    // either.
    if (!entry.ready || !entry.item) return;
    if (changeMode_) {
        services_.picker.showItemPopup(*entry.item, slotKey(slot), [this] { update(); });
    } else {
        use(slot);
    }
}

void ConsumableBar::useAbilityShortcut(int slot) {
    if (slot < 1 || slot > kSlotCount) return;
    const Slot& entry = slots_[index(slot)];
    if (!entry.item || !entry.ready) return;
    frame_.state.sounds.play("tap");
    use(slot);
}

// The slot must hold an item; both callers check that first.
void ConsumableBar::use(int slot) {
    Slot& entry = slots_[index(slot)];
    // A copy, because update() replaces entry.item below while the item is still needed for the
    // cooldown.
    Item item = *entry.item;
    // A refused use changes nothing: the stack stays as stored and no cooldown starts.
    if (!services_.owner.useConsumable(item)) return;
    // The count is read after the use. A stack with 2 left is written back; one with 0 left, or
    // without a count, clears the slot.
    if (item.count.value_or(0) <= 0) {
        services_.adventure.set(slotKey(slot), {});
    } else {
        services_.adventure.set(slotKey(slot), itemToString(item));
    }
    noteUse(item);
    update();
    startCooldowns(subTypeName(item));
}

void ConsumableBar::noteUse(const Item& item) {
    noteConsumableUsed(frame_.state, item.uid.value_or(""));
}

void ConsumableBar::startCooldowns(const std::string& subType) {
    // Game speed shortens the wait: if the cooldown were 10 seconds, an effective speed of 2 would
    // make it 5000 ms. The speed is read once, at the start.
    const double ms = kCooldownSeconds * 1000 / effectiveGameSpeed(frame_.state.globalData.speedMode);
    for (Slot& entry : slots_) {
        if (entry.subType != subType) continue;
        entry.cooldownBar->reset();
        entry.cooldownBar->setVisible(true);
        entry.cooldownBar->goTo(1, ms);
        // This flag, and not the bar, is what blocks taps and keys until cooldownFinished() sets
        // it again.
        entry.ready = false;
    }
}

void ConsumableBar::cooldownFinished(int slot) {
    Slot& entry = slots_[index(slot)];
    entry.ready = true;
    entry.cooldownBar->setVisible(false);
    entry.cooldownBar->reset();
}

void ConsumableBar::setChangeMode(bool on) {
    changeMode_ = on;
    if (on) {
        toFront();
        // Worked out from origX_ and not from x, so switching the mode on twice doesn't shift the
        // bar twice.
        x = origX_ - s_;
    } else {
        services_.keys.dropCapture();
        x = origX_;
    }
    update();
}

void ConsumableBar::flipShortcutPanel() {
    StorageBox& settings = frame_.state.databox;
    // Stored before the refreshes below, since the wheel and this bar both read the setting to
    // decide whether their key labels show.
    settings.set("show_shortcut_settings", !settings["show_shortcut_settings"].boolOr(false));
    if (services_.refreshWheelKeys) {
        // Without a service for it, the function that the ability wheel's constructor left in
        // globalData is used.
        services_.refreshWheelKeys();
    } else if (const auto& refreshWheel = frame_.state.globalData.abilityKeyUpdateFunction) {
        refreshWheel();
    }
    update();
}

void ConsumableBar::refreshLabel(Button& button, std::string_view bindingKey, std::string_view caption) {
    const std::string bound = keyCaption(frame_.state.texts, frame_.state.databox[bindingKey].stringOr(""));
    // With a caption, the label has the caption on its first line and the key below it.
    button.setLabel(caption.empty() ? bound : std::string(caption) + "\n" + bound);
    button.setToggle(services_.keys.capturing() == bindingKey);
}

void ConsumableBar::onRemoved() {
    if (settingsButton_) settingsButton_->remove();
}

}  // namespace drunvald
