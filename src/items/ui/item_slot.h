#pragma once

// The squares and rows that show the item strings of a box's numbered slots, and the filler that lays a whole range of
// them into a scroll view. They only show what the box holds and report taps; what a tap does is the caller's.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/stage/group.h"
#include "engine/stage/image.h"
#include "engine/stage/text.h"
#include "items/item.h"
#include "items/pictures/item_picture.h"
#include "items/pictures/stack_badge.h"
#include "items/ui/slot_grid.h"

namespace drunvald {

struct GameState;
class ScrollView;
class StorageBox;

inline constexpr std::string_view kDefaultSlotPrefix = "guardianSlot";

/// One slot of a grid or one row of a recipe list. The widget itself is the slot group, which holds the frame and the
/// stack badge; the background, the picture and a row's name lie beside it in the container, so that a darkened or
/// tinted frame leaves them alone. `destroyItemSlot` takes all of them away.
class ItemSlot : public Group {
public:
    ItemSlot(Group& container, Vec2 position) : Group(container, position) {}

    /// The frame image, or a row's group of nine pieces.
    Ref<DisplayObject> frame;
    /// Read from the slot's string when the slot was made; empty for an empty slot or a text that is no item.
    std::optional<Item> item;
    std::optional<std::string> itemString;
    int slot = 0;
    std::string slotString;
    StorageBox* advbox = nullptr;
    Ref<Group> g;
    Ref<Image> bg;
    Ref<Group> image;
    StackBadge badge;
    /// Recipe rows only.
    Ref<Text> itemNameText, itemNameTextShadow;
};

using SlotCallback = std::function<void(int slot)>;

struct ItemSlotParams {
    int slot = 1;
    double size = 0;    ///< A grid slot's edge; a recipe row's width.
    double height = 0;  ///< Recipe rows only.
    Vec2 position;
    StorageBox& box;
    Group& container;
    std::string keyPrefix = std::string(kDefaultSlotPrefix);
    SlotCallback onSelect{};
};

/// A square slot: the rarity's background, the picture and the stack badge for a filled slot, the empty-slot picture
/// otherwise, under the item box frame.
ItemSlot& createItemSlot(const ItemSlotParams& params);
/// A wide row: background and picture at its left end, the item's short name beside them, a nine-piece frame.
ItemSlot& createRecipeSlot(const GameState& state, const ItemSlotParams& params);
/// Removes the slot and all that it put into its container. Null, or a slot already gone, does nothing.
void destroyItemSlot(ItemSlot* slot);

/// What a tap on a slot of a filled scroll view reports: the slot, the view, and the flags the caller passed through.
struct SlotPick {
    int slot = 0;
    ScrollView* view = nullptr;
    bool input = false;
    bool recipe = false;
    std::optional<bool> trading;
    std::optional<bool> extra;
};

struct ScrollviewItemsParams {
    StorageBox& box;
    std::string keyPrefix;
    int baseSlots = 0;
    bool input = false;
    bool recipeMode = false;
    std::optional<bool> trading{};
    std::optional<bool> extra{};
    int columns = kDefaultGridColumns;
    /// The owner's highlighted trade slot; looked at only while `trading` is true.
    std::optional<int> selectedTradingItem{};
    std::function<void(const SlotPick&)> onSelect{};
    bool darken = false;
};

/// The widgets of a filled scroll view, index 0 for slot 1. Filling again destroys what it holds first.
using ScrollviewItems = std::vector<Ref<ItemSlot>>;

/// Lays the box's slots into the view: a grid of the base slots and the overflow behind them, whose frames are red,
/// or, in recipe mode, one row for each slot from 1 until the first absent key.
void createScrollviewItems(const GameState& state, ScrollView& view, ScrollviewItems& items,
                           const ScrollviewItemsParams& params);

/// The lists of the game that show a range of slots.
enum class SlotListUse { BuildingInput, BuildingOutput, BuildingRecipes, OwnTradeOffer, PartnerOffer };

/// What a list needs to know of its owner: a building's name, sizes and flags, or the two sides' locks of a trade.
struct SlotListOwner {
    std::string buildingName{};
    int inputSize = 0, outputSize = 0, recipeSize = 0;
    std::optional<bool> tradingInput{}, disenchant{};
    bool offerLocked = false, partnerLocked = false;
    std::optional<int> selectedTradingItem{};
};

/// The parameters of one of the game's lists, with its box: the town box for a building, the first bag tab for a
/// trade.
ScrollviewItemsParams slotListParams(GameState& state, SlotListUse use, const SlotListOwner& owner,
                                     std::function<void(const SlotPick&)> onSelect = {});

}  // namespace drunvald
