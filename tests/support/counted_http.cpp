#include "tests/support/counted_http.h"

namespace drunvald {

void CountedHttp::start(HttpHandle handle, const HttpRequest& request) {
    open_[handle] = real_->post(owner_, request, [this, handle](const HttpReply& reply) {
        open_.erase(handle);
        finished_.push_back({handle, reply});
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
