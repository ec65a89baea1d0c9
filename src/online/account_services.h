#pragma once

#include "online/achievements.h"
#include "online/item_placement.h"
#include "online/level_results.h"

namespace drunvald {

/// What the syncs hand on to the town and to the leaderboard popup, which lie above this layer.
class AccountScreens {
public:
    virtual ~AccountScreens() = default;
    /// Stores the server's building records in the emptied town box.
    virtual void rebuildTown(const Value::Array& buildings) = 0;
    /// Shows the board that the active adventure's box holds.
    virtual void displayLeaderboard() = 0;
};

/// The syncs' way to the items and talents, and through `AccountScreens` to the town and the leaderboard.
class OnlineAccountMirror final : public AccountMirror {
public:
    OnlineAccountMirror(ItemPlacement& placement, ArrangementUpload& upload, Log& log)
        : placement_(placement), upload_(upload), log_(log) {}

    /// Set once the town and the leaderboard popup exist; until then town records and boards are logged and dropped.
    AccountScreens* screens = nullptr;

    void updateTalentsBySummary(StorageBox& adventure, const Value& summary) override;
    void rebuildTown(const Value::Array& buildings) override;
    void fetchLookupTable() override { placement_.fetchLookupTable(); }
    void updateLookUpTable() override { upload_.updateLookUpTable(); }
    void displayLeaderboard() override;
    void useDefaultTables() override { placement_.ensureDefaults(); }

private:
    ItemPlacement& placement_;
    ArrangementUpload& upload_;
    Log& log_;
};

/// The account's side of the online layer, made once for the run. `multipliers` is what the battle and the
/// encyclopaedia read; it stays empty until the first item-placement fetch has answered or failed.
struct AccountServices {
    AccountServices(GameState& state, Requests& requests, const Clock& clock)
        : upload(state, requests, clock),
          placement(state, requests, clock, multipliers, upload),
          mirror(placement, upload, state.system.log),
          adventures(state, requests, mirror),
          levelResults(state, requests, adventures, mirror),
          achievements(state, requests) {}

    ServerMultipliers multipliers;
    ArrangementUpload upload;
    ItemPlacement placement;
    OnlineAccountMirror mirror;
    AdventureSync adventures;
    LevelResults levelResults;
    Achievements achievements;
};

}  // namespace drunvald
