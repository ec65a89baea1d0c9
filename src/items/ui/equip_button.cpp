/*
 * Builds a button that takes the item in a bag slot and puts it into a target slot. A release
 * reads the slot afresh and then goes one of two ways: Learn takes a single recipe out of the bag,
 * while Equip swaps the item with what the target holds. An equip may first need the server to
 * change a set part to the guardian's path, so its last steps can run later, in the answer's
 * callback. The helpers without a screen hold the rules for that change and for the swap.
 */
#include "items/ui/equip_button.h"

#include <memory>

#include "frame/ui/alert_popup.h"
#include "frame/ui/button.h"
#include "items/bag.h"
#include "items/item_requests.h"
#include "items/item_sets.h"
#include "items/item_string.h"
#include "online/arrangement_upload.h"

namespace drunvald {
namespace {

constexpr double kHeightShare = 0.4;  ///< Of the item size.
constexpr double kFontShare = 0.2;
constexpr double kDisabledExposure = -2;
/// A set change's answer shorter than this carries no item.
constexpr size_t kShortestChangedItem = 5;
constexpr std::string_view kBlockedText = "Sorry, your level is not high enough to equip this item yet.";

StorageBox& bagboxOf(GameState& state, const EquipButtonParams& params) {
    return params.bagbox ? *params.bagbox : state.localStorage.bagTab(1);
}

StorageBox& targetOf(GameState& state, const EquipButtonParams& params) {
    return params.advbox ? *params.advbox : state.advbox.active();
}

// The text only identifies the recipe; what lands in the target slot is the piece the bag hands
// out.
void learn(ItemWidgetServices services, const EquipButtonParams& params, const std::string& itemString) {
    GameState& state = services.frame.state;
    const std::optional<Item> recipe = stringToItem(itemString);
    if (!recipe) return;
    Bag bag(state, state.globalData.bagTabCount);
    BagTaking taking = bag.removeItemCountFromBag(*recipe, 1);
    // The target is written only after a piece was really taken, so a failed removal leaves it as
    // it was and reports nothing.
    if (!taking.item) return;
    targetOf(state, params).set(params.equipSlot, itemToString(*taking.item));
    if (params.update) params.update(taking.item->uid);
}

/// The server may answer a set change after the button's screen has closed: the item still moves, since the server
/// has changed it, but the owner is told only while the button is there.
void finishEquip(ItemWidgetServices services, const EquipButtonParams& params, const std::string& itemString,
                 const Ref<Button>& button) {
    GameState& state = services.frame.state;
    // The bag slot is known to be set, because the release handler returns early without one.
    swapIntoSlot(bagboxOf(state, params), *params.bagSlot, targetOf(state, params), params.equipSlot, itemString);
    services.upload.updateLookUpTable({.sendIfChanged = true, .forceSend = false, .noWaitPopup = params.noWaitPopup});
    if (params.update && button) params.update(std::nullopt);
}

// Finishes at once when the guardian's path can't be read or the item needs no change; otherwise
// the swap waits for the server's answer.
void equip(ItemWidgetServices services, const EquipButtonParams& params, const std::string& itemString,
           const Ref<Button>& button) {
    GameState& state = services.frame.state;
    const std::optional<GuardianPath> path = parseGuardianPath(state.advbox.active()["guardianPath"].stringOr(""));
    if (!path || !needsSetChange(itemString, *path)) return finishEquip(services, params, itemString, button);
    // Always parses here, since `needsSetChange` has just returned true for the same text and does
    // so only for a readable item.
    const std::optional<Item> item = stringToItem(itemString);
    const std::string payload = setChangePayload(item->uid.value_or(""), state.lookupTable["updateID"].intOr(0), *path);
    // The callback holds its own copies of the text and the button reference, as the answer may
    // come after this function has returned.
    services.requests.create(ItemVerb::ChangeSet, payload,
                             [services, params, itemString, button](std::optional<std::string> changed) {
                                 // With no answer, or one of up to 4 characters, the item is
                                 // equipped unchanged by the call at the end. A longer answer is
                                 // the new item text and replaces the old one.
                                 if (changed && changed->size() >= kShortestChangedItem) {
                                     services.requests.updateLookupTable(*changed);
                                     return finishEquip(services, params, *changed, button);
                                 }
                                 finishEquip(services, params, itemString, button);
                             });
}

}  // namespace

// Unreadable text, an item without both set IDs and an unknown variant all give false, so such
// items are equipped without asking the server.
bool needsSetChange(std::string_view itemString, GuardianPath path) {
    const std::optional<Item> item = stringToItem(itemString);
    if (!item || !item->itemsetID || !item->subItemsetID) return false;
    const ItemSetVariant* variant = setVariantOf(*item);
    return variant && variant->path != path;
}

std::string setChangePayload(std::string_view uid, int lookupVersion, GuardianPath path) {
    // UID "a1" and version 7 give "a1|7|" followed by the path's name.
    return std::string(uid) + "|" + std::to_string(lookupVersion) + "|" + std::string(guardianPathName(path));
}

void swapIntoSlot(StorageBox& bagbox, std::string_view bagSlot, StorageBox& target, std::string_view targetSlot,
                  std::string_view itemString) {
    // Copied before the target is overwritten, otherwise the worn item would be lost. An empty
    // target slot thus empties the bag slot.
    const Value worn = target[targetSlot];
    bagbox.set(bagSlot, worn);
    // The item comes from the argument and not from the bag slot, which has just been overwritten
    // and may have held the variant from before a set change.
    target.set(targetSlot, lockedItemString(std::string(itemString)));
}

Button& newEquipButton(ItemWidgetServices services, EquipButtonParams params) {
    Frame& frame = services.frame;
    // Only the presence of the restriction matters here; its text is not read.
    const bool learns = params.recipeCreatorRestriction.has_value();
    const double width = params.width.value_or(params.itemSize);
    // Without sizes of its own, a button for an item size of 100 is 100 wide and 40 high, with a
    // font size of 20.
    const double height = params.height.value_or(kHeightShare * params.itemSize);
    const double fontSize = params.fontSize.value_or(kFontShare * params.itemSize);
    Group& g = params.g;
    const Vec2 position = params.position;
    // The release handler is made before the button and copied into it, so both share this holder,
    // and the reference filled in later reaches the handler too.
    auto self = std::make_shared<Ref<Button>>();  // filled once the button exists
    auto onRelease = [services, params, self] {
        if (!params.bagSlot) return;
        GameState& state = services.frame.state;
        // Read at the release and not when the button is made, because the slot's content may have
        // changed in between.
        const std::string itemString = bagboxOf(state, params)[*params.bagSlot].stringOr("");
        if (!stringToItem(itemString)) return;  // emptied since: equipping nothing would write a bare lock
        if (params.recipeCreatorRestriction) return learn(services, params, itemString);
        equip(services, params, itemString, *self);
    };
    auto onBlocked = [&frame, text = params.blockedRelText] {
        // The alert goes into the current scene and not into the button's group; without a scene
        // the tap has no effect.
        Group* scene = frame.engine.scenes.current();
        if (!scene) return;
        // A text from the caller is shown as given, so it must already be translated; only the
        // default goes through `translate`.
        const std::string alert = text.empty() ? frame.translate(kBlockedText) : text;
        scene->add<AlertPopup>(frame, {.alertText = alert}).show();
    };
    Button& button = g.add<Button>(frame, Button::Params{.position = position,
                                                         .size = {width, height},
                                                         .defaultFile = "images/buttons/play2.png",
                                                         .overFile = "images/buttons/play2-over.png",
                                                         .label = frame.translate(learns ? "Learn" : "Equip"),
                                                         .labelColor = kFontColor,
                                                         .font = kButtonFont,
                                                         .fontSize = fontSize,
                                                         .insensitiveIntensity = kDisabledExposure,
                                                         .alwaysPressable = true,
                                                         .onRelease = std::move(onRelease),
                                                         .onBlockedRelease = std::move(onBlocked)});
    *self = button;
    return button;
}

}  // namespace drunvald
