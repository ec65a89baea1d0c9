#pragma once

#include <functional>

#include "online/account_services.h"
#include "town/rules/town_box.h"

namespace drunvald {

/// The town's side of what the account's syncs hand upwards: the adventure table's building records go into the town
/// box. The leaderboard belongs to another screen, which is reached through `displayLeaderboard`.
class TownRecords final : public AccountScreens {
public:
    TownRecords(StorageBox& town, std::function<void()> displayLeaderboard)
        : town_(town), displayLeaderboard_(std::move(displayLeaderboard)) {}

    void rebuildTown(const Value::Array& buildings) override { TownBox(town_).rebuildTown(buildings); }
    void displayLeaderboard() override {
        if (displayLeaderboard_) displayLeaderboard_();
    }

private:
    StorageBox& town_;
    std::function<void()> displayLeaderboard_;
};

}  // namespace drunvald
