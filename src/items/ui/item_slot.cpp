/*
 * Builds item slots and recipe rows from strings stored in a box and fills scroll views with them.
 * A slot's key is a prefix plus its number; the string found there decides between an item's
 * pictures and the empty look. Background, picture and name are siblings beneath the slot group,
 * while the frame is its child, so a slot has to be taken down with destroyItemSlot.
 * slotListParams describes a building's or a trade's list, and createScrollviewItems turns such a
 * description into slots, replacing the ones it made before.
 */
#include "items/ui/item_slot.h"

#include <cmath>

#include "engine/stage/scroll_view.h"
#include "frame/state/game_state.h"
#include "items/item_icon.h"
#include "items/item_names.h"
#include "items/item_string.h"
#include "online/arrangement_upload.h"

namespace drunvald {
namespace {

constexpr std::string_view kFrameImage = "images/items/itemBox.png";
constexpr std::string_view kEmptySlotImage = "images/items/itemDefaultImage.png";
constexpr std::string_view kRowFrameSheet = "images/buttons/widget-button-9slice.png";
constexpr std::string_view kOverflowSuffix = "Overfilled";

/// A slot hands a drag further than this to its scroll view; a recipe row only a vertical one of half that.
constexpr double kSlotDragDistance = 20;
constexpr double kRowDragDistance = 10;

// The row frame's sheet: 480 by 120 px, its nine pieces in the left half, with 8 px corners.
constexpr Size kRowSheetSize{480, 120};
constexpr double kRowCorner = 8;
// 8 + 224 + 8: two corners and the stretch between them.
constexpr double kRowPiecesWidth = 240;

constexpr double kRowNameShare = 0.32;  ///< Of the row's height.
constexpr double kRowNameInset = 5;
constexpr Color kShadowColor{0, 0, 0};

constexpr double kDarkenExposure = -1;
constexpr Color kSelectedTint{0, 1, 0};
constexpr Color kOverflowTint{1, 0, 0};

std::string slotKey(const ItemSlotParams& params) {
    // One branch makes a new string, so the whole expression is a temporary; binding it to a const
    // reference keeps it alive to the end of the function.
    const std::string& prefix = params.keyPrefix.empty() ? std::string(kDefaultSlotPrefix) : params.keyPrefix;
    return prefix + std::to_string(params.slot);
}

/// Sets the fields that both kinds of slot share and reads the slot's string.
void fillSlotFields(ItemSlot& slot, const ItemSlotParams& params) {
    slot.slotString = slotKey(params);
    const Value& stored = params.box[slot.slotString];
    // A missing value leaves `itemString` unset, while a stored empty string sets it but gives no
    // item. Later steps look only at `item`, so both show as an empty slot, as does a string that
    // cannot be parsed.
    if (!stored.isNull()) slot.itemString = stored.toText();
    slot.slot = params.slot;
    slot.advbox = &params.box;
    slot.g = Ref<Group>(params.container);
    if (slot.itemString && !slot.itemString->empty()) slot.item = stringToItem(*slot.itemString);
}

/// The rarity background or the empty-slot picture, and the item's picture over it, both beneath the slot group.
void addBackgroundAndPicture(ItemSlot& slot, Group& container, double edge, Vec2 at) {
    const std::string_view background = slot.item ? slot.item->rarity().itemBG : kEmptySlotImage;
    Image& bg = container.add<Image>(background, square(edge), at);
    // The order of the two insertions makes the layers: the background goes directly beneath the
    // slot, then the picture goes between the two.
    container.insertBelow(bg, slot);
    slot.bg = Ref<Image>(bg);
    if (!slot.item) return;
    Group& picture = addItemPicture(container, *slot.item, edge, at);
    container.insertBelow(picture, slot);
    slot.image = Ref<Group>(picture);
}

// Each axis is measured alone and must exceed the distance: with 20, a move of 15 across and 15
// down is no drag, though it covers about 21. With `verticalOnly` a sideways move never counts.
bool isDragBeyond(const TouchEvent& touch, double distance, bool verticalOnly) {
    const double across = std::abs(touch.position.x - touch.start.x);
    const double down = std::abs(touch.position.y - touch.start.y);
    return down > distance || (!verticalOnly && across > distance);
}

/// Taps report the slot; a drag goes to the container, so that the list scrolls instead.
void listenForTaps(DisplayObject& target, ItemSlot& slot, Group& container, double dragDistance, bool verticalOnly,
                   SlotCallback onSelect) {
    // The handler copies the slot's number and holds a reference to the container, not the slot
    // itself, so the number must be set before this call.
    target.onTouch([number = slot.slot, view = Ref<Group>(container), dragDistance, verticalOnly,
                    onSelect = std::move(onSelect)](const TouchEvent& touch) {
        if (touch.phase == TouchPhase::Moved && isDragBeyond(touch, dragDistance, verticalOnly) && view) {
            view->takeFocus(touch);
        } else if (touch.phase == TouchPhase::Ended && onSelect) {
            onSelect(number);
        }
        return true;
    });
}

// Cuts the sheet into rows from 0 to 8, 8 to 112 and 112 to 120, and columns from 0 to 8, 8 to 232
// and 232 to 240. The pieces are stored row by row from the top left, the order addRowFrame counts
// on.
ImageSheet rowFrameSheet() {
    const double edge = kRowPiecesWidth - 2 * kRowCorner;
    const double middle = kRowSheetSize.height - 2 * kRowCorner;
    const double right = kRowPiecesWidth - kRowCorner;
    const double bottom = kRowSheetSize.height - kRowCorner;
    ImageSheet sheet{.path = std::string(kRowFrameSheet), .frameSize = kRowSheetSize};
    for (const double top : {0.0, kRowCorner, bottom}) {
        // The exact comparison of doubles holds because `top` is a copy of the same constant.
        const double height = top == kRowCorner ? middle : kRowCorner;
        sheet.frames.push_back({0, top, kRowCorner, top + height});
        sheet.frames.push_back({kRowCorner, top, kRowCorner + edge, top + height});
        sheet.frames.push_back({right, top, kRowPiecesWidth, top + height});
    }
    return sheet;
}

/// Nine pieces laid edge to edge over width by height, centred on the group's origin.
Group& addRowFrame(Group& slot, double width, double height) {
    // Cut at the first call and shared by the rows that follow.
    static const ImageSheet sheet = rowFrameSheet();
    Group& frame = slot.add<Group>();
    const double innerWidth = width - 2 * kRowCorner;
    const double innerHeight = height - 2 * kRowCorner;
    const double columnWidths[] = {kRowCorner, innerWidth, kRowCorner};
    const double rowHeights[] = {kRowCorner, innerHeight, kRowCorner};
    // For a row of 300 by 60 the corner pieces are centred at 146 across and 26 down from the
    // middle, and the inner piece is 284 by 44, so the edges meet at 142 and 22. Width and height
    // must exceed 16, or the inner pieces have no size left.
    const double columnCentres[] = {-(width - kRowCorner) / 2, 0, (width - kRowCorner) / 2};
    const double rowCentres[] = {-(height - kRowCorner) / 2, 0, (height - kRowCorner) / 2};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // The sheet's frames are numbered from 1, hence the added one.
            frame.add<Image>(sheet, row * 3 + column + 1, Size{columnWidths[column], rowHeights[row]},
                             Vec2{columnCentres[column], rowCentres[row]});
        }
    }
    return frame;
}

// Needs a slot with an item. The x position counts from the container's origin: for a row of 300
// by 60 the text box is 235 wide and centred at 177.5, so it runs from 60, past the picture, to
// 295.
void addRowName(const GameState& state, ItemSlot& slot, Group& container, double width, double height, double y) {
    const double boxWidth = width - height - kRowNameInset;
    const Text::Params name{.text = getItemShortName(state, *slot.item),
                            .position = {height + boxWidth / 2, y},
                            .font = kButtonFont,
                            .fontSize = height * kRowNameShare,
                            .color = kFontColor,
                            .width = boxWidth,
                            .align = TextAlign::Center};
    Text::Params shadow = name;
    shadow.position = name.position + Vec2{1, 1};
    shadow.color = kShadowColor;
    Text& shadowText = container.add<Text>(std::move(shadow));
    Text& nameText = container.add<Text>(Text::Params(name));
    // The shadow goes beneath the slot first and the name after it, so the name lies over its
    // shadow.
    for (Text* text : {&shadowText, &nameText}) container.insertBelow(*text, slot);
    slot.itemNameTextShadow = Ref<Text>(shadowText);
    slot.itemNameText = Ref<Text>(nameText);
}

/// The item's own picture among its icon's layers, beneath a set's badge and the stars and above an orb's emblem.
DisplayObject* mainPictureOf(const Group& picture, const Item& item) {
    // Pairs the picture's children with the icon's layers one by one, so it holds only while the
    // children stand in the layers' order. The first child whose layer has a frame above 0 is the
    // one sought; if there is none, the result is null.
    const std::vector<ItemIconLayer> layers = itemIconLayers(item);
    auto layer = layers.begin();
    for (DisplayObject& child : picture) {
        if (layer == layers.end()) break;
        if (layer->frame > 0) return &child;
        ++layer;
    }
    return nullptr;
}

void darkenSlot(ItemSlot& slot) {
    if (slot.frame) slot.frame->exposure = kDarkenExposure;
    DisplayObject* picture = slot.image && slot.item ? mainPictureOf(*slot.image, *slot.item) : nullptr;
    // An empty slot, or an icon without a main picture, has its background darkened instead.
    DisplayObject* dimmed = picture ? picture : slot.bg.get();
    if (dimmed) dimmed->exposure = kDarkenExposure;
}

void tintFrame(const Ref<ItemSlot>& slot, Color tint) {
    if (slot && slot->frame) slot->frame->fillColor = tint;
}

}  // namespace

// The steps depend on each other: the slot must be in the container before anything can go beneath
// it, and its fields must be filled before the pictures, the badge and the tap handler read them.
ItemSlot& createItemSlot(const ItemSlotParams& params) {
    ItemSlot& slot = params.container.add<ItemSlot>(params.position);
    Image& frame = slot.add<Image>(kFrameImage, square(params.size));
    slot.frame = Ref<DisplayObject>(frame);
    fillSlotFields(slot, params);
    addBackgroundAndPicture(slot, params.container, params.size, params.position);
    // A single item, or one without a count, gets no badge.
    if (slot.item && slot.item->count.value_or(1) > 1) slot.badge = createStackBG(slot, *slot.item, params.size);
    listenForTaps(frame, slot, params.container, kSlotDragDistance, false, params.onSelect);
    return slot;
}

// Here `size` is the row's width and `height` its height. The whole slot group listens for taps,
// since the frame consists of nine separate pieces.
ItemSlot& createRecipeSlot(const GameState& state, const ItemSlotParams& params) {
    const double width = params.size;
    const double height = params.height;
    ItemSlot& slot = params.container.add<ItemSlot>(params.position);
    slot.frame = Ref<DisplayObject>(addRowFrame(slot, width, height));
    fillSlotFields(slot, params);
    // The picture is a square as high as the row, at its left end: in a row of 300 by 60 its
    // centre lies 120 left of the row's, so it covers the first 60.
    const Vec2 leftEnd = params.position - Vec2{(width - height) / 2, 0};
    addBackgroundAndPicture(slot, params.container, height, leftEnd);
    if (slot.item) addRowName(state, slot, params.container, width, height, params.position.y);
    listenForTaps(slot, slot, params.container, kRowDragDistance, true, params.onSelect);
    return slot;
}

// Accepts null and a slot that is already gone. The siblings have to be removed one by one, as
// removing the slot takes only its children, such as the frame, with it.
void destroyItemSlot(ItemSlot* slot) {
    if (!slot || !slot->exists()) return;
    if (slot->image) slot->image->remove();
    slot->item.reset();
    for (Ref<Text>* text : {&slot->itemNameText, &slot->itemNameTextShadow}) {
        if (*text) (*text)->remove();
        *text = nullptr;
    }
    if (slot->bg) slot->bg->remove();
    slot->bg = nullptr;
    slot->remove();
}

void createScrollviewItems(const GameState& state, ScrollView& view, ScrollviewItems& items,
                           const ScrollviewItemsParams& params) {
    // The old slots must be destroyed before the list is cleared, as their pictures are reached
    // only through them.
    for (const Ref<ItemSlot>& slot : items) destroyItemSlot(slot.get());
    items.clear();
    Group& content = view.content();
    if (params.recipeMode) {
        const RecipeRows rows = recipeRowsFor(view.width());
        for (int n = 1; n <= kMaxRecipeRows; ++n) {
            // Recipes have to be stored without gaps: the first missing number ends the list, and
            // `baseSlots` plays no part in this mode.
            if (params.box[params.keyPrefix + std::to_string(n)].isNull()) break;
            // Each slot's handler owns its copy of the pick and fills in the number on a tap. The
            // pick holds a plain pointer to the view, so the view must outlive the slots.
            auto onSelect = [pick = SlotPick{.view = &view, .input = params.input, .recipe = true},
                             onSelect = params.onSelect](int slot) mutable {
                pick.slot = slot;
                if (onSelect) onSelect(pick);
            };
            items.emplace_back(createRecipeSlot(state, {.slot = n,
                                                        .size = rows.width,
                                                        .height = rows.height,
                                                        .position = recipeRowCentre(rows, n),
                                                        .box = params.box,
                                                        .container = content,
                                                        .keyPrefix = params.keyPrefix,
                                                        .onSelect = std::move(onSelect)}));
        }
        return;
    }
    const SlotGrid grid = slotGridFor(view.width(), params.columns);
    const int overflow = params.box[params.keyPrefix + std::string(kOverflowSuffix)].intOr(0);
    // With 8 base slots and an overflow of 3, slots 1 to 11 are built and 9 to 11 are tinted
    // below. A missing overflow counts as 0 and a negative one is ignored.
    const int last = params.baseSlots + std::max(0, overflow);
    for (int n = 1; n <= last; ++n) {
        auto onSelect = [pick = SlotPick{.view = &view,
                                         .input = params.input,
                                         .recipe = false,
                                         .trading = params.trading,
                                         .extra = params.extra},
                         onSelect = params.onSelect](int slot) mutable {
            pick.slot = slot;
            if (onSelect) onSelect(pick);
        };
        ItemSlot& slot = createItemSlot({.slot = n,
                                         .size = grid.cell,
                                         .position = gridSlotCentre(grid, n),
                                         .box = params.box,
                                         .container = content,
                                         .keyPrefix = params.keyPrefix,
                                         .onSelect = std::move(onSelect)});
        if (params.darken) darkenSlot(slot);
        items.emplace_back(slot);
    }
    const std::optional<int> selected = params.trading.value_or(false) ? params.selectedTradingItem : std::nullopt;
    // Slots count from 1 and the list from 0. A selection outside the built slots is ignored.
    if (selected && *selected >= 1 && *selected <= last) tintFrame(items[*selected - 1], kSelectedTint);
    // Runs after the selection's tint, so a selected slot in the overflow ends up with the
    // overflow colour.
    for (int n = params.baseSlots + 1; n <= last; ++n) tintFrame(items[n - 1], kOverflowTint);
}

namespace {

// The result refers to a box inside `state`, which must outlive it. Building lists read the town's
// box and both trade lists the first bag tab; the prefix keeps lists in one box apart.
ScrollviewItemsParams listOf(GameState& state, SlotListUse use, const SlotListOwner& owner) {
    constexpr int kBuildingInputColumns = 4;
    constexpr int kBuildingOutputColumns = 2;
    StorageBox& town = state.townbox;
    StorageBox& firstTab = state.localStorage.bagTab(1);
    const std::string& building = owner.buildingName;
    switch (use) {
        case SlotListUse::BuildingInput:
            // For a building named mill, slot 3 is read from mill_inputInv3.
            return {.box = town,
                    .keyPrefix = building + "_inputInv",
                    .baseSlots = owner.inputSize,
                    .input = true,
                    .trading = owner.tradingInput,
                    .extra = owner.disenchant,
                    .columns = kBuildingInputColumns};
        case SlotListUse::BuildingOutput:
            return {.box = town,
                    .keyPrefix = building + "_outputInv",
                    .baseSlots = owner.outputSize,
                    .columns = kBuildingOutputColumns};
        case SlotListUse::BuildingRecipes:
            return {.box = town, .keyPrefix = building + "_recipe", .baseSlots = owner.recipeSize, .recipeMode = true};
        case SlotListUse::OwnTradeOffer:
            // Locking the offer turns the list from an input into a trading list and darkens its
            // slots.
            return {.box = firstTab,
                    .keyPrefix = "trade_inputInv",
                    .baseSlots = ArrangementUpload::kTradeSlots,
                    .input = !owner.offerLocked,
                    .trading = owner.offerLocked,
                    .darken = owner.offerLocked};
        // Leaves the switch for the return below, which also gives the function a result for a
        // value outside the enumeration.
        case SlotListUse::PartnerOffer: break;
    }
    return {.box = firstTab,
            .keyPrefix = "trade_partnerInv",
            .baseSlots = ArrangementUpload::kTradeSlots,
            .trading = true,
            .darken = owner.partnerLocked};
}

}  // namespace

ScrollviewItemsParams slotListParams(GameState& state, SlotListUse use, const SlotListOwner& owner,
                                     std::function<void(const SlotPick&)> onSelect) {
    ScrollviewItemsParams params = listOf(state, use, owner);
    // Set for every use, though createScrollviewItems heeds it only where `trading` is true.
    params.selectedTradingItem = owner.selectedTradingItem;
    params.onSelect = std::move(onSelect);
    return params;
}

}  // namespace drunvald
