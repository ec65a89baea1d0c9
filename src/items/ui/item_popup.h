#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "frame/ui/popup.h"
#include "frame/ui/up_down_counter.h"
#include "items/equipment_totals.h"
#include "items/ui/item_popup_rules.h"

namespace drunvald {

class ArrangementUpload;
class Button;
class Image;
class Frame;
class Guardian;
class ItemRequests;
class ScrollView;
class StorageBox;
class Text;
class TextField;

/// What the item popup reaches beyond its parent group: the widgets, the server's item requests and the placement
/// upload. `checkItemAchievement` is told of every confirmed upgrade, where the platform has achievements.
struct ItemPopupServices {
    Frame& frame;
    ItemRequests& requests;
    ArrangementUpload& upload;
    std::function<void(const Item&)> checkItemAchievement{};
};

/// How the item popup is opened: the item, where it lies, and what the caller allows and wants to hear. Only `g` and
/// `item` are required; each place that opens the popup fills the fields that concern it.
struct ItemPopupParams {
    /// The parent of the popup, its shade and the materials hint; the popup's own alerts open inside the popup.
    Group& g;
    /// The popup's copy, which its actions change together with the slot.
    Item item;
    /// Where the guardian's path, level and gender are read; the box of `adventureID` when absent.
    StorageBox* advbox = nullptr;
    std::optional<int> adventureID{};
    /// Whose worn gear's totals and sets feed the comparison and colour the set parts. No comparison without.
    Guardian* guardian = nullptr;
    /// Across from the screen's centre.
    double x = 0;
    /// Of the shade.
    double alpha = 0.5;
    /// Told of the content's position after every scroll.
    std::function<void(double x, double y)> onScroll{};
    /// Closing calls `onClose` when given, else `update`. Most actions call `update` as well.
    std::function<void()> onClose{}, update{};

    /// The key and the box that hold the item's string: a bag tab, an adventure's gear or sockets, the town.
    std::optional<std::string> slot{};
    StorageBox* slotbox = nullptr;
    /// The item type that the slot takes: offers Change and the skins button, and allows AddToBag and Move to.
    std::optional<std::string> changeType{};
    /// The element of a rune socket, for the list that Change opens.
    std::optional<std::string> element{};
    /// False forbids selling and upgrading; absent acts as true, but AddToBag then needs `changeType`.
    std::optional<bool> removable{};
    /// No selling, and the Upgrade button is hidden.
    bool noOperation = false;
    /// A sale asks first.
    bool confirmSell = false;
    /// The adventure key that Equip puts the item into.
    std::optional<std::string> equipSlot{};
    /// The building whose recipes may be learned: the Equip button then reads "Learn".
    std::optional<std::string> recipeCreatorRestriction{};
    /// Offers Select/Deselect and hides the sale.
    bool selectbutton = false;
    /// The bag's selection of this item, which Select turns over. `onSelect` gets the new state and, when a part of
    /// the stack was chosen on the spinner, that count.
    bool isSelected = false;
    std::function<void(bool selected, std::optional<int> partialCount)> onSelect{};
    /// The chat input, into which Link writes the item's token.
    TextField* linkfield = nullptr;
    /// Whether AddToBag and Move to send the new arrangement at once.
    bool updateLT = true;
    /// A better item for the slot lies in the bag: marks the Change button.
    bool upgradeAvailable = false;
    /// From the item selection list: after a sale the first given of `sell`, `close` and `update` is called; `equip`
    /// after an Equip. A sale that the server confirms after the popup has closed still calls them, while `g` exists.
    std::function<void()> sell{}, close{}, equip{};
};

/// One item in full: name, rarity, requirements, stats with their upgrade bonus, the worth against the worn gear, and
/// the texts of its set, void effect or kind, with the actions that its place allows in the bar below. It is built
/// hidden at the back of its group and shows nothing until `show`.
class ItemPopup : public Popup {
public:
    ItemPopup(Group& parent, ItemPopupServices services, ItemPopupParams params);
    ~ItemPopup() override;

    /// Lays the shade, refreshes, and brings the popup to the front; shows the materials hint when it is due.
    bool show();
    /// Closes a shown popup once: calls the caller's `onClose` or `update`, takes the shade away and removes the popup.
    /// Closing a closed popup does nothing.
    void exitItemPopup();
    void hide() { exitItemPopup(); }
    void dismiss() override { exitItemPopup(); }

    /// Refreshes the upgrade cost and comparison, the sale's value, and the stat values and bonuses.
    void update();
    void updateComparisonValues();

    const Item& item() const { return params_.item; }
    /// The padlock that shows, null without a lock toggle.
    Button* padlock() const;
    /// Null when the popup offers no sale.
    Group* sellGroup() const { return sellGroup_; }
    const Text* saleValue() const { return valueText_; }
    Button* upgradeButton() const { return upgradeButton_; }
    UpDownCounter* countSpinner() const { return upDownGroup_; }
    const ItemPopupParams& params() const { return params_; }
    /// The count chosen on the spinner of a stack; the popup is its update target.
    Counter selectionvalues{};

private:
    // The window (item_popup.cpp).
    void buildWindow();
    double fontSize() const;
    Text& addText(Group& parent, std::string text, Vec2 position, double size, Color color, TextAlign align,
                  double wrap = 0);
    void setScrollLength(double length);

    // The content (item_popup_content.cpp), from the top: each part answers where the next one starts.
    void buildContent();
    double addHeading(double top);
    double addIconAndRequirements(double top);
    void addIcon(Vec2 centre);
    void replaceIcon();
    void addComparisonRow(double top);
    double addStatRows(double top);
    double addSetSection(double top);
    double addVoidSection(double top);
    double addExtraInformation(double top);
    void refreshColumns();

    // The bar and its actions (item_popup_actions.cpp).
    void buildActions();
    Vec2 barSlotCentre(size_t slot) const;
    Button& addBarButton(size_t slot, std::string label, std::function<void()> onRelease);
    void addEquipButton(size_t slot);
    void addValueLine(Group& parent, Vec2 below, Text*& text, Image*& diamond, Image*& background);
    void buildLockToggle();
    void applyLockState();
    void toggleLock();
    void updateSellGroup();
    void sell();
    void sellConfirmed(int count);
    void updateUpgradeCost();
    void upgrade();
    void afterUpgrade(const std::optional<Item>& upgraded);
    enum class Move { Moved, NoRoom, ItemGone };
    Move moveIntoTab(int tab, bool forbidOverfill);
    void afterMove(Move move);
    void finishMove();
    void showBagFull();
    void addToBag();
    void toggleMoveList();
    void moveToTab(int tab);
    void change();
    void openChangeList();
    void select();
    void link();
    void runResetFunctions();
    /// Whether the slot still holds this very item: a refresh of the caller may have moved it.
    bool slotHoldsItem() const;
    void writeSlot(const std::string& itemString);
    void clearChosenLook();
    std::optional<int> spinnerCount() const;
    StorageBox& firstTab() const;
    int bagTabCount() const;

    ItemPopupServices services_;
    ItemPopupParams params_;
    StorageBox& advbox_;
    bool isClosed_ = false;
    Size panel_;
    double barHeight_ = 0;

    ScrollView* scroll_ = nullptr;
    Group* itemGroup_ = nullptr;
    Group* itemImage_ = nullptr;
    Image* frame_ = nullptr;
    std::vector<StatRow> statRows_;
    Text* itemStatsValuesText_ = nullptr;
    Text* itemUpgradeValuesText_ = nullptr;
    Group* comparisonRow_ = nullptr;
    std::array<Text*, 3> comparisonNow_{}, comparisonMax_{};

    Group* sellGroup_ = nullptr;
    Text* valueText_ = nullptr;
    Image* sellDiamond_ = nullptr;
    Image* sellBackground_ = nullptr;
    Button* upgradeButton_ = nullptr;
    Text* upgradeValueText_ = nullptr;
    Text* upgradeMaterialText_ = nullptr;
    Image* upgradeCoinImage_ = nullptr;
    Image* upgradeValueBG_ = nullptr;
    Ref<Group> upgradeMaterial_;
    Button* selectButton_ = nullptr;
    Button* lockedPadlock_ = nullptr;
    Button* unlockedPadlock_ = nullptr;
    Button* moveToBagButton_ = nullptr;
    Group* bagTabGroup_ = nullptr;
    bool toggle_ = false;
    std::vector<std::function<void()>> resetFunctions_;
    UpDownCounter* upDownGroup_ = nullptr;
};

/// Builds the popup for the item at the back of `params.g`.
ItemPopup& newItemPopup(ItemPopupServices services, ItemPopupParams params);

}  // namespace drunvald
