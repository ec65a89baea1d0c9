#include "engine/system/http_client.h"

namespace drunvald {

HttpHandle HttpClient::post(const Mortal& owner, const HttpRequest& request, Listener listener) {
    const HttpHandle handle{++requestCount_};
    waiting_.emplace(handle, Waiting{owner, std::move(listener)});
    start(handle, request);
    return handle;
}

void HttpClient::cancel(HttpHandle handle) {
    if (waiting_.erase(handle) > 0) abort(handle);
}

void HttpClient::poll() {
    for (const Finished& finished : takeFinished()) {
        // Looked up one at a time, because a listener may cancel a request whose reply is in this same batch.
        const auto entry = waiting_.extract(finished.handle);
        if (entry && entry.mapped().owner && entry.mapped().listener) entry.mapped().listener(finished.reply);
    }
}

}  // namespace drunvald
