#pragma once

#include <map>

#include "combat/rules/server_multipliers.h"
#include "online/arrangement_upload.h"

namespace drunvald {

/// How much of each UID the slots took so far during one rebuild.
using AssignedCounts = std::map<std::string, int, std::less<>>;

/// The item string to put into a slot for a reference such as "*1234#3", or nothing for an empty slot. With
/// `keepCount` the reference is not limited by what the account holds and is not counted.
std::optional<std::string> resolveItemReference(std::string_view reference, const StorageBox& lookup,
                                                AssignedCounts& assigned, bool keepCount);

/// Fetches where every item of the account lies and rebuilds the bag tabs, the adventures' slots and the town's
/// inventories from it, with the NPC states, the supporters and the server's balance tables. A reply that cannot be
/// read changes nothing; if there is no table at all afterwards, play goes on with the default tables and one tab.
class ItemPlacement {
public:
    ItemPlacement(GameState& state, Requests& requests, const Clock& clock, ServerMultipliers& multipliers,
                  ArrangementUpload& upload)
        : state_(state), requests_(requests), clock_(clock), multipliers_(multipliers), upload_(upload) {}

    void fetchLookupTable();
    /// Called after a rebuild, for the scene that shows what changed.
    std::function<void()> onRebuilt;
    /// What play needs even when no table came: the default balance tables and one tab, unless a fetch gave them.
    void ensureDefaults();

private:
    std::optional<std::string> onReply(const HttpReply& reply);
    bool rebuild(std::string_view json);
    void readTable(const Value& table, const Value& supporters);
    void nameBagTabs();
    void readMembers(const Value& table, const Value& supporters);
    void placeInBuildings(const Value& arrangement, AssignedCounts& assigned);
    void sizeBagTabs(const Value& arrangement);
    void placeInBags(const Value& arrangement, AssignedCounts& assigned);
    void placeInAdventures(const Value& arrangement, AssignedCounts& assigned);
    void placeUnplacedItems(const Value& list, AssignedCounts& assigned);
    void offerSteamLink(const Value& table);

    GameState& state_;
    Requests& requests_;
    const Clock& clock_;
    ServerMultipliers& multipliers_;
    ArrangementUpload& upload_;
};

}  // namespace drunvald
