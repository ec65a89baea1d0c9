#pragma once

#include "frame/ui/wait_popup.h"
#include "trade/ui/trade_request_popup.h"
#include "trade/ui/trade_window.h"

namespace drunvald {

struct TradeServiceParts {
    Frame& frame;
    Requests& requests;
    ItemRequests& items;
    ArrangementUpload& upload;
    /// Asks for the new item placement after a finished trade.
    std::function<void()> fetchPlacement;
};

/// The trade as one game sees it: the requests it sends and their replies, the news that the server pushes, the
/// popups of requests, the wait for an answer and the one trade window. Popups live on the scene that was current when
/// they opened.
class TradeService final : public Mortal {
public:
    static constexpr double kTradingPingMs = 2000;
    static constexpr double kIdlePingMs = 12000;

    explicit TradeService(TradeServiceParts parts) : parts_(std::move(parts)) {}

    void sendTradeReq(const std::string& accountName);
    void cancelTradeRequest();
    /// The pushed news, with the view of the scene whose reply carried it.
    void onPushedEvent(Group& view, const PushedEvent& event);

    TradeWindow* window() const { return tradepopup_.get(); }
    WaitPopup* waitPopup() const { return tradeWaitPopup_.get(); }
    /// The newest request popup that is still open.
    TradeRequestPopup* requestPopup() const;
    const std::vector<Ref<TradeRequestPopup>>& requestPopups() const { return requestPopups_; }

private:
    struct Command {
        std::string word, argument, key;
        bool quiet = false;
        bool force = false;
        std::function<void()> onOk{};
    };
    void send(Command command);
    void onReply(const HttpReply& reply, const std::function<void()>& onOk);
    void showAlert(const std::string& text);
    void openWindow(Group& view, const std::string& partner);
    void openRequestPopup(Group& view, const std::string& user);
    void showWaitPopup(Group& view);
    /// Closes the wait without withdrawing the request, which the server has answered already.
    void closeWaitPopup();

    TradeServiceParts parts_;
    Ref<TradeWindow> tradepopup_;
    Ref<WaitPopup> tradeWaitPopup_;
    std::vector<Ref<TradeRequestPopup>> requestPopups_;
};

}  // namespace drunvald
