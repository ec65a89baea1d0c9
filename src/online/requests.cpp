/*
 * Sends the game's requests to the server and keeps a record of each until its reply has been
 * handled or it is given up. createRequest sends at once, queues, attaches the request to an open
 * one, or refuses it, depending on what the current screen still waits for. Replies pass through
 * onReply and deliver to the listener, then to `update` or the trade event. The wait popup follows
 * the records and the queue, so a record's state must change before callbacks run or the popup is
 * judged.
 */
#include "online/requests.h"

#include <algorithm>
#include <memory>

#include "engine/core/numbers.h"
#include "frame/state/string_operations.h"

namespace drunvald {
namespace {

// Queued requests try again at this interval until nothing is in their way.
constexpr double kRetryMs = 100;
constexpr double kGiveUpMs = 10'000;
constexpr const char* kTimeOut = "Connection timeout!";

/// A scene sends several requests in its first seconds, so the popup then stays for longer.
double hideDelayFor(const RequestScreen& screen, double now) {
    constexpr double kYoungSeconds = 8;
    constexpr double kYoungDelayMs = 1500;
    constexpr double kDelayMs = 100;
    // A screen without a creation time loses its popup at once.
    if (!screen.creationTime) return 0;
    return now - *screen.creationTime < kYoungSeconds ? kYoungDelayMs : kDelayMs;
}

/// Cuts "$$WORD$$argument$$reply" down to the reply proper.
std::optional<PushedEvent> takePushedEvent(HttpReply& reply) {
    // "$$INC$$Bob$$OK" gives the word "INC" and leaves "OK" as the reply that the listener sees.
    if (reply.status != HttpReply::kOk || !reply.text.starts_with("$$")) return std::nullopt;
    const auto pieces = splitString(reply.text, "$$");
    if (pieces.empty()) return std::nullopt;
    reply.text = pieces.back();
    return PushedEvent{pieces[1], {pieces.begin() + 2, pieces.end()}};
}

}  // namespace

std::string Requests::envelope(std::string_view command) const {
    return fmt::format("B {} {} E", state_.globalData.sconString, command);
}

void Requests::alert(const std::string& text) const {
    if (RequestScreen* screen = currentScreen()) screen->alert(text, {});
}

// Posts without a record: no popup, no time limit and no waiting for other requests, unless the
// caller adds them as `send` does.
HttpHandle Requests::sendRaw(const Mortal& owner, std::string_view path, std::string body,
                             HttpClient::Listener listener) {
    const HttpRequest request{
        .url = state_.globalData.httpAddress + std::string(path),
        .headers = {{"Content-Type", "application/x-www-form-urlencoded"}, {"Accept-Language", "en-US"}},
        .body = std::move(body),
    };
    return state_.system.http.post(owner, request, std::move(listener));
}

// Returns true only if the request went out at once; false covers a queued or attached request as
// well as a refused one.
bool Requests::createRequest(ServerRequest request) {
    RequestScreen* screen = currentScreen();
    if (!screen) return false;
    // The newest request with a key replaces one still waiting in the queue, whose retry must not
    // fire any more.
    if (auto replaced = queuedRequests_.extract(request.key)) replaced.mapped().retry.cancel();
    for (Record& record : records_) {
        // Only unanswered requests of the same screen block. A listener may therefore send the
        // next request while its own record is still in the list.
        if (record.returned || record.screen.get() != screen) continue;
        defer(std::move(request), record);
        return false;
    }
    if (!request.waitsFor.empty() && isUnderWay(request.waitsFor)) {
        queue(std::move(request));
        return false;
    }
    send(std::move(request), *screen);
    return true;
}

bool Requests::send(SentRequest request) {
    // The layer calls `update` after an answer and when it gives up; only the latter is news to the sender.
    auto isAnswered = std::make_shared<bool>(false);
    // The key is copied and its state read before the call, which moves the key away and may
    // change that state.
    const std::string key = request.key;
    const bool wasUnderWay = isUnderWay(key);
    const bool isSent = createRequest({.key = std::move(request.key),
                                       .path = std::move(request.path),
                                       .body = std::move(request.body),
                                       .listener =
                                           [isAnswered, onReply = std::move(request.onReply)](const HttpReply& reply) {
                                               *isAnswered = true;
                                               if (onReply) onReply(reply);
                                           },
                                       .update =
                                           [isAnswered, onGiveUp = std::move(request.onGiveUp)] {
                                               if (!*isAnswered && onGiveUp) onGiveUp();
                                           }});
    // A request attached to an open one counts as accepted: its key was not under way before and
    // is now. If the key was under way already, only an immediate send counts.
    return isSent || (!wasUnderWay && isUnderWay(key));
}

void Requests::queue(ServerRequest request) {
    const bool isQuiet = request.noWaitPopup;
    const std::string key = request.key;
    queuedRequests_[key] = {timers_.after(*this, kRetryMs,
                                          [this, request = std::move(request)]() mutable {
                                              // The entry goes before createRequest, which may
                                              // queue the request again under the same key;
                                              // erasing afterwards would drop that new entry.
                                              queuedRequests_.erase(request.key);
                                              refreshVersion(request);
                                              createRequest(std::move(request));
                                          }),
                            isQuiet};
}

void Requests::defer(ServerRequest request, Record& open) {
    // A forced request keeps trying, and one other request may ride on an open quiet one. Beyond
    // that a request with a popup is refused with an error, and a quiet one, such as a ping, is
    // dropped silently.
    if (request.force) {
        queue(std::move(request));
    } else if (open.request.noWaitPopup && !open.followUp) {
        open.followUp = std::move(request);
    } else if (!request.noWaitPopup) {
        open.screen->alert(fmt::format("ERROR: Server request open {}. wont perform additional server request: {}",
                                       open.request.key, request.key),
                           {});
    }
}

void Requests::refreshVersion(ServerRequest& request) const {
    const auto version = state_.lookupTable["updateID"].asNumber();
    if (!version || !request.versionAt || *request.versionAt >= request.body.size()) return;
    const size_t start = *request.versionAt;
    // If the number runs to the end of the body, this length is too large, and substr and replace
    // both stop at the end.
    const size_t length = request.body.find_first_not_of("-0123456789", start) - start;
    // Only a number exactly one behind is brought up to date: with the table at 8, a 7 becomes 8,
    // while a 5 stays as it is.
    if (request.body.substr(start, length) != numberText(*version - 1)) return;
    request.body.replace(start, length, numberText(*version));
    if (request.onVersionRefreshed) request.onVersionRefreshed(request.body);
}

void Requests::send(ServerRequest request, RequestScreen& screen) {
    if (!request.noWaitPopup) {
        // A hide still pending from an earlier reply would otherwise take the popup away from this
        // request.
        screen.waitPopupHiding_.cancelAll();
        screen.showWaitPopup();
    }
    const double hideDelay = hideDelayFor(screen, state_.system.wallClock.seconds());
    // Both callbacks below hold this booking, so it must stay valid while other records come and
    // go.
    const Booking booking = records_.insert(records_.end(), {std::move(request), screen, hideDelay});
    booking->handle = sendRaw(*this, booking->request.path, booking->request.body,
                              [this, booking](const HttpReply& reply) { onReply(booking, reply); });
    if (booking->request.noTimeOut) return;
    booking->giveUpTimer = timers_.after(*this, kGiveUpMs, [this, booking] {
        // The record leaves the list first, so that it no longer blocks requests made while the
        // failure is reported. The post is cancelled because its listener still holds the erased
        // booking.
        const Record record = std::move(*booking);
        records_.erase(booking);
        state_.system.http.cancel(record.handle);
        reportFailure(record, state_.texts.translate(kTimeOut));
    });
}

void Requests::onReply(Booking booking, const HttpReply& reply) {
    // Marked before delivery, so that callbacks can send new requests from this screen.
    booking->returned = true;
    booking->giveUpTimer.cancel();
    deliver(*booking, reply);
    Record record = std::move(*booking);
    records_.erase(booking);
    // The follow-up goes out before the popup is judged, so that hideWaitPopup sees it and keeps
    // the popup up.
    if (record.followUp) createRequest(std::move(*record.followUp));
    if (record.screen) hideWaitPopup(*record.screen, record.hideDelay);
}

void Requests::deliver(const Record& record, HttpReply reply) {
    if (reply.isError) return reportFailure(record, "Network error! Please try again." + reply.text);
    if (reply.status == HttpReply::kNoAnswer) return reportFailure(record, state_.texts.translate(kTimeOut));
    // The session is over: neither the listener nor `update` runs, and OK on the alert leads to
    // the login.
    if (reply.status == HttpReply::kOk && reply.text == "RELOG") {
        state_.globalData.loggedIn = false;
        if (const Ref<RequestScreen> screen = screenFor(record)) {
            screen->alert("ERROR: IP Mismatch - Relog!", [screen] {
                if (screen) screen->goToLogin();
            });
        }
        return;
    }
    const auto event = takePushedEvent(reply);
    // The listener runs even if the scene is gone, and also for other statuses than OK, so it has
    // to check both itself. `update` needs the scene, and a trade event takes its place.
    if (record.request.listener) record.request.listener(reply);
    if (event) {
        onPushedEvent(*event, screenFor(record));
    } else if (record.request.update && record.screen) {
        record.request.update();
    }
}

void Requests::onPushedEvent(const PushedEvent& event, RequestScreen* screen) {
    // An incoming trade from a blocked player is declined without the scene hearing of it.
    if (event.word == "INC" && !event.arguments.empty() && blockedTraders.contains(event.arguments.front())) {
        createRequest(
            {.key = "declineTrade", .path = "/game/trade/", .body = envelope("DEC_REQ " + event.arguments.front())});
    } else if (screen) {
        screen->onPushedEvent(event);
    }
}

void Requests::reportFailure(const Record& record, const std::string& why) {
    // Once the scene is gone the failure goes unreported, and `update` is not called either.
    if (!record.screen) return;
    record.screen->hideWaitPopup();
    if (!record.request.noWaitPopup) {
        // With a popup, `update` waits for the player's OK; a quiet request has no alert, so it
        // runs at once.
        record.screen->alert(why, record.request.update);
    } else if (record.request.update) {
        record.request.update();
    }
}

void Requests::hideWaitPopup(RequestScreen& screen, double delay) {
    const bool isStillWaiting = std::ranges::any_of(records_, [&](const Record& record) {
        return record.screen.get() == &screen && !record.returned && !record.request.noWaitPopup;
    });
    // A forced request waiting for its turn goes to the current scene, which keeps the popup until it is answered.
    const bool isNextInLine =
        &screen == currentScreen() &&
        std::ranges::any_of(queuedRequests_, [](const auto& queued) { return !queued.second.noWaitPopup; });
    if (isNextInLine) return;
    if (isStillWaiting) return;
    screen.waitPopupHiding_.cancelAll();
    if (delay <= 0) return screen.hideWaitPopup();
    // The timer hangs on the screen's own member, through which the next send can cancel it.
    timers_.after(screen.waitPopupHiding_, delay, [&screen] { screen.hideWaitPopup(); });
}

RequestScreen* Requests::screenFor(const Record& record) const {
    return record.screen ? record.screen.get() : currentScreen();
}

std::optional<std::string> Requests::getNotReturnedRequest(const RequestScreen& screen) const {
    for (const Record& record : records_) {
        if (record.screen.get() == &screen && !record.returned) return record.request.key;
    }
    return std::nullopt;
}

// Counts a record whose callbacks are still running too, unlike getNotReturnedRequest. `onOk` is
// used only when the alert is shown, that is, when the result is true.
bool Requests::isRequestOpen(RequestScreen& screen, std::function<void()> onOk) {
    if (std::ranges::none_of(records_, [&](const Record& record) { return record.screen.get() == &screen; }))
        return false;
    screen.alert(state_.texts.translate("Error - Pending server message!"), std::move(onOk));
    return true;
}

// A key is under way while queued, sent and unanswered, or attached to another request. The last
// holds even after that other one has returned, since the follow-up goes out only after delivery.
bool Requests::isUnderWay(const std::string& key) const {
    return queuedRequests_.contains(key) || std::ranges::any_of(records_, [&](const Record& record) {
               return (!record.returned && record.request.key == key) ||
                      (record.followUp && record.followUp->key == key);
           });
}

void Requests::pingServerWithDelay(double ms) {
    stopPing();
    pingTimer_ = timers_.every(*this, ms, [this, ms] { ping(ms); });
}

void Requests::ping(double period) {
    const double now = state_.system.wallClock.seconds();
    const GlobalData& global = state_.globalData;
    // One second of tolerance lets a slightly early timer through: with a period of 5000, a ping 4
    // seconds after the last is skipped and one after 4.5 seconds is sent.
    if (!global.loggedIn || global.sconString.empty() || (now - lastPing_ + 1) * 1000 <= period) return;
    // Set before the request is made, so a ping dropped because another request is open also
    // counts, and the next waits for its turn.
    lastPing_ = now;
    const auto onAnswer = [this](const HttpReply& reply) {
        constexpr std::string_view kWord = "NEW_DELAY";
        // At least three characters must follow the word, or the period stays as it is.
        if (reply.isError || !reply.text.starts_with(kWord) || reply.text.size() <= kWord.size() + 2) return;
        if (const double ms = parseNumber(reply.text.substr(kWord.size())).value_or(0); ms > 0) pingServerWithDelay(ms);
    };
    createRequest(
        {.key = "ping", .path = "/game/ping/", .body = envelope("none"), .listener = onAnswer, .noWaitPopup = true});
}

}  // namespace drunvald
