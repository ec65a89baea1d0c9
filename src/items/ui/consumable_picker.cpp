/*
 * Opens the item popups for the active adventure's consumable slots, and answers whether there is
 * anything to choose. Each call builds its popup in the battle's view with the same item type and
 * box, and the picker itself keeps no state between calls.
 */
#include "items/ui/consumable_picker.h"

#include "frame/ui/frame.h"

namespace drunvald {
namespace {

constexpr std::string_view kConsumable = "Consumable";

}  // namespace

// Looked up on each call, so a popup gets the adventure that is active when it is built.
StorageBox& BagConsumablePicker::adventure() const {
    return services_.frame.state.advbox.active();
}

bool BagConsumablePicker::consumablesAvailable() {
    // Built only to be asked, and never shown, so availability follows the same selection rules as
    // the real list.
    ItemSelectionPopup& probe = newItemSelectionPopup(
        services_, {.g = view_, .advbox = &adventure(), .changeType = std::string(kConsumable), .noShow = true});
    return probe.itemsAvailable(true);
}

void BagConsumablePicker::chooseConsumable(const std::string& slotKey, std::function<void()> onUpdate) {
    newItemSelectionPopup(services_, {.g = view_,
                                      .advbox = &adventure(),
                                      .changeType = std::string(kConsumable),
                                      .slot = slotKey,
                                      .update =
                                          [onUpdate = std::move(onUpdate)](const std::optional<ItemChoice>&) {
                                              // The choice itself is dropped, since the caller
                                              // only needs to know that something changed. Calling
                                              // an empty function would throw, hence the test.
                                              if (onUpdate) onUpdate();
                                          }})
        .show();
}

void BagConsumablePicker::showItemPopup(const Item& item, const std::string& slotKey, std::function<void()> onUpdate) {
    newItemPopup(services_, {.g = view_,
                             .item = item,
                             .advbox = &adventure(),
                             .update = std::move(onUpdate),
                             .slot = slotKey,
                             .slotbox = &adventure(),
                             .changeType = std::string(kConsumable)})
        .show();
}

}  // namespace drunvald
