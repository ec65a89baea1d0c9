#pragma once

#include <list>
#include <set>

#include "engine/time/timers.h"
#include "frame/state/game_state.h"
#include "frame/state/request_sender.h"
#include "online/request_screen.h"

namespace drunvald {

class Group;

struct ServerRequest {
    std::string key;
    std::string path;
    std::string body;
    /// May run after its scene is gone, since a confirmation must be booked all the same: it holds screens by `Ref`.
    HttpClient::Listener listener = {};
    /// Runs after the listener, or when the request is given up; never after its scene is gone.
    std::function<void()> update = {};
    /// A quiet request: no wait popup and no time-out alert.
    bool noWaitPopup = false;
    bool noTimeOut = false;
    /// Waits for its turn instead of being refused.
    bool force = false;
    /// The key of a request that goes first while it is under way, even one that only waits for its turn.
    std::string waitsFor = {};
    /// Where in the body the digits of the lookup table's `updateID` start, if it carries them. They are brought up
    /// to date when the request that this one waits for raises the version.
    std::optional<size_t> versionAt = {};
    /// Told the body once its version was brought up to date, so that a journal of it can say the same.
    std::function<void(const std::string& body)> onVersionRefreshed = {};
};

/// Carries every call to the game server. A scene has at most one unanswered request; the layer shows the wait popup,
/// gives up after ten seconds, tells a failed exchange from one that got no answer, and deals with "RELOG" and pushed
/// events before or after the sender's listener.
class Requests : public Mortal, public RequestSender {
public:
    /// `currentScreen` gives null while no scene is current.
    Requests(GameState& state, Timers& timers, std::function<RequestScreen*()> currentScreen)
        : state_(state), timers_(timers), currentScreen_(std::move(currentScreen)) {}

    /// Players whose trade requests are declined at once.
    std::set<std::string> blockedTraders;
    /// Where a scene hands the trade's pushed news, with its view; without it the scene only logs them.
    std::function<void(Group& view, const PushedEvent& event)> tradeEvents;

    /// Puts the credential and the frame around a command.
    std::string envelope(std::string_view command) const;
    RequestScreen* currentScreen() const { return currentScreen_(); }
    /// Tells the player something, on whichever scene is current.
    void alert(const std::string& text) const;

    /// True when the request went out now.
    bool createRequest(ServerRequest request);
    /// For the frame's screens: true also when the request waits for its turn.
    bool send(SentRequest request) override;
    /// One POST with no booking, no popup and no give-up.
    HttpHandle sendRaw(const Mortal& owner, std::string_view path, std::string body, HttpClient::Listener listener);

    /// The key of the screen's unanswered request.
    std::optional<std::string> getNotReturnedRequest(const RequestScreen& screen) const;
    /// Whether anything is booked on the screen; if so, the player is told.
    bool isRequestOpen(RequestScreen& screen, std::function<void()> onOk = {});
    /// Whether a request with this key is unanswered on any scene or waits for its turn.
    bool isUnderWay(const std::string& key) const;

    /// Starts the ping, which fetches pushed events while nothing else is sent, or changes its period.
    void pingServerWithDelay(double ms);
    void stopPing() { pingTimer_.cancel(); }

private:
    struct Record {
        ServerRequest request;
        Ref<RequestScreen> screen;
        double hideDelay = 0;
        HttpHandle handle = HttpHandle::None;
        Timer giveUpTimer = {};
        bool returned = false;
        std::optional<ServerRequest> followUp = {};
    };
    using Booking = std::list<Record>::iterator;

    /// Waits for the request's turn, trying again shortly.
    void queue(ServerRequest request);
    void defer(ServerRequest request, Record& open);
    void send(ServerRequest request, RequestScreen& screen);
    void refreshVersion(ServerRequest& request) const;
    void onReply(Booking booking, const HttpReply& reply);
    void deliver(const Record& record, HttpReply reply);
    void onPushedEvent(const PushedEvent& event, RequestScreen* screen);
    /// A request that got no answer, or whose exchange failed: the listener hears nothing of it, the player does.
    void reportFailure(const Record& record, const std::string& why);
    void hideWaitPopup(RequestScreen& screen, double delay);
    RequestScreen* screenFor(const Record& record) const;
    void ping(double period);

    GameState& state_;
    Timers& timers_;
    std::function<RequestScreen*()> currentScreen_;
    std::list<Record> records_;
    struct Queued {
        Timer retry;
        bool noWaitPopup = false;
    };
    std::map<std::string, Queued> queuedRequests_;
    Timer pingTimer_;
    double lastPing_ = 0;
};

}  // namespace drunvald
