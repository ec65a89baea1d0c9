#pragma once

namespace drunvald {

struct Ability;

/// The ability wheel as the guardian drives it. The wheel implements it; the guardian only shows, hides and asks.
class AbilityWheelView {
public:
    virtual ~AbilityWheelView() = default;

    virtual void show() = 0;
    virtual void hide() = 0;
    /// The guardian's ability list has been made afresh.
    virtual void rebuild() = 0;
    /// Slots count from 1.
    virtual int slotCount() const = 0;
    /// Whether the slot's cooldown bar is shown, that is, its cooldown runs.
    virtual bool isCooldownVisible(int slot) const = 0;
    /// Shortens what is left of the slot's cooldown.
    virtual void reduceCooldownByPercent(int slot, double percent) = 0;
    /// Whether the ability has a button on the wheel and that button can be pressed.
    virtual bool isButtonEnabled(const Ability& ability) const = 0;
    /// The frame round the ability that waits on the cursor.
    virtual void hideSelectionFrame() = 0;
};

/// The consumable quick bar, which the guardian only shows and hides.
class ConsumableBarView {
public:
    virtual ~ConsumableBarView() = default;

    virtual void setVisible(bool visible) = 0;
};

}  // namespace drunvald
