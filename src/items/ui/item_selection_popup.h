#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/stage/group.h"
#include "frame/state/storage_box.h"
#include "items/item.h"
#include "items/ui/item_popup.h"

namespace drunvald {

class Frame;
class Guardian;
class Shade;
class WheelScrollView;
struct GameState;

/// What the list's rows need beyond the frame: the same services as the item popup's, which the rows open.
using ItemSelectionServices = ItemPopupServices;

/// What a row's button hands back once it has done its work.
struct ItemChoice {
    /// After Learn: the UID of the recipe that went into the slot. Empty after Equip.
    std::string learnedUID;
    /// The bag slot the item came from ("bS" + n) and the box of its tab.
    std::string bagSlot;
    int tab = 1;
    StorageBox* tabBox = nullptr;
    /// The key in the target box that received the item.
    std::string equipSlot;
};

/// Called after a row's choice with what its button handed back, and with nothing when a row's item popup reports a
/// change of its own.
using ItemChoiceCallback = std::function<void(const std::optional<ItemChoice>&)>;

/// The limits, beside the guardian, that decide whether an item may go into the target slot.
struct SlotLimits {
    std::optional<int> maxrank;
    std::optional<int> maxRarity;
    /// A recipe of a lower tier passes `maxrank` anyway.
    std::optional<int> recipeCreatorLvlRestriction;
};

/// Whether the item may go into the slot: it fits the box's guardian by path and level (a box without a path takes
/// only items that no class restricts), and its rarity is within the limits. Enables a row's button and the item
/// popup's Equip.
bool itemMayGoIntoSlot(const Item& item, const StorageBox& advbox, const SlotLimits& limits);

/// Which bag items a list offers, from the bag tabs.
struct SelectionFilter {
    /// A name of the item types; without it nothing is listed.
    std::optional<std::string> changeType;
    std::optional<int> changeSubType;
    /// Runes only: the rune subtype's element must be this.
    std::optional<std::string> element;
    std::optional<int> minimumRarity;
    /// An item string: only items of its kind are listed.
    std::optional<std::string> onlySameItems;
    /// Only items whose subtype's creator is this; it also makes the buttons Learn buttons.
    std::optional<std::string> recipeCreatorRestriction;
    /// The highest tier listed.
    std::optional<int> recipeCreatorLvlRestriction;
    SlotLimits limits;
    /// Item strings whose kinds are not listed; listed items of one kind are merged into one row.
    std::optional<std::vector<std::string>> avoidDuplicates;
};

/// One listed bag item.
struct SelectionEntry {
    int tab = 1;
    int slot = 1;
    std::string itemString;
    Item item;
    bool mayGoIntoSlot = false;
    /// With `avoidDuplicates`: the whole count of the merged kind.
    std::optional<int> duplicateCount;
};

/// What one walk through the bag gives.
struct SelectionList {
    std::vector<SelectionEntry> entries;
    int itemCount = 0;
    /// A Learn button would be disabled.
    bool hasHighLevelRecipes = false;
};

/// Walks every bag tab, slot by slot, and keeps the items that the filter lets through, merged by kind where it asks.
SelectionList listSelectableItems(GameState& state, const StorageBox& advbox, const SelectionFilter& filter);

struct ItemSelectionParams {
    Group& g;
    /// Moves the whole popup to the right.
    double x = 0;
    /// Decides what may be equipped and receives the chosen item under `slot`; the adventure `adventureID` when null.
    StorageBox* advbox = nullptr;
    AdventureId adventureID = 1;
    std::optional<std::string> changeType;
    std::optional<int> changeSubType;
    /// The key in `advbox` that receives the choice: "guardianSlot" + n, a rune socket, a quick slot, a recipe key.
    std::string slot;
    std::optional<std::string> element;
    std::optional<int> minimumRarity;
    std::optional<std::string> onlySameItems;
    std::optional<std::string> recipeCreatorRestriction;
    std::optional<int> recipeCreatorLvlRestriction;
    std::optional<int> maxrank;
    std::optional<int> maxRarity;
    std::optional<std::vector<std::string>> avoidDuplicates;
    /// Counts only and builds no rows.
    bool noShow = false;
    /// Required unless `noShow`.
    ItemChoiceCallback update;
    ItemChoiceCallback equip;
    std::function<void()> sell;
    std::function<void()> close;
    /// Handed to the item popup of a row.
    std::function<void(double x, double y)> onScroll;
    /// The shade's opacity; also handed to the item popup.
    double alpha = 0.5;
    Guardian* guardian = nullptr;

    SelectionFilter filter() const;
};

/// The bag's items of one type that may go into one target slot, each with an Equip (or Learn) button; a tap on a
/// row opens its item popup. Made with `noShow` it only counts, for the hints of the screens that open it. It lays
/// itself out beside its caller and swallows every touch while it is there; the deselect key closes it like a popup.
class ItemSelectionPopup : public Group {
public:
    ItemSelectionPopup(Group& parent, ItemSelectionServices services, ItemSelectionParams params);

    /// Rebuilds the rows from the bag.
    void update();
    /// Closes the popup and answers false when nothing passed the filters; otherwise shows it over a shade.
    bool show();
    /// Whether anything passed the filters; closes the popup as well when asked to.
    bool itemsAvailable(bool closeAfterwards);
    /// Closes the popup; it goes a second later.
    void exitItemPopup();

    int itemCount() const { return itemCount_; }
    bool hasHighLevelRecipes() const { return hasHighLevelRecipes_; }
    const SelectionList& list() const { return list_; }

    /// The rows of the last list building, in the list's order.
    const std::vector<Ref<Group>>& rows() const { return rows_; }

private:
    void buildFrame();
    void addRow(int number, const SelectionEntry& entry);
    void openItemPopup(const SelectionEntry& entry);
    void choose(const ItemChoice& choice);
    void showRecipeTutorial();

    ItemSelectionServices services_;
    ItemSelectionParams params_;
    StorageBox& advbox_;
    Size size_;
    WheelScrollView* listView_ = nullptr;
    Ref<Shade> shade_;
    std::vector<Ref<Group>> rows_;
    SelectionList list_;
    int itemCount_ = 0;
    bool hasHighLevelRecipes_ = false;
    bool isClosed_ = false;
};

/// Built and filled, at the back of `params.g`, not yet shown.
ItemSelectionPopup& newItemSelectionPopup(ItemSelectionServices services, ItemSelectionParams params);

}  // namespace drunvald
