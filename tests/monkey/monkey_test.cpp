// Random play of the whole game against the stand-in server. The ordinary run is short and always the same; the monkey
// script runs it for as long as asked, with any seed, under the sanitizers.

#include "tests/monkey/monkey.h"

#include <chrono>
#include <cstdlib>
#include <iostream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/app/journey_support.h"
#include "tests/app/standin_process.h"

namespace drunvald {
namespace {

/// Four minutes of game time: enough to log in, reach the map and walk to a few places.
constexpr double kShortRunSeconds = 240;
constexpr std::uint64_t kShortRunSeed = 12;
constexpr std::uint64_t kWaveSeed = 7;

double numberFromEnvironment(const char* name, double otherwise) {
    const char* value = std::getenv(name);
    return value && *value ? std::strtod(value, nullptr) : otherwise;
}

class MonkeyRun : public testing::Test {
protected:
    /// Plays this long with this seed and fails with every fault it finds.
    Monkey& run(double seconds, std::uint64_t seed) {
        // A walk to a chosen place about a dozen times a run, and at least every two minutes.
        const double steerInterval = std::clamp(seconds * 1000 / 12, 15'000.0, 120'000.0);
        monkey = std::make_unique<Monkey>(Monkey::Params{
            .server = server.settings(), .home = root + "/home", .seed = seed, .steerInterval = steerInterval});
        const auto began = std::chrono::steady_clock::now();
        monkey->play(seconds * 1000);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - began;
        std::cout << "Played " << monkey->playedTime() / 1000 << " s of game time with seed " << seed << " in "
                  << took.count() << " s (" << monkey->frames() << " frames), over " << monkey->starts()
                  << " start(s). Reached:\n";
        for (const std::string& place : monkey->reached()) {
            const auto time = monkey->timeIn().find(place);
            std::cout << "  " << place;
            if (time != monkey->timeIn().end()) std::cout << ", " << time->second / 1000 << " s";
            std::cout << "\n";
        }
        for (const std::string& fault : monkey->faults()) ADD_FAILURE() << fault;
        if (std::getenv("DRUNVALD_MONKEY_TRACE")) std::cout << "The last inputs:\n" << monkey->trace();
        return *monkey;
    }

    FreshFolder folder{testing::TempDir() + "drunvald_monkey_" + std::to_string(getpid())};
    const std::string& root = folder.path;
    StandinProcess server{DRUNVALD_STANDIN, root + "/standin", kWaveSeed};
    std::unique_ptr<Monkey> monkey;
};

TEST_F(MonkeyRun, PlaysAtRandomWithoutAFault) {
    const double seconds = numberFromEnvironment("DRUNVALD_MONKEY_SECONDS", kShortRunSeconds);
    const auto seed = static_cast<std::uint64_t>(numberFromEnvironment("DRUNVALD_MONKEY_SEED", kShortRunSeed));
    const Monkey& played = run(seconds, seed);
    EXPECT_GE(played.playedTime(), seconds * 1000);
    EXPECT_TRUE(played.reached().contains("scene level_select"))
        << "the monkey never reached the world map. The last inputs:\n"
        << played.trace();
}

TEST_F(MonkeyRun, StopsAtAnErrorOfTheGameAndTellsTheSeedAndTheInputs) {
    Monkey played({.server = server.settings(), .home = root + "/home", .seed = 3});
    played.play(10'000);
    ASSERT_TRUE(played.faults().empty()) << played.faults().front();
    played.game().engine.system.log.error("A picture is missing");
    played.play(10'000);
    ASSERT_EQ(played.faults().size(), 1u);
    EXPECT_THAT(played.faults().front(), testing::HasSubstr("seed 3"));
    EXPECT_THAT(played.faults().front(), testing::HasSubstr("A picture is missing"));
    EXPECT_THAT(played.faults().front(), testing::HasSubstr("register"));
    EXPECT_LT(played.playedTime(), 20'000) << "the monkey went on after the fault";
}

}  // namespace
}  // namespace drunvald
