#pragma once

#include <functional>
#include <string>

#include "engine/system/http_client.h"

namespace drunvald {

/// A call to the game server as the frame's screens make it.
struct SentRequest {
    /// Under this key the request is booked on the current scene, which has at most one unanswered.
    std::string key;
    std::string path;
    std::string body;
    /// Called with every answer that came, whatever its status.
    HttpClient::Listener onReply = {};
    /// Called once when no answer came in time, after the player has been told so.
    std::function<void()> onGiveUp = {};
};

/// What the screens of the frame need of the request layer, which lies above them.
class RequestSender {
public:
    virtual ~RequestSender() = default;

    /// False when the request was not sent, for example because another is still open; the player has been told why.
    virtual bool send(SentRequest request) = 0;
};

}  // namespace drunvald
