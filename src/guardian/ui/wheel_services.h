#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>

#include "guardian/rules/ability_table.h"
#include "items/item.h"

namespace drunvald {

/// The guardian as its ability wheel and consumable bar see it. The guardian implements it.
class WheelOwner {
public:
    virtual ~WheelOwner() = default;

    /// The records that the wheel shows. The wheel is built afresh whenever the guardian replaces them.
    virtual std::span<Ability> abilityList() = 0;
    virtual double manaMultiplier() const = 0;
    /// Casts the ability or makes it wait for its target. A failure inside may throw; the wheel drops it.
    virtual void useAbility(Ability& ability) = 0;
    /// The player has switched an autocast on: from now on the guardian looks for targets by itself.
    virtual void autocastSwitchedOn() = 0;
    /// True when the consumable took effect; its count has then been lowered by one.
    virtual bool useConsumable(Item& item) = 0;
};

/// The keyboard layer's capture of a new key binding: the next key pressed is stored under the waiting settings key,
/// after which the keyboard layer refreshes the labels (`update` of the wheel and of the bar).
class KeyCapture {
public:
    virtual ~KeyCapture() = default;

    /// Waits for the next key for this settings key, such as "key_ability3".
    virtual void capture(std::string bindingKey) = 0;
    /// The key that waits, if any.
    virtual std::optional<std::string> capturing() const = 0;
    /// Forgets an unfinished capture.
    virtual void dropCapture() = 0;
};

/// The bag's consumables as the bar offers them. The item screens implement it.
class ConsumablePicker {
public:
    virtual ~ConsumablePicker() = default;

    /// Whether the bag holds a consumable that the guardian's path may use.
    virtual bool consumablesAvailable() = 0;
    /// Lets the player put a stack from the bag into the slot under `slotKey` of the adventure box.
    virtual void chooseConsumable(const std::string& slotKey, std::function<void()> onUpdate) = 0;
    /// The popup of the slot's item, where it can be changed or taken out.
    virtual void showItemPopup(const Item& item, const std::string& slotKey, std::function<void()> onUpdate) = 0;
};

}  // namespace drunvald
