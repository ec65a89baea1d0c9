#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/ref.h"

namespace drunvald {

struct GameState;

/// What item requests need of the request layer and the screens above it.
class ItemServer {
public:
    virtual ~ItemServer() = default;

    /// Posts to "/game/items/" in the forced mode. `onReply` gets the text of a reply with status 200; failed
    /// transfers are the layer's to report.
    virtual void send(std::string_view requestKey, std::string body, std::function<void(std::string_view)> onReply) = 0;
    virtual void resendLevelResult() = 0;
    virtual void reloadPlacement() = 0;
    virtual void goToMainMenu() = 0;
    virtual void alert(std::string_view text) = 0;
    virtual long long runningMilliseconds() const = 0;
    /// Whether a request of this key is unanswered or waits for its turn.
    virtual bool isUnderWay(std::string_view requestKey) const = 0;
};

enum class ItemVerb { Sell, Use, Upgrade, ChangeSet };

/// Notes one use of a consumable in the journal of used consumables, which belongs to the signed-in player.
void noteConsumableUsed(GameState& state, std::string_view uid);
/// Used consumables outlast a logout. Another player's are set aside until that player is back.
void claimUseJournal(GameState& state);

/// The changes to items that the server must confirm. Each is written into a journal in the settings before it is
/// sent and stays there until a reply settles it; while one is open, no other can start.
class ItemRequests : public Mortal {
public:
    /// Gets the new item string after an upgrade or a set change; nothing otherwise, and when a set change is refused.
    using OnSuccess = std::function<void(std::optional<std::string>)>;

    ItemRequests(GameState& state, ItemServer& server) : state_(state), server_(server) {}

    /// True when nothing is open. Otherwise sends the first open thing again; `onAnswered` runs once the reply to an
    /// item journal sent again was handled.
    bool itemRequestAllowed(bool quiet = false, std::function<void()> onAnswered = {});
    /// Journals and sends, if `itemRequestAllowed`.
    bool create(ItemVerb verb, std::string_view payload, OnSuccess onSuccess = {});

    void noteConsumableUsed(std::string_view uid) { drunvald::noteConsumableUsed(state_, uid); }
    /// Reports the noted consumables. An earlier report that the server has not confirmed goes first, as it stands,
    /// request id and all, so that the server books it once however often it arrives; the noted ones follow once it is
    /// confirmed. False when nothing was sent, also while the earlier report is on its way.
    bool sendUsedConsumables(OnSuccess onSuccess = {});

    void updateLookupTable(const std::string& itemString);

private:
    void journalAndSend(ItemVerb verb, std::string_view payload, OnSuccess onSuccess);
    void send(ItemVerb verb, OnSuccess onSuccess, std::function<void()> onHandled = {});
    void handleReply(std::string_view reply, const OnSuccess& onSuccess);
    void handleUpgraded(std::string_view rest, const OnSuccess& onSuccess);
    void confirm(ItemVerb verb, const OnSuccess& onSuccess, std::optional<std::string> itemString = {});
    void closeJournal(ItemVerb verb);
    void bookBalance(std::string_view number);

    GameState& state_;
    ItemServer& server_;
};

}  // namespace drunvald
