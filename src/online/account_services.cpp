/*
 * Passes the syncs' calls on to the talent code and, once `screens` is set, to the screens. Until
 * then a non-empty building list is only logged, and a leaderboard call does nothing.
 */
#include "online/account_services.h"

#include "talents/talent_build.h"

namespace drunvald {

void OnlineAccountMirror::updateTalentsBySummary(StorageBox& adventure, const Value& summary) {
    // Without the namespace the name would find this member again and recurse.
    drunvald::updateTalentsBySummary(adventure, summary);
}

void OnlineAccountMirror::rebuildTown(const Value::Array& buildings) {
    if (screens) return screens->rebuildTown(buildings);
    if (!buildings.empty()) log_.error("{} town buildings arrived before the town could take them", buildings.size());
}

void OnlineAccountMirror::displayLeaderboard() {
    if (screens) screens->displayLeaderboard();
}

}  // namespace drunvald
