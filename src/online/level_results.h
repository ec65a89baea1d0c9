#pragma once

#include "online/adventure_sync.h"

namespace drunvald {

/// What the server granted for a level.
struct LevelReward {
    int level = 1;
    double experienceGained = 0;
    double experience = 0;
    double diamondsGained = 0;
};

struct LevelSuccessParams {
    /// Fetch the whole account anew after the confirmation.
    bool fullRefresh = false;
    std::function<void()> update = {};
    /// Not called once the scene of the call is gone.
    std::function<void(const LevelReward&)> onDone = {};
};

/// Reports a won level or changed NPC states. The message stays in the settings as `msg_lvlSuccess` until the server
/// confirms it or the player gives it up, so neither a crash nor a lost connection loses the result.
class LevelResults {
public:
    LevelResults(GameState& state, Requests& requests, AdventureSync& adventures, AccountMirror& mirror)
        : state_(state), requests_(requests), adventures_(adventures), mirror_(mirror) {}

    /// Does nothing without a pending message. While it is on its way already, the caller hears the answer to that
    /// copy: `onDone` when it is confirmed, and `update` when it has been dealt with.
    void sendLevelSuccessMessage(const LevelSuccessParams& params = {});
    /// Sends the conversation states that have changed. They wait if another message is pending, which goes first.
    void checkNpcTableUpdate();
    /// Stores and shows the scores in a reply's key-value text.
    void checkForLeaderBoard(std::string_view fields, StorageBox& adventure);

private:
    LevelReward book(std::string_view fields, StorageBox& adventure);
    void offerToGiveUp(const std::string& refusal);
    /// Tells the callers who came while the copy was on its way; `reward` is set when it was confirmed.
    void answerWaiting(const std::optional<LevelReward>& reward);

    struct Waiting {
        LevelSuccessParams params;
        Ref<RequestScreen> screen;
    };

    GameState& state_;
    Requests& requests_;
    AdventureSync& adventures_;
    AccountMirror& mirror_;
    std::vector<Waiting> waiting_;
};

}  // namespace drunvald
