#include "items/ui/item_selection_popup.h"

#include "frame/ui/frame.h"

namespace drunvald {
namespace {

StorageBox& boxOf(Frame& frame, const ItemSelectionParams& params) {
    if (params.advbox) return *params.advbox;
    frame.state.advbox.setAdvbox(params.adventureID);
    return frame.state.advbox.active();
}

}  // namespace

ItemSelectionPopup::ItemSelectionPopup(Group& parent, ItemSelectionServices services, ItemSelectionParams params)
    : Group(parent, {params.x, 0}),
      services_(services),
      params_(std::move(params)),
      advbox_(boxOf(services.frame, params_)) {
    update();
}

void ItemSelectionPopup::update() {
    list_ = listSelectableItems(services_.frame.state, advbox_, params_.filter());
    itemCount_ = list_.itemCount;
    hasHighLevelRecipes_ = list_.hasHighLevelRecipes;
}

bool ItemSelectionPopup::show() {
    if (itemCount_ == 0) {
        exitItemPopup();
        return false;
    }
    return true;
}

bool ItemSelectionPopup::itemsAvailable(bool closeAfterwards) {
    if (closeAfterwards) exitItemPopup();
    return itemCount_ > 0;
}

void ItemSelectionPopup::exitItemPopup() {
    if (isClosed_) return;
    isClosed_ = true;
    isVisible = false;
    if (params_.close) params_.close();
}

ItemSelectionPopup& newItemSelectionPopup(ItemSelectionServices services, ItemSelectionParams params) {
    Group& parent = params.g;
    auto& popup = parent.add<ItemSelectionPopup>(services, std::move(params));
    parent.insertAtBottom(popup);
    return popup;
}

}  // namespace drunvald
