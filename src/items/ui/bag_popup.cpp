#include "items/ui/bag_popup.h"

#include <algorithm>

#include "frame/ui/frame.h"

namespace drunvald {
namespace {

size_t slotOf(BagFilterGroup group) {
    return static_cast<size_t>(group) - 1;
}

bool hasSlot(BagFilterGroup group) {
    return group != BagFilterGroup::All && group != BagFilterGroup::Spacer;
}

}  // namespace

bool BagFilterState::anyOn() const {
    return std::ranges::any_of(rows, [](const BagFilterRow* row) { return row != nullptr; });
}

bool BagFilterState::holds(const BagFilterRow& row) const {
    if (row.group == BagFilterGroup::All) return !anyOn();
    if (!hasSlot(row.group)) return false;
    const BagFilterRow* held = rows[slotOf(row.group)];
    return held && held->text == row.text && held->number == row.number;
}

void BagFilterState::set(const BagFilterRow& row) {
    if (row.group == BagFilterGroup::All) clearAll();
    if (hasSlot(row.group)) rows[slotOf(row.group)] = &row;
}

void BagFilterState::clear(BagFilterGroup group) {
    if (group == BagFilterGroup::All) clearAll();
    if (hasSlot(group)) rows[slotOf(group)] = nullptr;
}

bool BagFilterState::matches(const Item& item) const {
    return std::ranges::all_of(rows, [&](const BagFilterRow* row) { return !row || itemMatchesFilter(item, *row); });
}

bool itemFitsRequirements(const std::optional<Item>& item, const BagLimits& limits, bool filterActive) {
    if (!item) return !filterActive;
    const bool belowTopTier = limits.maxTier && item->alloyID < *limits.maxTier;
    if (limits.maxRarity && item->rarityID > *limits.maxRarity && !belowTopTier) return false;
    if (limits.minRarity && item->rarityID < *limits.minRarity) return false;
    if (limits.maxTier && item->alloyID > *limits.maxTier) return false;
    return !limits.allowedTypes || std::ranges::find(*limits.allowedTypes, item->typeID) != limits.allowedTypes->end();
}

bool itemMatchesFilters(const std::optional<Item>& item, const BagLimits& limits, const BagFilterState& filters) {
    return item && itemFitsRequirements(item, limits, true) && filters.matches(*item);
}

BagGridPlace bagHomePlace(int slot, int columns) {
    return {.column = (slot - 1) % columns, .row = (slot - 1) / columns};
}

BagGridPlace bagPackedPlace(int shownBefore, int columns) {
    return {.column = shownBefore % columns, .row = shownBefore / columns};
}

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
