#pragma once

#include <memory>

#include "guardian/guardian_overlays.h"
#include "guardian/ui/ability_wheel.h"
#include "guardian/ui/consumable_bar.h"

namespace drunvald {

class Guardian;
class WheelButtons;

/// The ability wheel and the consumable bar of a battle's guardian, in the scene's view. The battle scene makes it,
/// with its key capture and the bag's picker, once the guardian stands, and keeps it while the battle lasts. The
/// guardian shows, hides and rebuilds them through it; they cast and use consumables through the guardian, and the
/// casting drives the wheel's buttons.
class GuardianWheel final : public AbilityWheelView, public ConsumableBarView, public WheelOwner {
public:
    struct Services {
        Frame& frame;
        Group& view;
        KeyCapture& keys;
        ConsumablePicker& picker;
    };

    GuardianWheel(Guardian& guardian, Services services);
    ~GuardianWheel() override;
    GuardianWheel(const GuardianWheel&) = delete;

    /// Null once the scene's view has gone.
    AbilityWheel* wheel() const { return wheel_.get(); }
    ConsumableBar* bar() const { return bar_.get(); }

    // The guardian's view of the wheel
    void show() override;
    void hide() override;
    void rebuild() override;
    void reduceRunningCooldowns(double percent) override;
    bool isButtonEnabled(const Ability& ability) const override;
    void hideSelectionFrame() override;
    void setVisible(bool visible) override;

    // The wheel's view of the guardian
    std::span<Ability> abilityList() override;
    double manaMultiplier() const override;
    void useAbility(Ability& ability) override;
    void autocastSwitchedOn() override;
    bool useConsumable(Item& item) override;

private:
    void makeWheel();

    Ref<Guardian> guardian_;
    Services services_;
    Ref<AbilityWheel> wheel_;
    Ref<ConsumableBar> bar_;
    std::unique_ptr<WheelButtons> buttons_;
};

}  // namespace drunvald
