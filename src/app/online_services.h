#pragma once

#include "engine/stage/engine.h"
#include "items/item_requests.h"
#include "online/level_results.h"

namespace drunvald {

/// The item requests' way to the server: forced requests through the request layer, which never give up. A sale, an
/// upgrade or a set change that waits for its turn carries the placement version of its time; when the request that
/// it waited for raises the version, the body and its journal are brought up to date together, so that a journal sent
/// again after a lost answer reads as what the server booked.
class RequestItemServer final : public ItemServer {
public:
    RequestItemServer(GameState& state, Engine& engine, Requests& requests, LevelResults& levelResults,
                      AccountMirror& mirror)
        : state_(state), engine_(engine), requests_(requests), levelResults_(levelResults), mirror_(mirror) {}

    void send(std::string_view requestKey, std::string body, std::function<void(std::string_view)> onReply) override;
    void resendLevelResult() override { levelResults_.sendLevelSuccessMessage(); }
    void reloadPlacement() override { mirror_.fetchLookupTable(); }
    void goToMainMenu() override;
    void alert(std::string_view text) override { requests_.alert(std::string(text)); }
    long long runningMilliseconds() const override;
    bool isUnderWay(std::string_view requestKey) const override {
        return requests_.isUnderWay(std::string(requestKey));
    }

private:
    void followVersion(ServerRequest& request) const;

    GameState& state_;
    Engine& engine_;
    Requests& requests_;
    LevelResults& levelResults_;
    AccountMirror& mirror_;
};

}  // namespace drunvald
