#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "frame/state/storage_box.h"
#include "frame/ui/popup.h"
#include "items/ui/bag_rules.h"

namespace drunvald {

class Frame;
class ItemRequests;
class Statusbar;
class TextField;
class WheelScrollView;
class Button;

/// What the bag popup needs of the game beyond the frame.
struct BagPopupServices {
    Frame& frame;
    /// Sells the items of Sell all.
    ItemRequests& items;
};

struct BagPopupParams {
    Group& g;
    /// Becomes the current adventure; handed on to the item popups.
    AdventureId adventureID = 1;
    /// Its diamonds are refreshed on every update.
    Statusbar* statusbar = nullptr;
    /// The chat's input field, for the item popups' links.
    TextField* linkfield = nullptr;
    /// Given, the popup lets the player select items and moves them into the free ones of these when it closes.
    std::vector<BagInputSlot> inputItemSlots;
    /// The caller's limits: a rarity id range, the highest alloy id and the allowed type ids.
    std::optional<int> minRarity, maxRarity, maxTier;
    std::optional<std::vector<int>> allowedTypes;
    /// Both run when the popup closes, `onClose` first.
    std::function<void()> onClose;
    std::function<void()> update;
};

/// The window onto the bag: one tab's slots as a grid, the tab buttons above it, the filter columns beside it and the
/// mass actions below.
class BagPopup final : public Popup {
public:
    BagPopup(Group& parent, BagPopupServices services, BagPopupParams params);

    /// Onto the popup stack over a shade.
    void showBag();
    /// The normal close: in selection mode the selected items go into the input slots first.
    void dismiss() override;
    /// Closes without moving anything.
    void exitBagPopup();

    /// Redraws from the boxes; `rebuildTabs` also remakes the tab buttons and every cell's frame.
    void update(bool rebuildTabs = false);
    void changeTab(int tab);
    void resetFilters();
    /// Closes every open sub-menu.
    void anyButtonPressed();
    bool filterActive() const { return limits_.any() || filters_.anyOn(); }
    bool allowMultiselection() const { return !params_.inputItemSlots.empty(); }

    int currentTab() const { return currentTab_; }
    const BagFilterState& filters() const { return filters_; }
    StorageBox& shownBox() const;
    /// A partial count chosen in the item popup's Select, for one item only.
    void setLastSelectionCount(std::string uid, int count);

private:
    BagPopupServices services_;
    BagPopupParams params_;
    BagLimits limits_;
    BagFilterState filters_;
    int currentTab_ = 1;
    std::optional<std::pair<std::string, int>> lastSelection_;
};

/// Builds the popup in `params.g`, updated and hidden until `showBag`.
BagPopup& newBagPopup(BagPopupServices services, BagPopupParams params);

}  // namespace drunvald
