#pragma once

#include "engine/time/clock.h"
#include "online/placement_keys.h"
#include "online/requests.h"

namespace drunvald {

struct LookupUpdate {
    /// False keeps the mirror current without telling the server; the change goes with the next upload.
    bool sendIfChanged = true;
    bool forceSend = false;
    bool noWaitPopup = false;
};

/// Keeps the lookup table, the mirror of where every item lies, in step with the boxes and tells the server of a
/// changed arrangement, of the player's side of a trade and of a new talent allocation.
class ArrangementUpload {
public:
    static constexpr int kTradeSlots = 12;

    ArrangementUpload(GameState& state, Requests& requests, const Clock& clock)
        : state_(state), requests_(requests), clock_(clock) {}

    /// Sends the arrangement when it has changed, or when the last one sent was never answered: a request lost on its
    /// way out leaves the server with the arrangement before it, which no later comparison with the mirror would show.
    void updateLookUpTable(const LookupUpdate& update = {});
    void sendItemArrangements(bool noWaitPopup = false);
    /// The upload's JSON: fixed member order, no blanks.
    std::string arrangementJson();

    /// `onOk` runs once the server has taken the offer.
    void updateTradeTable(bool sendIfChanged = true, std::function<void()> onOk = {});
    void sendTradeTable(std::function<void()> onOk = {});
    std::string tradeJson() const;

    /// Sends the adventure's pending talent allocation; it stays pending until the server takes it.
    void sendTalentSummary(StorageBox& adventure);

private:
    /// Stores or removes one lookup key; true when that changed it.
    bool mirror(const std::string& key, const std::optional<std::string>& reference);
    bool mirrorBags();
    bool mirrorAdventures();
    bool mirrorBagSizes();
    bool mirrorBuildings();
    std::string adventureJson(int adventure);
    std::string buildingJson(const BuildingPlace& place) const;
    void onUploadReply(const HttpReply& reply, std::string_view refusal, const std::function<void()>& onOk,
                       std::string_view confirmation);

    GameState& state_;
    Requests& requests_;
    const Clock& clock_;
    /// An arrangement went out and no answer of the server has come for it yet.
    bool isUnanswered_ = false;
};

/// The bag tabs that the arrangement covers: the fetched list, or tab 1 before any fetch.
std::vector<BagTab> knownBagTabs(const GlobalData& global);
/// The adventure slots of the account: 3 until the server has said.
int knownAdventureSlots(const StorageBox& settings);

}  // namespace drunvald
