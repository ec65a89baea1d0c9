#pragma once

#include <functional>
#include <optional>
#include <string>

#include "frame/state/storage_box.h"
#include "items/item.h"

namespace drunvald {

class Group;
class Guardian;

/// What the equipment screen hands every popup that it opens: where it goes, whose guardian it is about, and the
/// menu's refresh, which the popup calls after every change.
struct MenuPopupContext {
    Group& view;
    AdventureId adventureID = 1;
    Guardian& guardian;
    bool otherPlayerStats = false;
    std::function<void()> update;
};

/// A gear slot of the menu: its storage key ("guardianSlot" + number) and the item type it takes.
struct MenuSlot {
    std::string key;
    std::string changeType;
};

/// A question to the bag about the items that could go into a slot, asked without showing anything.
struct CandidateProbe {
    std::string changeType;
    std::optional<int> changeSubType;
    /// Empty for a rune socket.
    std::string slotKey;
    std::optional<int> minimumRarity;
};

struct EquippedItemRequest {
    Item item;
    MenuSlot slot;
    StorageBox& slotbox;
    /// Off for another player's guardian: the popup then offers neither a change nor a removal.
    bool changeable = true;
    /// The slot carries the mark of a better item in the bag.
    bool upgradeAvailable = false;
};

/// The popups of the equipment screen. The item screens implement it; tests record what was asked.
class MenuPopups {
public:
    virtual ~MenuPopups() = default;

    /// Whether the player's own bag offers an item for the probe.
    virtual bool itemsAvailable(const MenuPopupContext& context, const CandidateProbe& probe) = 0;
    /// The popup of a worn item.
    virtual void openItemPopup(const MenuPopupContext& context, const EquippedItemRequest& request) = 0;
    /// The choice of an item for an empty slot; nothing shows when no item fits.
    virtual void openItemSelection(const MenuPopupContext& context, const MenuSlot& slot) = 0;
    virtual void openTalents(const MenuPopupContext& context) = 0;
    virtual void openSkills(const MenuPopupContext& context) = 0;
    virtual void openEncyclopaedia(Group& view) = 0;
    /// The figure's gear has been added up again, as after every change of what it wears.
    virtual void gearTotalled(const Guardian& /*guardian*/) {}
};

}  // namespace drunvald
