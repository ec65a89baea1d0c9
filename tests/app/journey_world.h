#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/app/journey_support.h"
#include "tests/app/online_game.h"
#include "tests/app/standin_process.h"

namespace drunvald {

/// A journey's own world: a fresh folder that holds the player's home and the stand-in's data, with the stand-in's
/// program running over it. The folder is named after the journey and the process, so that journeys run side by side.
struct JourneyWorld {
    explicit JourneyWorld(std::string_view name, std::optional<std::uint64_t> waveSeed = std::nullopt)
        : root(testing::TempDir() + "drunvald_" + std::string(name) + "_" + std::to_string(getpid())),
          server(DRUNVALD_STANDIN, root.path + "/standin", waveSeed) {}

    FreshFolder root;
    PlayersMachine machine{.home = root.path + "/home"};
    StandinProcess server;
};

}  // namespace drunvald
