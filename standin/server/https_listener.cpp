/*
 * Every POST, whatever its path, goes to one handler that passes path and body to the game and
 * sends its reply back as plain text. The constructor sets the limits and the route, then `bind`
 * must succeed before `serve`, which listens on the socket that `bind` opened.
 */
#include "standin/server/https_listener.h"

#include <mutex>

#include <httplib.h>

namespace drunvald::standin {
namespace {

constexpr size_t kLargestBody = 4 << 20;
constexpr time_t kReadTimeoutSeconds = 30;
constexpr const char* kLoopback = "127.0.0.1";

}  // namespace

struct HttpsListener::Impl {
    Impl(GameServer& server, const DataFolder& folder, Log& log)
        : game(server), log(log), https(folder.certificate().c_str(), folder.key().c_str()) {}

    void onPost(const httplib::Request& request, httplib::Response& response) {
        ServerReply reply;
        {
            // httplib runs handlers on several threads, so the lock lets one request at a time
            // into the game. It is released before the logging.
            const std::lock_guard lock(mutex);
            reply = game.handle(request.path, request.body);
        }
        log.info("{} {}", request.path, reply.status);
        response.status = reply.status;
        response.set_content(reply.text, "text/plain; charset=utf-8");
    }

    GameServer& game;
    Log& log;
    httplib::SSLServer https;
    std::mutex mutex;
};

HttpsListener::HttpsListener(GameServer& server, const DataFolder& folder, Log& log)
    : impl_(std::make_unique<Impl>(server, folder, log)) {
    httplib::SSLServer& https = impl_->https;
    https.set_payload_max_length(kLargestBody);
    https.set_read_timeout(kReadTimeoutSeconds, 0);
    https.Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
        impl_->onPost(request, response);
    });
}

// Defined here because `unique_ptr` needs the complete `Impl` to delete it.
HttpsListener::~HttpsListener() = default;

std::optional<int> HttpsListener::bind(int port) {
    httplib::SSLServer& https = impl_->https;
    // A certificate or key that would not load does not throw in the constructor; it shows here.
    if (!https.is_valid()) return std::nullopt;
    if (port == 0) {
        const int chosen = https.bind_to_any_port(kLoopback);
        return chosen > 0 ? std::optional(chosen) : std::nullopt;
    }
    return https.bind_to_port(kLoopback, port) ? std::optional(port) : std::nullopt;
}

void HttpsListener::serve() {
    impl_->https.listen_after_bind();
}

void HttpsListener::stop() {
    impl_->https.stop();
}

}  // namespace drunvald::standin
