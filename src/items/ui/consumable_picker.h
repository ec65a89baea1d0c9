#pragma once

#include "guardian/ui/wheel_services.h"
#include "items/ui/item_selection_popup.h"

namespace drunvald {

/// The bag's consumables for the quick bar of the battle: the selection list of the bag's consumables for an empty
/// slot, and the item popup of a filled one, where its stack can be changed, taken back or sold.
class BagConsumablePicker final : public ConsumablePicker {
public:
    /// The popups open in `view`, the screen of the battle.
    BagConsumablePicker(ItemSelectionServices services, Group& view) : services_(std::move(services)), view_(view) {}

    bool consumablesAvailable() override;
    void chooseConsumable(const std::string& slotKey, std::function<void()> onUpdate) override;
    void showItemPopup(const Item& item, const std::string& slotKey, std::function<void()> onUpdate) override;

private:
    StorageBox& adventure() const;

    ItemSelectionServices services_;
    Group& view_;
};

}  // namespace drunvald
