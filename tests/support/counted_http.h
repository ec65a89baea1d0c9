#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/system/http_client.h"

namespace drunvald {

/// How often exchanges go wrong: a share of the requests on their way out, and shares of the replies that come back.
struct ReplyFaults {
    std::uint64_t seed = 1;
    /// The request never reaches the server: the game hears of a failed exchange, at once or only long after its
    /// give-up, as from a connection that hangs. Of the requests that go out.
    double unsent = 0.1;
    /// The answer is lost: the game hears of a failed exchange.
    double lost = 0.1;
    /// The answer comes late, by up to `longestDelay` milliseconds of the game's time, long after a give-up.
    double delayed = 0.1;
    /// The answer arrives cut short at a random length, its status unchanged.
    double cut = 0.1;
    double longestDelay = 40'000;
};

/// The game's own HTTPS client, with its open exchanges counted. A test against a real server lets the game's clock
/// stand while one is under way, so that the request layer's give-up measures the server and not the pace of the test.
/// With faults set it loses requests on their way out and spoils replies on their way back, and it can stop the game's
/// hearing at a chosen reply, as a process killed while the reply was on the wire.
class CountedHttp final : public HttpClient {
public:
    explicit CountedHttp(std::unique_ptr<HttpClient> real) : real_(std::move(real)) {}

    bool isWaiting() const { return !open_.empty(); }
    /// The next request whose body holds this text reaches the server, but its answer is lost on the way back: the
    /// game hears of a failed exchange.
    void loseNextReplyTo(std::string bodyPart) { lostReplyTo_ = std::move(bodyPart); }
    /// How many answers were lost so far.
    int lostReplies() const { return lostReplies_; }
    /// Takes in what has arrived; the game hears of it at its next frame.
    void collect() { real_->poll(); }

    /// Hears of every request as it leaves.
    std::function<void(const HttpRequest&)> onRequest;
    /// Loses requests and spoils replies from now on; `now` is the game's clock, which delays are measured on.
    void spoilReplies(const ReplyFaults& faults, std::function<double()> now);
    /// After this many more replies have reached the client, none is handed to the game any more. Replies to a path
    /// that holds `uncounted` (the steady ping, say) are not counted, so that the kill falls among the game's own.
    void stopHearingAfter(int replies, std::string uncounted = {}) {
        repliesBeforeKill_ = replies;
        uncounted_ = std::move(uncounted);
    }
    /// True once the chosen reply has arrived: the game is to be killed.
    bool isKillDue() const { return repliesBeforeKill_ == 0; }
    /// What was spoiled so far, for the test's log.
    struct Spoilt {
        int unsent = 0, lost = 0, delayed = 0, cut = 0;
    };
    const Spoilt& spoilt() const { return spoilt_; }

private:
    enum class Fate { Kept, Lost, Delayed, Cut };
    struct Held {
        double until = 0;
        Finished finished;
    };

    void start(HttpHandle handle, const HttpRequest& request) override;
    void abort(HttpHandle handle) override;
    std::vector<Finished> takeFinished() override;
    Fate drawFate();
    /// Holds a failed exchange back until a moment up to the longest delay from now.
    void holdBack(Finished finished);
    void arrive(HttpHandle handle, HttpReply reply, bool lose, bool counted);

    std::unique_ptr<HttpClient> real_;
    Lifetime owner_;
    std::map<HttpHandle, HttpHandle> open_;
    std::vector<Finished> finished_;
    std::vector<Held> held_;
    std::string lostReplyTo_;
    int lostReplies_ = 0;
    std::optional<ReplyFaults> faults_;
    std::function<double()> now_;
    std::mt19937_64 random_;
    int repliesBeforeKill_ = -1;
    std::string uncounted_;
    Spoilt spoilt_;
};

}  // namespace drunvald
