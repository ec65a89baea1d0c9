#pragma once

// The Equip button, which moves an item from a bag slot into a slot of the adventure (or, as Learn, one recipe into a
// building), with the rules it follows kept apart from the drawing.

#include <functional>
#include <optional>
#include <string>

#include "engine/core/geometry.h"
#include "talents/guardian_path.h"

namespace drunvald {

class ArrangementUpload;
class Button;
class Frame;
class Group;
class ItemRequests;
class StorageBox;

/// What the item widgets reach beyond their group: the frame, the server's item requests and the placement upload.
struct ItemWidgetServices {
    Frame& frame;
    ItemRequests& requests;
    ArrangementUpload& upload;
};

struct EquipButtonParams {
    Group& g;
    /// The box of the bag slot; the first bag tab when null.
    StorageBox* bagbox = nullptr;
    /// The bag slot's key ("bS" and its number). Without it a release does nothing.
    std::optional<std::string> bagSlot{};
    /// The box of the target slot: the adventure's, or the town's for a recipe. The active adventure's when null.
    StorageBox* advbox = nullptr;
    std::string equipSlot;
    /// Makes it a Learn button, which moves one recipe of a stack.
    std::optional<std::string> recipeCreatorRestriction{};
    /// Called once the work is done: with the learned recipe's UID for Learn, with nothing after an equip.
    std::function<void(std::optional<std::string> learnedUid)> update{};
    bool noWaitPopup = false;
    /// The alert of a tap on the disabled button; a text of its own when empty.
    std::string blockedRelText{};
    double itemSize = 100;
    std::optional<double> width{}, height{}, fontSize{};
    Vec2 position;
};

/// Makes the button in `params.g`. Its owner may disable it; a tap then explains why nothing happens.
Button& newEquipButton(ItemWidgetServices services, EquipButtonParams params);

// The rules of an equip, without a screen.

/// Whether the item is a part of a set whose variant is made for another path, so that the server must first change
/// it into the variant of the guardian's path.
bool needsSetChange(std::string_view itemString, GuardianPath path);

/// The body of the set change request: the UID, the lookup table's version and the path, joined by "|".
std::string setChangePayload(std::string_view uid, int lookupVersion, GuardianPath path);

/// Locks the item and swaps it with what the target slot holds, which goes into the bag slot (or empties it).
void swapIntoSlot(StorageBox& bagbox, std::string_view bagSlot, StorageBox& target, std::string_view targetSlot,
                  std::string_view itemString);

}  // namespace drunvald
