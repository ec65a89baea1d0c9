#pragma once

#include <array>
#include <map>
#include <vector>

#include "board/progress/progress_bar.h"
#include "frame/ui/button.h"
#include "guardian/ui/wheel_services.h"

namespace drunvald {

/// The launcher of the guardian's abilities in the bottom-right corner: eight slots around a main one, each with a
/// cooldown bar and a key label. A short press casts, a long press switches an ability's autocast on, and a press on an
/// ability whose autocast is on switches it off. In change mode (while the pause menu is open) the key labels show and
/// start key captures.
class AbilityWheel : public Group {
public:
    static constexpr int kSlotCount = 8;
    static constexpr int kSlotsVisible = 6;

    AbilityWheel(Group& parent, Frame& frame, WheelOwner& owner, KeyCapture& keys);

    /// Places the buttons of the available abilities and shows the wheel.
    void show();
    /// Hides it behind its siblings. Shortcut keys go on working.
    void hide();
    /// Refreshes the key labels and the placeholders for the change mode.
    void update();
    void setChangeMode(bool on);
    bool changeMode() const { return changeMode_; }

    /// Casts the ability in the slot, as its key does.
    void useAbilityShortcut(int slot);
    /// Disables the ability's button and runs its slot's bar over its cooldown.
    void startCooldown(const Ability& ability);
    void cooldownFinished(int slot);
    /// Completes that share of what is left of every running cooldown.
    void reduceCooldowns(double percent);
    bool isCooldownVisible(int slot) const;
    int slotCount() const { return kSlotCount; }
    /// Whether the ability has a button that can be pressed now.
    bool isButtonEnabled(const Ability& ability) const;
    /// Enables the button at once, as a refill of charges does, and shows the new charges.
    void refreshAbility(const Ability& ability);
    /// Redraws the ability's cost or charges and leaves its button as it is, cooling or not.
    void showCharges(const Ability& ability);
    /// Frames the button of the ability that waits for its target.
    void markWaiting(const Ability& ability);
    void hideSelectionFrame();
    void hideAllButtons();
    /// Whether a shown button or placeholder lies near this point of the screen.
    bool isButton(Vec2 point) const;

    /// The picture of the last available ability, for the tutorial's hint.
    const std::string& mainAbilityFile() const { return mainAbilityFile_; }
    Ability* abilityInSlot(int slot) const;
    Button* buttonOf(const Ability& ability) const;
    const ProgressBar& cooldownBar(int slot) const { return *cooldownBars_[index(slot)]; }
    Button& keyLabel(int slot) const { return *keyLabels_[index(slot)]; }
    Button& placeholder(int slot) const { return *lockButtons_[index(slot)]; }
    const Image& selectionFrame() const { return *selectionFrame_; }

private:
    /// The press mark and the badge of one ability's button.
    struct AbilityButton {
        Ability* ability;
        Button* button;
        Image* badge = nullptr;
        Text* badgeText = nullptr;
        std::optional<double> pressedTimeStamp;
        double releaseTimeStamp = 0;
    };

    static std::size_t index(int slot) { return static_cast<std::size_t>(slot - 1); }
    Vec2 slotPosition(int slot) const;
    void placeInSlot(DisplayObject& object, int slot, double shift = 0);
    void placeBadge(AbilityButton& entry);
    void addAbilityButton(Ability& ability);
    void addSlot(int slot);
    void layOut();

    void pressed(AbilityButton& entry);
    void released(AbilityButton& entry);
    void switchAutocastOff(AbilityButton& entry);
    void cast(Ability& ability);
    bool autocastAllowed(const Ability& ability) const;
    AbilityButton* entryOf(const Ability& ability);
    const AbilityButton* entryOf(const Ability& ability) const;

    Frame& frame_;
    WheelOwner& owner_;
    KeyCapture& keys_;
    double b_ = 0;  ///< A button's side.
    double r_ = 0;  ///< The ring's radius.
    Image* background_ = nullptr;
    Image* selectionFrame_ = nullptr;
    std::vector<AbilityButton> buttons_;
    std::array<Button*, kSlotCount> lockButtons_{};
    std::array<Button*, kSlotCount> keyLabels_{};
    std::array<ProgressBar*, kSlotCount> cooldownBars_{};
    std::map<int, Ability*> usedSlots_;
    std::string mainAbilityFile_;
    bool changeMode_ = false;
};

}  // namespace drunvald
