/*
 * Sends the trade commands and turns their replies and the server's pushed events into alerts,
 * popups and one trade window. A reply is shown on the scene that is current when it arrives,
 * while a pushed event brings the view for its popups. An accepted-request reply and an "OUT"
 * event both lead to `openWindow`, which clears the wait and an earlier window first. Callbacks
 * handed out hold a `Ref` to the service and test it, as they can run after it has gone. Opening
 * and closing the window also switch the ping delay.
 */
#include "trade/ui/trade_service.h"

#include <algorithm>

#include "frame/ui/alert_popup.h"
#include "frame/ui/game_scene.h"

namespace drunvald {
namespace {

constexpr std::string_view kPath = "/game/trade/";

/// The view of the scene that is current now, where the replies' alerts and popups go.
Group* currentView(Requests& requests) {
    // Null when there is no current screen or it is no `Group`; the callers then show nothing.
    return dynamic_cast<Group*>(requests.currentScreen());
}

}  // namespace

void TradeService::sendTradeReq(const std::string& accountName) {
    // Quiet, so the request layer puts up no wait popup; the trade's own wait opens once the reply
    // is "PENDING".
    send({.word = "REQ", .argument = accountName, .key = "reqTrade", .quiet = true});
}

void TradeService::cancelTradeRequest() {
    send({.word = "CANCEL_REQ", .argument = "0", .key = "cancelTradeReq", .quiet = true});
}

void TradeService::send(Command command) {
    const Ref<TradeService> self(*this);
    parts_.requests.createRequest({.key = command.key,
                                   .path = std::string(kPath),
                                   .body = parts_.requests.envelope(command.word + " " + command.argument),
                                   .listener =
                                       [self, onOk = std::move(command.onOk)](const HttpReply& reply) {
                                           // The reply can arrive after the service has gone, and
                                           // is then dropped.
                                           if (self) self->onReply(reply, onOk);
                                       },
                                   .noWaitPopup = command.quiet,
                                   .force = command.force});
}

void TradeService::onReply(const HttpReply& reply, const std::function<void()>& onOk) {
    // A failed exchange is the request layer's; an answer that is no reply is told the same way.
    if (reply.status != HttpReply::kOk) return showAlert("Network error! Please try again." + reply.text);
    const TradeReply answer = readTradeReply(reply.text);
    Group* view = currentView(parts_.requests);
    switch (answer.kind) {
        case TradeReplyKind::AcceptedRequest:
            if (view) openWindow(*view, answer.partner);
            break;
        case TradeReplyKind::Pending:
            if (view) showWaitPopup(*view);
            break;
        case TradeReplyKind::Busy: showAlert(parts_.frame.translate("Player is currently busy!")); break;
        case TradeReplyKind::Offline: showAlert(parts_.frame.translate("Player is currently offline!")); break;
        case TradeReplyKind::Ok:
            // The sender's follow-up runs on a reply that starts with "OK" and on no other, and it
            // needs no current view. Accepting a trade relies on this to set the own lock.
            if (onOk) onOk();
            break;
        case TradeReplyKind::Other: break;
    }
}

void TradeService::showAlert(const std::string& text) {
    if (Group* view = currentView(parts_.requests)) view->add<AlertPopup>(parts_.frame, {.alertText = text}).show();
}

void TradeService::onPushedEvent(Group& view, const PushedEvent& event) {
    // An event without arguments gives an empty name here instead of a read from an empty list.
    const std::string first = event.arguments.empty() ? std::string() : event.arguments.front();
    if (event.word == "INC") {
        openRequestPopup(view, first);
    } else if (event.word == "REQ_DENIED") {
        // A denial that finds no wait popup is dropped without an alert.
        if (!tradeWaitPopup_) return;
        closeWaitPopup();
        showAlert("Trade request denied!");
    } else if (event.word == "OUT") {
        openWindow(view, first);
    } else if (event.word == "UPD") {
        // An update needs a living window and three arguments: the partner's offer, the own lock
        // and the partner's lock. Only the exact text "True" locks; anything else unlocks.
        if (!tradepopup_ || !tradepopup_->isAlive() || event.arguments.size() < 3) return;
        tradepopup_->trade_partner_lt = decodePartnerOffer(event.arguments[0]);
        tradepopup_->user_lock = event.arguments[1] == "True";
        tradepopup_->trade_partner_lock = event.arguments[2] == "True";
        // Comes after the three assignments, because the window draws from those members.
        tradepopup_->update();
    } else if (event.word == "X") {
        if (!tradepopup_ || !tradepopup_->isAlive()) return;
        // With `true` the window returns the offer to the bag but sends no cancel command back to
        // the server.
        tradepopup_->cancelTrade(true);
        showAlert("Trade cancelled!");
    } else if (event.word == "XREQ") {
        // Passing `true` closes the popup without sending a decline for a request that was
        // withdrawn.
        if (TradeRequestPopup* popup = requestPopup()) popup->hideRequest(true);
    } else if (event.word == "SUC") {
        // The placement is fetched even when the window has gone some other way, so the finished trade shows.
        if (parts_.fetchPlacement) parts_.fetchPlacement();
        if (!tradepopup_ || !tradepopup_->isAlive()) return;
        // `hideWindow` and not `cancelTrade`, which would put the traded items back into the bag.
        tradepopup_->hideWindow();
        showAlert("Trade successful!");
    }
}

TradeRequestPopup* TradeService::requestPopup() const {
    // Searched from the back, where new popups are added. Entries whose popup has gone stay in the
    // list until the next request, so they are skipped here.
    const auto newest = std::find_if(requestPopups_.rbegin(), requestPopups_.rend(),
                                     [](const Ref<TradeRequestPopup>& popup) { return bool(popup); });
    return newest == requestPopups_.rend() ? nullptr : newest->get();
}

void TradeService::openRequestPopup(Group& view, const std::string& user) {
    if (auto* scene = dynamic_cast<GameScene*>(&view)) scene->externalPause();
    const Ref<TradeService> self(*this);
    // The block question opens on the same view as the request, which may have gone by then.
    const Ref<Group> on(view);
    auto& popup = view.add<TradeRequestPopup>(
        parts_.frame,
        TradeRequestPopup::Params{
            .user = user,
            .accept =
                [self](const std::string& name) {
                    if (self) self->send({.word = "ACC_REQ", .argument = name, .key = "acceptTrade", .force = true});
                },
            .decline =
                [self](const std::string& name) {
                    if (self) self->send({.word = "DEC_REQ", .argument = name, .key = "declineTrade"});
                },
            .askBlock =
                [self, on](const std::string& question, std::function<void()> onOk, std::function<void()> onEnd) {
                    // When the question cannot be shown, its end is still reported; otherwise the
                    // request popup would stay open waiting for it.
                    if (!self || !on) return onEnd();
                    // Yes blocks first and then ends the question; No only ends it. Both ways
                    // `onEnd` closes the request popup.
                    on->add<AlertPopup>(self->parts_.frame, {.alertText = question,
                                                             .onButtonYes = [onOk, onEnd] { onOk(), onEnd(); },
                                                             .onButtonNO = onEnd})
                        .show();
                },
            .block =
                [self](const std::string& name) {
                    if (self) self->parts_.requests.blockedTraders.insert(name);
                }});
    // Drops the entries whose popup has gone before adding the new one, so the list does not grow
    // with every request.
    std::erase_if(requestPopups_, [](const Ref<TradeRequestPopup>& open) { return !open; });
    requestPopups_.emplace_back(popup);
    popup.show();
}

void TradeService::showWaitPopup(Group& view) {
    // Removes an earlier wait first, since `tradeWaitPopup_` can hold only one and a second would
    // leave the first out of reach.
    closeWaitPopup();
    const Ref<TradeService> self(*this);
    auto& popup =
        view.add<WaitPopup>(parts_.frame, WaitPopup::Params{
                                              .alertText = parts_.frame.translate("Waiting for response to trade ..."),
                                              .onButtonCancel =
                                                  [self] {
                                                      // The cancel button withdraws the request at the
                                                      // server, which `closeWaitPopup` does not do.
                                                      if (self) self->cancelTradeRequest();
                                                  },
                                          });
    tradeWaitPopup_ = popup;
    popup.show();
}

void TradeService::closeWaitPopup() {
    if (tradeWaitPopup_) tradeWaitPopup_->hide(true);
    tradeWaitPopup_ = nullptr;
}

void TradeService::openWindow(Group& view, const std::string& partner) {
    closeWaitPopup();
    // Closing the old window calls its `closed` callback, which sets the idle ping delay of 12000.
    // This has to happen before the trading delay is set below, or the new trade would run on the
    // slow ping.
    if (tradepopup_ && tradepopup_->isAlive()) tradepopup_->hideWindow();
    // The bag is closed only when it is the topmost popup; under another popup it stays.
    if (auto* bag = dynamic_cast<BagPopup*>(parts_.frame.popups.top())) bag->exitBagPopup();
    const Ref<TradeService> self(*this);
    auto& window = view.add<TradeWindow>(
        TradeWindowServices{
            .frame = parts_.frame,
            .items = parts_.items,
            .upload = parts_.upload,
            .accept =
                [self](const std::string& name, std::function<void()> onOk) {
                    // `onOk` travels with the command and runs when the reply to it is "OK", not
                    // when the command is sent.
                    if (self)
                        self->send({.word = "A_TRD", .argument = name, .key = "acceptTrade", .onOk = std::move(onOk)});
                },
            .cancel =
                [self](const std::string& name) {
                    if (self) self->send({.word = "X_TRD", .argument = name, .key = "cancelTrade"});
                },
            .closed =
                [self] {
                    // Called once for each closed window, whether it was hidden or removed with
                    // its scene, so the ping slows down either way.
                    if (self) self->parts_.requests.pingServerWithDelay(kIdlePingMs);
                }},
        partner);
    // Kept before the window is shown, so that events find it through `tradepopup_`.
    tradepopup_ = window;
    parts_.requests.pingServerWithDelay(kTradingPingMs);
    window.showWindow();
}

}  // namespace drunvald
