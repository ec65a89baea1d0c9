#include "tests/support/counted_http.h"

namespace drunvald {

void CountedHttp::start(HttpHandle handle, const HttpRequest& request) {
    const bool lose = !lostReplyTo_.empty() && request.body.find(lostReplyTo_) != std::string::npos;
    if (lose) lostReplyTo_.clear();
    open_[handle] = real_->post(owner_, request, [this, handle, lose](const HttpReply& reply) {
        open_.erase(handle);
        if (lose) ++lostReplies_;
        finished_.push_back({handle, lose ? HttpReply{.isError = true} : reply});
    });
}

void CountedHttp::abort(HttpHandle handle) {
    if (const auto open = open_.find(handle); open != open_.end()) {
        real_->cancel(open->second);
        open_.erase(open);
    }
}

std::vector<HttpClient::Finished> CountedHttp::takeFinished() {
    collect();
    return std::exchange(finished_, {});
}

}  // namespace drunvald
