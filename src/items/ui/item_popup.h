#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "frame/ui/popup.h"
#include "frame/ui/up_down_counter.h"
#include "items/equipment_totals.h"

namespace drunvald {

class ArrangementUpload;
class Button;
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
    /// The chat input, into which Link writes the item's token.
    TextField* linkfield = nullptr;
    /// Whether AddToBag and Move to send the new arrangement at once.
    bool updateLT = true;
    /// A better item for the slot lies in the bag: marks the Change button.
    bool upgradeAvailable = false;
    /// From the item selection list: after a sale the first given of `sell`, `close` and `update` is called; `equip`
    /// after an Equip.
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
    const ItemPopupParams& params() const { return params_; }
    /// The count chosen on the spinner of a stack; the popup is its update target.
    Counter selectionvalues{};

private:
    ItemPopupServices services_;
    ItemPopupParams params_;
    bool isClosed_ = false;
};

/// Builds the popup for the item at the back of `params.g`.
ItemPopup& newItemPopup(ItemPopupServices services, ItemPopupParams params);

}  // namespace drunvald
