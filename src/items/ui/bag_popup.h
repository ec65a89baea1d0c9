#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "frame/state/storage_box.h"
#include "frame/ui/popup.h"
#include "items/bag_filters.h"

namespace drunvald {

class Frame;
class ItemRequests;
class Statusbar;
class TextField;
class WheelScrollView;
class Button;

/// A slot of a caller's own into which the bag may move items: a town building's input or the trade window.
struct BagInputSlot {
    StorageBox* advbox = nullptr;
    std::string slotString;
};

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

/// The six filter slots, one for each filter group from rarity to path, each holding the row it was set by; a null
/// slot is off. So each group holds one value at a time, and the groups combine.
struct BagFilterState {
    std::array<const BagFilterRow*, kBagFilterSlots> rows{};

    bool anyOn() const;
    /// Whether the row's value is the one its group holds; "All" holds while nothing is on.
    bool holds(const BagFilterRow& row) const;
    /// "All" clears every slot; a spacer does nothing.
    void set(const BagFilterRow& row);
    void clear(BagFilterGroup group);
    void clearAll() { rows.fill(nullptr); }
    bool matches(const Item& item) const;
};

/// The caller's limits on which items the bag offers.
struct BagLimits {
    std::optional<int> minRarity, maxRarity, maxTier;
    std::optional<std::vector<int>> allowedTypes;

    bool any() const { return minRarity || maxRarity || maxTier || allowedTypes; }
};

/// The cap of rarity binds only items of the highest allowed tier; an empty slot fails while anything narrows the grid.
bool itemFitsRequirements(const std::optional<Item>& item, const BagLimits& limits, bool filterActive);
/// Present, within the limits, and matched by every filter that is on.
bool itemMatchesFilters(const std::optional<Item>& item, const BagLimits& limits, const BagFilterState& filters);

/// Where the cells of a grid stand: the home place of a slot, or the packed place of the k-th shown cell, both
/// counted from 0 at the top-left.
struct BagGridPlace {
    int column = 0;
    int row = 0;
};
BagGridPlace bagHomePlace(int slot, int columns);
BagGridPlace bagPackedPlace(int shownBefore, int columns);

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
