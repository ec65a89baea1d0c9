#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/system/http_client.h"

namespace drunvald {

/// The game's own HTTPS client, with its open exchanges counted. A test against a real server lets the game's clock
/// stand while one is under way, so that the request layer's give-up measures the server and not the pace of the test.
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

private:
    void start(HttpHandle handle, const HttpRequest& request) override;
    void abort(HttpHandle handle) override;
    std::vector<Finished> takeFinished() override;

    std::unique_ptr<HttpClient> real_;
    Lifetime owner_;
    std::map<HttpHandle, HttpHandle> open_;
    std::vector<Finished> finished_;
    std::string lostReplyTo_;
    int lostReplies_ = 0;
};

}  // namespace drunvald
