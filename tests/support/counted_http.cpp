/*
 * Passes requests on to a real client and decides, as each reply comes back, whether the game gets
 * it whole, spoilt, late or not at all. Polling the real client runs the reply callbacks, which
 * fill a list of finished exchanges that takeFinished hands over. Late replies and unsent requests
 * wait in a second list until the game's clock reaches their time.
 */
#include "tests/support/counted_http.h"

#include <algorithm>

namespace drunvald {

// Reseeding makes a run repeatable as long as requests and replies come in the same order. The
// clock must be callable, since every delay is measured on it.
void CountedHttp::spoilReplies(const ReplyFaults& faults, std::function<double()> now) {
    faults_ = faults;
    now_ = std::move(now);
    random_.seed(faults.seed);
}

CountedHttp::Fate CountedHttp::drawFate() {
    if (!faults_) return Fate::Kept;
    const double roll = std::uniform_real_distribution<double>(0, 1)(random_);
    if (roll < faults_->lost) return Fate::Lost;
    if (roll < faults_->lost + faults_->delayed) return Fate::Delayed;
    if (roll < faults_->lost + faults_->delayed + faults_->cut) return Fate::Cut;
    return Fate::Kept;
}

void CountedHttp::holdBack(Finished finished) {
    const double delay = std::uniform_real_distribution<double>(0, faults_->longestDelay)(random_);
    held_.push_back({.until = now_() + delay, .finished = std::move(finished)});
}

void CountedHttp::start(HttpHandle handle, const HttpRequest& request) {
    if (onRequest) onRequest(request);
    // Such a request never enters open_, so isWaiting does not count it and the game's clock may
    // run on to its failure.
    if (faults_ && std::uniform_real_distribution<double>(0, 1)(random_) < faults_->unsent) {
        ++spoilt_.unsent;
        holdBack({handle, HttpReply{.isError = true}});
        return;
    }
    const bool lose = !lostReplyTo_.empty() && request.body.find(lostReplyTo_) != std::string::npos;
    // Cleared at once, so that only one request loses its reply.
    if (lose) lostReplyTo_.clear();
    const bool counted = uncounted_.empty() || request.url.find(uncounted_) == std::string::npos;
    open_[handle] = real_->post(owner_, request, [this, handle, lose, counted](const HttpReply& reply) {
        open_.erase(handle);
        arrive(handle, reply, lose, counted);
    });
}

void CountedHttp::arrive(HttpHandle handle, HttpReply reply, bool lose, bool counted) {
    // A negative count means no limit, and zero is final. After stopHearingAfter(2) the first
    // reply passes and the second brings the count to zero and is dropped, as is everything after
    // it.
    if (repliesBeforeKill_ == 0) return;
    if (counted && repliesBeforeKill_ > 0 && --repliesBeforeKill_ == 0) return;  // the process dies with it unread
    if (lose) {
        ++lostReplies_;
        finished_.push_back({handle, HttpReply{.isError = true}});
        return;
    }
    switch (drawFate()) {
        case Fate::Kept: break;
        case Fate::Lost:
            ++spoilt_.lost;
            reply = HttpReply{.isError = true};
            break;
        case Fate::Cut:
            ++spoilt_.cut;
            // Both ends are included, so the text may become empty or stay whole.
            reply.text.resize(std::uniform_int_distribution<size_t>(0, reply.text.size())(random_));
            break;
        case Fate::Delayed:
            ++spoilt_.delayed;
            holdBack({handle, std::move(reply)});
            return;
    }
    finished_.push_back({handle, std::move(reply)});
}

void CountedHttp::abort(HttpHandle handle) {
    if (const auto open = open_.find(handle); open != open_.end()) {
        real_->cancel(open->second);
        open_.erase(open);
    }
    // A reply held back has already left open_, so it must be dropped here or it would still
    // arrive after the abort.
    std::erase_if(held_, [handle](const Held& held) { return held.finished.handle == handle; });
}

std::vector<HttpClient::Finished> CountedHttp::takeFinished() {
    collect();
    // Held replies stay put once the kill is due, and without a clock there are none to release.
    if (repliesBeforeKill_ != 0 && now_) {
        const double now = now_();
        for (auto held = held_.begin(); held != held_.end();) {
            if (held->until > now) {
                ++held;
                continue;
            }
            finished_.push_back(std::move(held->finished));
            held = held_.erase(held);
        }
    }
    return std::exchange(finished_, {});
}

}  // namespace drunvald
