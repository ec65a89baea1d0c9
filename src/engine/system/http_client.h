#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/ref.h"

namespace drunvald {

struct HttpRequest {
    std::string url = {};
    std::map<std::string, std::string> headers = {};
    std::string body = {};
    int timeoutSeconds = 300;
};

struct HttpReply {
    static constexpr int kNoAnswer = -1;
    static constexpr int kOk = 200;

    int status = kNoAnswer;
    std::string text = {};
    /// The exchange itself failed. A complete answer is no error, whatever its status, and neither is a request that
    /// ran out of time: that has no status and no error.
    bool isError = false;
};

enum class HttpHandle : std::uint64_t { None };

/// Sends POST requests without ever blocking a frame. A listener is called from `poll` and from nowhere else, at most
/// once, and not at all when its request was cancelled or its owner is gone.
class HttpClient {
public:
    using Listener = std::function<void(const HttpReply&)>;

    virtual ~HttpClient() = default;

    HttpHandle post(const Mortal& owner, const HttpRequest& request, Listener listener);
    void cancel(HttpHandle handle);
    void poll();

protected:
    struct Finished {
        HttpHandle handle;
        HttpReply reply;
    };

    virtual void start(HttpHandle handle, const HttpRequest& request) = 0;
    /// May be given an exchange that has finished already.
    virtual void abort(HttpHandle handle) = 0;
    virtual std::vector<Finished> takeFinished() = 0;

private:
    struct Waiting {
        Ref<const Mortal> owner;
        Listener listener;
    };

    std::map<HttpHandle, Waiting> waiting_;
    std::uint64_t requestCount_ = 0;
};

}  // namespace drunvald
