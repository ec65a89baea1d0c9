#pragma once

#include "online/account_mirror.h"
#include "online/requests.h"

namespace drunvald {

struct AdventureFetch {
    /// Waits until the request open on the scene is answered, instead of being refused.
    bool waitsForTurn = false;
};

/// Fetches the account's adventures, bag totals and town and rebuilds their boxes, then has the items fetched. A
/// reply that cannot be read changes nothing.
class AdventureSync {
public:
    AdventureSync(GameState& state, Requests& requests, AccountMirror& mirror)
        : state_(state), requests_(requests), mirror_(mirror) {}

    void fetchAdvTable(AdventureFetch params = {});

private:
    /// Gives what to tell the player when the reply is not the table.
    std::optional<std::string> onReply(const HttpReply& reply);
    void rebuild(const Value& table);
    void rebuildSlot(StorageBox& box, const Value& adventure);

    GameState& state_;
    Requests& requests_;
    AccountMirror& mirror_;
};

}  // namespace drunvald
