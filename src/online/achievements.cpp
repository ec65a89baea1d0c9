/*
 * Works out earned achievement ids from progress, items and worn gear, and reports the unconfirmed
 * ones to the server. The free functions only read state and return ids; the class adds the Steam
 * user, drops ids already noted in `statbox` and sends the rest in one request. An id enters
 * `statbox` only after an accepted reply, so a lost or refused report is made again at the next
 * check that earns it.
 */
#include "online/achievements.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "items/item_keys.h"

namespace drunvald {
namespace {

// `gearAchievements` compares against this id to move it behind the full sets.
constexpr const char* kSetPiece = "ACHIEVEMENT_WEAR_SET_PIECE";

/// A boss or a first level counts once it was won at the first difficulty.
struct WinAchievement {
    // The key has the form that the adventure rebuild writes: "spidercaves1d0" is level 1 of
    // "spidercaves" at difficulty 0.
    const char* winCount;
    const char* id;
};
constexpr std::array kWins{
    WinAchievement{"spidercaves1d0", "ACHIEVEMENT_SPIDER_MAP1"},
    WinAchievement{"spidercavesBossd0", "ACHIEVEMENT_SPIDER_BOSS"},
    WinAchievement{"iceplateauBossd0", "ACHIEVEMENT_FROSTGOLEM_BOSS"},
    WinAchievement{"magmachambersBossd0", "ACHIEVEMENT_FIREGOLEM_BOSS"},
    WinAchievement{"rakuicastleBossd0", "ACHIEVEMENT_RAKUI_BOSS"},
};

/// The fourth region is not counted.
constexpr std::array kRegions{"group1", "group2", "group3"};
constexpr double kRegionComplete = 100;

struct PathAchievement {
    const char* path;
    std::array<const char*, 3> ids;
};
// Paired by position with `PathAchievement::ids`, so both must keep the same order and length.
constexpr std::array kGuardianLevels{10, 30, 50};
constexpr std::array kPaths{
    PathAchievement{"Fighter",
                    {"ACHIEVEMENT_FIGHTER_LVL_10", "ACHIEVEMENT_FIGHTER_LVL_30", "ACHIEVEMENT_FIGHTER_LVL_50"}},
    PathAchievement{"Builder",
                    {"ACHIEVEMENT_BUILDER_LVL_10", "ACHIEVEMENT_BUILDER_LVL_30", "ACHIEVEMENT_BUILDER_LVL_50"}},
    PathAchievement{"Magician",
                    {"ACHIEVEMENT_MAGICIAN_LVL_10", "ACHIEVEMENT_MAGICIAN_LVL_30", "ACHIEVEMENT_MAGICIAN_LVL_50"}},
};

constexpr double kMaelstromScore = 2500;
constexpr double kMarbleToldState = 2;

struct UpgradeAchievement {
    int minimum;
    const char* id;
};
/// An item upgraded once earns nothing yet.
constexpr std::array kUpgrades{
    UpgradeAchievement{2, "ACHIEVEMENT_UPGRADE_1"},
    UpgradeAchievement{5, "ACHIEVEMENT_UPGRADE_5"},
    UpgradeAchievement{10, "ACHIEVEMENT_UPGRADE_10"},
};

}  // namespace

std::vector<std::string> progressAchievements(const StorageBox& adventure, const StorageBox& npcTable) {
    std::vector<std::string> earned;
    for (const WinAchievement& win : kWins) {
        if (adventure[win.winCount].numberOr(0) > 0) earned.emplace_back(win.id);
    }
    // One region at 100 is enough, and the id is added once however many regions are complete.
    if (std::ranges::any_of(kRegions,
                            [&](const char* region) { return adventure[region].numberOr(0) >= kRegionComplete; })) {
        earned.emplace_back("ACHIEVEMENT_POWERLEVEL_1");
    }
    const std::string path = adventure["guardianPath"].asString().value_or("");
    const double level = adventure["guardianLevel"].numberOr(0);
    for (const PathAchievement& entry : kPaths) {
        if (path != entry.path) continue;
        // Lower steps are earned along with higher ones: a Fighter at level 30 gets the ids for 10
        // and 30, not the one for 50.
        for (size_t step = 0; step < kGuardianLevels.size(); ++step) {
            if (level >= kGuardianLevels[step]) earned.emplace_back(entry.ids[step]);
        }
    }
    if (adventure["highscore"].numberOr(0) >= kMaelstromScore) earned.emplace_back("ACHIEVEMENT_MAELSTROM_1");
    if (npcTable["marble1"].numberOr(0) >= kMarbleToldState) earned.emplace_back("ACHIEVEMENT_MARBLE_UNLOCKED");
    return earned;
}

std::vector<std::string> itemAchievements(const Item& item) {
    std::vector<std::string> earned;
    // An item without an upgrade level counts as 0. Level 5 passes the minimums 2 and 5 and so
    // earns two ids.
    for (const UpgradeAchievement& upgrade : kUpgrades) {
        if (item.upgradeLvl.value_or(0) >= upgrade.minimum) earned.emplace_back(upgrade.id);
    }
    // The subtype may be missing, so the pointer is tested before its name is read.
    if (const ItemSubTypeRow* subType = item.subType(); subType && subType->name == "Magic Crystal") {
        earned.emplace_back("ACHIEVEMENT_CRYSTAL_FUSION");
    }
    return earned;
}

std::vector<std::string> gearAchievements(const WornGear& gear) {
    std::vector<std::string> earned;
    for (std::string_view id : wornItemAchievements(gear.totals, gear.worn, gear.itemCount)) earned.emplace_back(id);
    // The full sets come before the set part.
    std::stable_partition(earned.begin(), earned.end(), [](const std::string& id) { return id != kSetPiece; });
    return earned;
}

// Gives nothing without a Steam client, without a logged-on user or with an empty id, so callers
// need only one test.
std::optional<std::string> Achievements::steamUser() const {
    const SteamClient* steam = state_.globalData.steamworks;
    if (!steam || !steam->isLoggedOn()) return std::nullopt;
    std::string user = steam->userId();
    if (user.empty()) return std::nullopt;
    return user;
}

void Achievements::checkForCompletedAchievements(const StorageBox& adventure) {
    if (!steamUser()) return;
    reportUnconfirmed(progressAchievements(adventure, state_.npcTable));
}

// Either pointer may be null. Ids from the item come before those from the gear, and with both
// null the empty list sends nothing.
void Achievements::checkItemAchievement(const Item* item, const WornGear* guardian) {
    if (!steamUser()) return;
    std::vector<std::string> earned;
    if (item) earned = itemAchievements(*item);
    if (guardian) {
        // A copy, because the count may be changed below and the caller's record must stay as it
        // is. The totals and the worn items are still shared with the caller.
        WornGear gear = *guardian;
        // Void items count only in the active adventure's own slots.
        if (gear.adventureID != state_.advbox.getActiveID()) gear.itemCount = 0;
        std::ranges::move(gearAchievements(gear), std::back_inserter(earned));
    }
    reportUnconfirmed(earned);
}

void Achievements::checkWornGear(const EquipmentTotals& totals, AdventureId adventure) {
    if (!steamUser()) return;
    std::vector<std::optional<Item>> slots;
    // Empty slots are pushed too, so that gear slot n stays at index n - 1.
    for (int slot = 1; slot <= kGearSlotCount; ++slot) slots.push_back(wornItemAt(state_.advbox.slot(adventure), slot));
    // Holds a reference to `totals` and a view of `slots`. That is enough because the check reads
    // them before it returns and keeps neither for the reply.
    const WornGear gear{.totals = totals, .worn = slots, .itemCount = kGearSlotCount, .adventureID = adventure};
    checkItemAchievement(nullptr, &gear);
}

void Achievements::sendMonsterAchs() {
    if (!steamUser() || !state_.globalData.monsterAchievements) return;
    reportUnconfirmed(*state_.globalData.monsterAchievements);
}

void Achievements::reportUnconfirmed(const std::vector<std::string>& earned) {
    // If the user has gone since the caller's check, the id is empty and `sendAchievementReq`
    // drops the report.
    AchievementReport report{.steamID = steamUser().value_or("")};
    for (const std::string& id : earned) {
        if (!state_.statbox[id].isSet()) report.achList.push_back(id);
    }
    sendAchievementReq(report);
}

void Achievements::sendAchievementReq(const AchievementReport& report) {
    if (report.achList.empty() || report.steamID.empty()) return;
    std::string joined;
    // The separator goes before every id but the first: A and B give "A;B".
    for (const std::string& id : report.achList) joined += (joined.empty() ? "" : ";") + id;
    // The ids are copied because the reply comes after `report` may be gone; the box is held by
    // reference and must outlive the request.
    const auto confirm = [&statbox = state_.statbox, ids = report.achList] {
        for (const std::string& id : ids) statbox.set(id, Value(1));
    };
    const auto onReply = [this, confirm](const HttpReply& reply) {
        // All three conditions must hold. Otherwise nothing is noted and the ids stay due.
        if (reply.status == HttpReply::kOk && requests_.currentScreen() && reply.text.starts_with("OK")) confirm();
    };
    requests_.createRequest({
        .key = kRequestKey,
        .path = kPath,
        .body = fmt::format("B {} ADD {}|{} E", state_.globalData.sconString, report.steamID, joined),
        .listener = onReply,
        .noTimeOut = true,
        .force = true,
    });
}

}  // namespace drunvald
