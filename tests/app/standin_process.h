#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <sys/types.h>

#include "app/settings_file.h"

namespace drunvald {

/// The stand-in server as the player's machine runs it: its own program, listening on 127.0.0.1 over HTTPS, with a
/// data folder that outlives it. It is stopped as `./play` stops it, by SIGTERM.
class StandinProcess {
public:
    /// Starts the program and waits until it has written where the game finds it. Throws when it does not listen. With
    /// a wave seed every level start rolls the same waves.
    StandinProcess(const std::string& program, const std::string& dataFolder,
                   std::optional<std::uint64_t> waveSeed = std::nullopt);
    ~StandinProcess();
    StandinProcess(const StandinProcess&) = delete;
    StandinProcess& operator=(const StandinProcess&) = delete;

    /// The server address and the certificate to trust, as the game reads them.
    const GameSettings& settings() const { return settings_; }

private:
    void stop();

    pid_t pid_ = -1;
    GameSettings settings_;
};

}  // namespace drunvald
