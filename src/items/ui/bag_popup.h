#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "frame/state/storage_box.h"
#include "frame/ui/popup.h"
#include "items/ui/bag_rules.h"

namespace drunvald {

class ArrangementUpload;
class Button;
class Frame;
class Image;
class ItemRequests;
class Statusbar;
class Text;
class TextField;
class WheelScrollView;

/// What the bag popup needs of the game beyond its parent group; the item popups that it opens need the same.
struct BagPopupServices {
    Frame& frame;
    /// Sells the items of Sell all, and those of the item popups.
    ItemRequests& items;
    /// Tells the server where the items lie after every update.
    ArrangementUpload& upload;
    /// Told of every upgrade confirmed in the bag's item popups; may be empty.
    std::function<void(const Item&)> checkItemAchievement{};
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
    std::vector<BagInputSlot> inputItemSlots{};
    /// The caller's limits: a rarity id range, the highest alloy id and the allowed type ids.
    std::optional<int> minRarity{}, maxRarity{}, maxTier{};
    std::optional<std::vector<int>> allowedTypes{};
    /// Both run when the popup closes, `onClose` first.
    std::function<void()> onClose{};
    std::function<void()> update{};
};

/// One slot of the shown tab, drawn from the string it holds. It stands at its home place unless the grid is narrowed.
class BagCell : public Group {
public:
    BagCell(Group& parent, int slot, Vec2 home) : Group(parent, home), slot(slot), home(home) {}

    int slot;
    Vec2 home;
    /// The string it was drawn from; nothing for an empty slot.
    std::optional<std::string> itemString;
    std::optional<Item> item;
    bool isSelected = false;
    bool isOverflow = false;
    Ref<Image> frame, selectionFrame;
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
    bool itemMatchesFilters(const std::optional<Item>& item) const;

    int currentTab() const { return currentTab_; }
    StorageBox& shownBox() const;
    const BagFilterState& filters() const { return filters_; }
    /// The cells of the shown slots, slot 1 first.
    const std::vector<Ref<BagCell>>& cells() const { return cells_; }
    /// How many of the shown tab's items each filter row matches, in the order of `bagFilters`.
    const std::vector<int>& filterCounts() const { return counts_; }
    /// Flips the selection mark of the cell's item; the item popup's Select does this too.
    void changeItemSelection(BagCell& cell);
    /// A partial count chosen in the item popup's Select, for the stack of that slot only. Closing the item popup then
    /// closes the bag with the transfer.
    void setLastSelectionCount(int slot, int count);
    /// The item popup's Select on the cell of `slot`, if that still shows the item with `uid`.
    void selectFromItemPopup(int slot, const std::optional<std::string>& uid, bool selected,
                             std::optional<int> partial);

    Button* settingsButton() const { return settingsButton_; }
    WheelScrollView& grid() const { return *grid_; }
    /// The buttons of the bottom bar by their label key, for the mass actions.
    Button* actionButton(std::string_view labelKey) const;
    /// The buttons of one filter row: the active look, then the inactive one.
    std::pair<Button*, Button*> filterButtons(size_t row) const;
    /// Where the settings button stands as it is laid out now, in the grid's content.
    Vec2 settingsButtonTarget() const { return settingsTarget_; }

private:
    struct FilterRowButtons {
        Button* active = nullptr;
        Button* inactive = nullptr;
    };

    // Construction and layout (bag_popup.cpp)
    void addGrid();
    void addTabButtons();
    void addBottomBar();
    void addFilterColumns();
    void addFilterRow(size_t index, const BagFilterRow& row, double rowHeight, double columnWidth);
    void addSettingsButton();
    void openSettings();
    Vec2 gridPlace(BagGridPlace place) const;
    void tapFilter(const BagFilterRow& row, bool wasActive);
    void updateFilterButtons();
    void countFilterRows();
    std::string tabName(int tab) const;

    // The cells (bag_cells.cpp)
    void updateCells(bool rebuildFrames);
    void drawCell(BagCell& cell, bool isOverflow);
    void setCellFrame(BagCell& cell, bool isOverflow);
    void layOutCells();
    bool onCellTouch(BagCell& cell, const TouchEvent& touch);
    void openItemPopup(BagCell& cell);
    void transferSelection();

    // The mass actions (bag_mass_actions.cpp)
    void addActionButtons(double barTop, double barHeight);
    void runAction(std::string_view labelKey);
    std::vector<BagCell*> matchingCells(bool unlockedOnly) const;
    void askFirst(std::string_view textKey, std::function<void()> onYes);
    void sellAll();
    void setLockOfAll(bool locked);
    void arrange();
    void selectAll(bool select);
    void toggleMoveMenu();
    void moveAllTo(int tab);

    BagPopupServices services_;
    BagPopupParams params_;
    BagLimits limits_;
    BagFilterState filters_;
    int currentTab_ = 1;
    std::optional<PartialSelection> lastSelection_;
    bool isClosing_ = false;

    Size screen_;
    Size gridSize_;
    int columns_ = 1;
    double cellSize_ = 80;
    WheelScrollView* grid_ = nullptr;
    Image* gridBackground_ = nullptr;
    std::vector<Ref<BagCell>> cells_;
    Button* settingsButton_ = nullptr;
    Vec2 settingsTarget_;
    std::vector<Ref<Button>> tabButtons_;
    std::vector<FilterRowButtons> filterRows_;
    std::vector<int> counts_;
    std::vector<std::pair<std::string, Button*>> actionButtons_;
    Ref<Group> moveMenu_;
    std::vector<std::function<void()>> resetFunctions_;

    /// The touch on a cell that is in progress, if any.
    Ref<BagCell> touchedCell_;
    bool touchOutlasted_ = false;
    Timer longTouch_;
};

/// Builds the popup in `params.g`, updated and hidden until `showBag`.
BagPopup& newBagPopup(BagPopupServices services, BagPopupParams params);

/// Every picture that the bag may draw: its frame, the cells' frames and marks, every picture of an item's icon and
/// each rarity's background.
std::vector<std::string_view> bagPictures();

/// Has the scene that offers the bag load the bag's pictures in its first frames, so that the first opening finds
/// them decoded and on the graphics card: a dot of each, too faint to see, gone after a moment.
void preloadBagPictures(Frame& frame, Group& g);

}  // namespace drunvald
