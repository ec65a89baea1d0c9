// The campaign against the stand-in over HTTPS: a new account of each path plays from its first level on, in the order
// the world map opens the levels, with nothing but what it wins. The first region is played by every run of the tests;
// the whole campaign when DRUNVALD_CAMPAIGN_TABLE names a file, into which each level's outcome is written as one line
// (scripts/play_campaign prints them as a table).

#include <fstream>
#include <iostream>
#include <limits>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "campaign/campaign_progress.h"
#include "tests/app/campaign_player.h"
#include "tests/app/journey_support.h"
#include "tests/app/standin_process.h"

namespace drunvald {
namespace {

/// The first region's checkpoints that open one after the other from the first; its last needs another region.
const std::set<int> kFirstRegion = {1, 2, 3, 4};
/// Under the sanitizers a battle runs several times slower: that build plays the tutorial's first two levels and leaves
/// the rest of the region to the build as shipped.
#ifdef __SANITIZE_ADDRESS__
constexpr std::size_t kLevelsOfThisBuild = 2;
#else
constexpr std::size_t kLevelsOfThisBuild = std::numeric_limits<std::size_t>::max();
#endif
/// The Maelstrom's arena keeps scores, not wins, and opens nothing.
constexpr int kArena = 13;

std::set<int> wholeCampaign() {
    std::set<int> checkpoints;
    for (int checkpoint = 1; checkpoint <= kLastMapCheckpoint; ++checkpoint) {
        if (checkpoint != kArena) checkpoints.insert(checkpoint);
    }
    return checkpoints;
}

/// A name for the account and its guardian, which the forms take.
std::string accountName(GuardianPath path) {
    switch (path) {
        case GuardianPath::Fighter: return "Hjalmar";
        case GuardianPath::Builder: return "Sigrun";
        case GuardianPath::Magician: return "Ormhild";
    }
    return "Journey";
}

std::string outcomeLine(const LevelOutcome& outcome, std::string_view path) {
    return fmt::format("{}\t{}\t{}\t{}\t{}\t{:.0f}\t{:.1f}\t{}", outcome.checkpoint, outcome.level, path,
                       outcome.won ? "won" : "lost", outcome.tries, outcome.gameSeconds, outcome.wallSeconds,
                       outcome.guardianLevel);
}

class CampaignJourney : public testing::TestWithParam<GuardianPath> {
protected:
    /// Plays the checkpoints with a new account of the test's path, and prints each level's outcome as a line of the
    /// table. A screen that does not lead where it should fails the test.
    std::vector<LevelOutcome> playThrough(const std::set<int>& checkpoints,
                                          std::size_t mostLevels = std::numeric_limits<std::size_t>::max()) {
        OnlineGame game(machine, server.settings());
        CampaignPlayer player(game, {.accountName = accountName(GetParam()),
                                     .path = GetParam(),
                                     .checkpoints = checkpoints,
                                     .mostLevels = mostLevels,
                                     .log = &std::cout});
        std::vector<LevelOutcome> outcomes;
        try {
            player.startNewAccount();
            player.playThrough(outcomes);
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
        }
        for (const LevelOutcome& outcome : outcomes) {
            std::cout << outcomeLine(outcome, guardianPathName(GetParam())) << "\n"
                      << "  " << outcome.lastTry << "\n";
        }
        return outcomes;
    }

    FreshFolder root{testing::TempDir() + "drunvald_campaign_" + std::to_string(getpid())};
    PlayersMachine machine{.home = root.path + "/home"};
    StandinProcess server{DRUNVALD_STANDIN, root.path + "/standin"};
};

// A new account of each path plays the first region (its first two levels under the sanitizers) from its tutorial on,
// as far as it wins: it wins the first two levels, every level it plays but the one where it stopped is won, and every
// screen between them leads where it should (the map, the popups, the battle, its end, the equipment screen and the
// talents).
TEST_P(CampaignJourney, PlaysTheFirstRegionAsFarAsItWins) {
    const std::vector<LevelOutcome> outcomes = playThrough(kFirstRegion, kLevelsOfThisBuild);
    ASSERT_GE(outcomes.size(), 2U);
    EXPECT_EQ(outcomes[0].level, "spidercaves1");
    EXPECT_EQ(outcomes[1].level, "spidercaves2");
    EXPECT_TRUE(outcomes[0].won && outcomes[1].won);
    for (std::size_t index = 0; index + 1 < outcomes.size(); ++index) {
        EXPECT_TRUE(outcomes[index].won) << outcomes[index].level << " was lost and yet the next level was played";
    }
}

// The same over every checkpoint of the map, for scripts/play_campaign: every level of it must be won.
TEST_P(CampaignJourney, WinsTheWholeCampaign) {
    const char* table = std::getenv("DRUNVALD_CAMPAIGN_TABLE");
    if (!table) GTEST_SKIP() << "DRUNVALD_CAMPAIGN_TABLE names no file for the table";
    const std::vector<LevelOutcome> outcomes = playThrough(wholeCampaign());
    std::ofstream out(table, std::ios::app);
    for (const LevelOutcome& outcome : outcomes) out << outcomeLine(outcome, guardianPathName(GetParam())) << "\n";
    ASSERT_FALSE(outcomes.empty());
    for (const LevelOutcome& outcome : outcomes) {
        EXPECT_TRUE(outcome.won) << outcome.level << " after " << outcome.tries << " tries: " << outcome.lastTry;
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, CampaignJourney,
                         testing::Values(GuardianPath::Fighter, GuardianPath::Builder, GuardianPath::Magician),
                         [](const testing::TestParamInfo<GuardianPath>& info) {
                             return std::string(guardianPathName(info.param));
                         });

}  // namespace
}  // namespace drunvald
