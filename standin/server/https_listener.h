#pragma once

#include <memory>

#include "engine/core/log.h"
#include "standin/server/data_folder.h"
#include "standin/server/game_server.h"

namespace drunvald::standin {

/// Serves the game server's paths over HTTPS on 127.0.0.1 alone, one request at a time. It logs paths and statuses,
/// never a body, since bodies carry passwords and session ids.
class HttpsListener {
public:
    /// The folder's key and certificate must exist.
    HttpsListener(GameServer& server, const DataFolder& folder, Log& log);
    ~HttpsListener();

    /// Port 0 takes any free one. Gives the port, or nothing when it cannot listen.
    std::optional<int> bind(int port);
    /// Blocks until `stop`, which any thread may call.
    void serve();
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace drunvald::standin
