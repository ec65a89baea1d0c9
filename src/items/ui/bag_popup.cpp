#include "items/ui/bag_popup.h"

#include <algorithm>

#include "frame/ui/frame.h"

namespace drunvald {
BagPopup::BagPopup(Group& parent, BagPopupServices services, BagPopupParams params)
    : Popup(parent, services.frame.screen, services.frame.popups),
      services_(services),
      params_(std::move(params)),
      limits_{.minRarity = params_.minRarity,
              .maxRarity = params_.maxRarity,
              .maxTier = params_.maxTier,
              .allowedTypes = params_.allowedTypes} {}

StorageBox& BagPopup::shownBox() const {
    return services_.frame.state.localStorage.bagTab(currentTab_);
}

void BagPopup::showBag() {
    show();
}

void BagPopup::dismiss() {
    exitBagPopup();
}

void BagPopup::exitBagPopup() {
    hide();
}

void BagPopup::update(bool /*rebuildTabs*/) {}

void BagPopup::changeTab(int tab) {
    currentTab_ = tab;
    update();
}

void BagPopup::resetFilters() {
    filters_.clearAll();
    update();
}

void BagPopup::anyButtonPressed() {}

void BagPopup::setLastSelectionCount(std::string uid, int count) {
    lastSelection_ = std::pair{std::move(uid), count};
}

BagPopup& newBagPopup(BagPopupServices services, BagPopupParams params) {
    Group& parent = params.g;
    return parent.add<BagPopup>(services, std::move(params));
}

}  // namespace drunvald
