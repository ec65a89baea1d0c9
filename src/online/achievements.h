#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "items/equipment_totals.h"
#include "online/requests.h"

namespace drunvald {

/// What the gear check reads of a guardian: its worn sets and every gear slot in order (an empty or unreadable one as
/// nothing). `itemCount` is the number of slots that the last recomputation covered; `adventureID` the slot of the
/// adventure it belongs to.
struct WornGear {
    const EquipmentTotals& totals;
    std::span<const std::optional<Item>> worn;
    int itemCount = 0;
    AdventureId adventureID = 0;
};

/// The achievements that an adventure's progress earns, in report order: the bosses, the regions, the guardian's level
/// on its path, the leaderboard and the marble story. `npcTable` is the conversation state box.
std::vector<std::string> progressAchievements(const StorageBox& adventure, const StorageBox& npcTable);

/// What an upgraded item or a fusion's product earns.
std::vector<std::string> itemAchievements(const Item& item);

/// What the worn gear earns: each full set in the order worn, a set part, then a full void set.
std::vector<std::string> gearAchievements(const WornGear& gear);

/// One report to the server: `ids` joined by ";" and the Steam user.
struct AchievementReport {
    std::string steamID;
    std::vector<std::string> achList;
};

/// Decides which achievements the player has earned and reports them with the Steam user to the game server, which
/// grants them. An id is sent until the server has said "OK" to it once; it is then kept in `statbox` and never sent
/// again. Without a signed-in Steam user nothing is checked and nothing is sent.
class Achievements {
public:
    static constexpr const char* kPath = "/game/achievement/";
    static constexpr const char* kRequestKey = "sendAchievement";

    Achievements(GameState& state, Requests& requests) : state_(state), requests_(requests) {}

    /// The world map's check, over the adventure that it shows.
    void checkForCompletedAchievements(const StorageBox& adventure);
    /// After an upgrade or a fusion (an item), or after the guardian's gear was added up (a guardian).
    void checkItemAchievement(const Item* item, const WornGear* guardian);
    /// The item check of an upgraded or fused item, as the item popup and the town take it.
    std::function<void(const Item&)> itemCheck() {
        return [this](const Item& item) { checkItemAchievement(&item, nullptr); };
    }
    /// The gear check of an adventure's guardian, over all its gear slots, after its gear was added up.
    void checkWornGear(const EquipmentTotals& totals, AdventureId adventure);
    /// The end-of-level check: one id for every marked monster killed since the game started.
    void sendMonsterAchs();
    /// Sends nothing for an empty list or a missing user.
    void sendAchievementReq(const AchievementReport& report);

private:
    /// The signed-in Steam user, if there is one.
    std::optional<std::string> steamUser() const;
    /// Sends those of `earned` that the server has not confirmed yet.
    void reportUnconfirmed(const std::vector<std::string>& earned);

    GameState& state_;
    Requests& requests_;
};

}  // namespace drunvald
