#pragma once

#include <array>
#include <vector>

#include "board/progress/progress_bar.h"
#include "frame/ui/button.h"
#include "guardian/ui/wheel_services.h"

namespace drunvald {

/// The four consumable slots beside the ability wheel, with their shared cooldown by subtype, and in change mode (while
/// the pause menu is open) their key labels and the panel of every battle key binding. A slot's stack lives in the
/// adventure box under `itemAbilityOverlaySlot` + n; each use is noted in the journal `lastUsedItemsString`, which the
/// menu reports to the server.
class ConsumableBar : public Group {
public:
    static constexpr int kSlotCount = 4;
    static constexpr double kCooldownSeconds = 15;

    struct Services {
        WheelOwner& owner;
        KeyCapture& keys;
        ConsumablePicker& picker;
        /// The adventure whose slots the bar shows.
        StorageBox& adventure;
        /// The wheel's key labels, which the panel's switch shows and hides as well; without it the newest wheel's.
        std::function<void()> refreshWheelKeys;
    };

    ConsumableBar(Group& parent, Frame& frame, Services services);

    /// Builds the slots afresh from the adventure and refreshes the labels for the change mode.
    void update();
    void setChangeMode(bool on);
    bool changeMode() const { return changeMode_; }
    /// Uses the slot's consumable, as its key does.
    void useAbilityShortcut(int slot);
    void cooldownFinished(int slot);

    bool isReady(int slot) const { return slots_[index(slot)].ready; }
    /// Null for an empty slot.
    const Item* itemIn(int slot) const;
    /// The picture a tap reaches: the stack's background, or the add button of an empty slot.
    DisplayObject& slotTarget(int slot) const;
    Button* addButton(int slot) const { return slots_[index(slot)].addButton; }
    Button& keyLabel(int slot) const { return *slots_[index(slot)].keyLabel; }
    const ProgressBar& cooldownBar(int slot) const { return *slots_[index(slot)].cooldownBar; }
    Button& settingsButton() const { return *settingsButton_; }
    /// The panel's label of a settings key, such as "key_next_wave"; null for one that it does not show.
    Button* panelLabel(std::string_view bindingKey) const;
    const Image& panelPortrait() const { return *portrait_; }

private:
    /// What the bar keeps of one slot across rebuilds.
    struct Slot {
        Ref<Group> content;
        Button* addButton = nullptr;
        Button* keyLabel = nullptr;
        ProgressBar* cooldownBar = nullptr;
        std::optional<Item> item;
        bool ready = true;
        std::string subType;  ///< Of the last consumable shown; it stays when the slot empties.
    };
    struct PanelLabel {
        std::string bindingKey;
        std::string caption;  ///< Empty for a square label.
        Button* button;
    };

    static std::size_t index(int slot) { return static_cast<std::size_t>(slot - 1); }
    static std::string slotKey(int slot) { return "itemAbilityOverlaySlot" + std::to_string(slot); }
    Vec2 slotCentre(int slot) const;
    Vec2 homePosition() const;
    bool showsKeys() const;

    void addSlot(int slot);
    void fillSlot(int slot, Item item);
    void emptySlot(int slot, const std::string& addImage);
    void tapped(int slot);
    void use(int slot);
    void noteUse(const Item& item);
    void startCooldowns(const std::string& subType);
    void flipShortcutPanel();

    void buildPanel();
    void fitPanel();
    Image& addPanelImage(std::string_view file, Vec2 at, double side, double rotation = 0);
    void addArrows(Vec2 centre);
    void addPanelKey(std::string bindingKey, Vec2 at, double fontShare = 0.25);
    void addWideKey(std::string bindingKey, std::string caption, Vec2 at);
    void updatePanel();
    void refreshLabel(Button& button, std::string_view bindingKey, std::string_view caption = {});

    void onRemoved() override;

    Frame& frame_;
    Services services_;
    double s_ = 0;  ///< A slot's side.
    double origX_ = 0;
    std::array<Slot, kSlotCount> slots_;
    Button* lastWideKey_ = nullptr;
    Ref<Button> settingsButton_;  ///< In the parent, at the screen's top-right corner.
    Group* panel_ = nullptr;
    Image* portrait_ = nullptr;
    std::vector<PanelLabel> panelLabels_;
    bool changeMode_ = false;
};

}  // namespace drunvald
