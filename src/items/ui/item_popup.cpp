#include "items/ui/item_popup.h"

#include "frame/ui/frame.h"

namespace drunvald {

ItemPopup::ItemPopup(Group& parent, ItemPopupServices services, ItemPopupParams params)
    : Popup(parent, services.frame.screen, services.frame.popups),
      services_(std::move(services)),
      params_(std::move(params)) {
    shadeAlpha = params_.alpha;
    closesOnTapOutside = true;
    Popup::onClose = [this] {
        if (params_.onClose)
            params_.onClose();
        else if (params_.update)
            params_.update();
    };
    toBack();
}

ItemPopup::~ItemPopup() = default;

bool ItemPopup::show() {
    update();
    Popup::show();
    return true;
}

void ItemPopup::exitItemPopup() {
    if (isClosed_ || !isVisible) return;
    isClosed_ = true;
    Popup::hide();
}

void ItemPopup::update() {
    updateComparisonValues();
}

void ItemPopup::updateComparisonValues() {}

ItemPopup& newItemPopup(ItemPopupServices services, ItemPopupParams params) {
    Group& parent = params.g;
    return parent.add<ItemPopup>(std::move(services), std::move(params));
}

}  // namespace drunvald
