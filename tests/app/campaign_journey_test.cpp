// The campaign against the stand-in over HTTPS: a new account of each path plays from its first level on, in the order
// the world map opens the levels, with nothing but what it wins. The first region is played by every run of the tests;
// the whole campaign when DRUNVALD_CAMPAIGN_TABLE names a file, into which each level's outcome is written as one line
// (scripts/play_campaign prints them as a table).

#include <fstream>
#include <iostream>
#include <limits>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "campaign/campaign_progress.h"
#include "content/content_library.h"
#include "engine/system/folder.h"
#include "tests/app/campaign_player.h"
#include "tests/app/journey_world.h"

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
/// Every checkpoint of the map but the arenas (the Maelstrom's two), which keep scores, not wins, and open nothing.
std::set<int> wholeCampaign() {
    const DiskFolder folder(DRUNVALD_ASSETS);
    ContentLibrary library(folder);
    std::set<int> checkpoints;
    for (int checkpoint = 1; checkpoint <= kLastMapCheckpoint; ++checkpoint) {
        if (!library.checkpoint(checkpoint).scoreboard) checkpoints.insert(checkpoint);
    }
    return checkpoints;
}

/// The levels of the checkpoints in the order of the map: checkpoint by checkpoint, each one's levels as its popup
/// lists them and its guardian's level last.
std::vector<std::string> levelsInMapOrder(const std::set<int>& checkpoints) {
    const DiskFolder folder(DRUNVALD_ASSETS);
    ContentLibrary library(folder);
    std::vector<std::string> levels;
    for (const int checkpoint : checkpoints) {
        const CheckpointTable& table = library.checkpoint(checkpoint);
        for (const CheckpointLevel& level : table.levels) levels.push_back(level.id);
        if (table.bossrun) levels.push_back(*table.bossrun);
    }
    return levels;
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

/// The endless arena that the whole campaign ends with, for its score.
constexpr int kMaelstrom = 13;

std::string outcomeLine(const LevelOutcome& outcome, std::string_view path) {
    return fmt::format("{}\t{}\t{}\t{}\t{}\t{:.0f}\t{:.1f}\t{}\t{}\t{}\t{}", outcome.checkpoint, outcome.level, path,
                       outcome.won ? "won" : "lost", outcome.tries, outcome.gameSeconds, outcome.wallSeconds,
                       outcome.guardianLevel, outcome.triesLeft, outcome.treasureDemons,
                       outcome.score ? fmt::format("{:.0f}", *outcome.score) : "-");
}

class CampaignJourney : public testing::TestWithParam<GuardianPath>, protected JourneyWorld {
protected:
    CampaignJourney() : JourneyWorld("campaign") {}
    /// Plays the checkpoints with a new account of the test's path, and prints each level's outcome as a line of the
    /// table. A screen that does not lead where it should fails the test.
    /// With `endlessRun`, a run in the Maelstrom follows the last level, and its score is the last line.
    std::vector<LevelOutcome> playThrough(const std::set<int>& checkpoints,
                                          std::size_t mostLevels = std::numeric_limits<std::size_t>::max(),
                                          bool endlessRun = false) {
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
            if (endlessRun) outcomes.push_back(player.playEndlessRun(kMaelstrom));
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
        }
        for (const LevelOutcome& outcome : outcomes) {
            std::cout << outcomeLine(outcome, guardianPathName(GetParam())) << "\n"
                      << "  " << outcome.lastTry << "\n";
        }
        return outcomes;
    }
};

// A new account of each path plays the first region (its first two levels under the sanitizers) from its tutorial on,
// as far as it wins: it wins the first two levels, plays the region's levels one after the other in the map's order,
// each once, and stops at the first that it loses, since no other level of the region is open then; and every screen
// between them leads where it should (the map, the popups, the battle, its end, the equipment screen and the talents).
TEST_P(CampaignJourney, PlaysTheFirstRegionAsFarAsItWins) {
    const std::vector<LevelOutcome> outcomes = playThrough(kFirstRegion, kLevelsOfThisBuild);
    ASSERT_GE(outcomes.size(), 2U);
    EXPECT_TRUE(outcomes[0].won && outcomes[1].won);
    const std::vector<std::string> order = levelsInMapOrder(kFirstRegion);
    ASSERT_LE(outcomes.size(), order.size());
    for (std::size_t index = 0; index < outcomes.size(); ++index) {
        EXPECT_EQ(outcomes[index].level, order[index]);
        if (index + 1 < outcomes.size()) {
            EXPECT_TRUE(outcomes[index].won) << outcomes[index].level << " was lost and yet the next level was played";
        }
    }
}

// The same over every checkpoint of the map, for scripts/play_campaign: every level of it must be won, and a run in the
// Maelstrom at the end must be scored.
TEST_P(CampaignJourney, WinsTheWholeCampaign) {
    const char* table = std::getenv("DRUNVALD_CAMPAIGN_TABLE");
    if (!table) GTEST_SKIP() << "DRUNVALD_CAMPAIGN_TABLE names no file for the table";
    const std::vector<LevelOutcome> outcomes =
        playThrough(wholeCampaign(), std::numeric_limits<std::size_t>::max(), true);
    std::ofstream out(table, std::ios::app);
    for (const LevelOutcome& outcome : outcomes) out << outcomeLine(outcome, guardianPathName(GetParam())) << "\n";
    ASSERT_FALSE(outcomes.empty());
    for (const LevelOutcome& outcome : outcomes) {
        EXPECT_TRUE(outcome.won) << outcome.level << " after " << outcome.tries << " tries: " << outcome.lastTry;
    }
}

// The order of a player who does not give up, over a few visits: a lost level waits for a win elsewhere, a win lets
// every lost level be tried again, a round of losses leaves nothing to play, and the table keeps one line for each
// level with the tries of all its visits, lost only if no visit won it.
TEST(CampaignOrder, LeavesALostLevelUntilAWinElsewhereAndKeepsOneLineForEach) {
    struct Visit {
        std::string level;
        bool won;
        int tries;
        /// Which of the levels may be played after the visit.
        std::set<std::string> mayPlay;
    };
    const std::vector<std::string> levels{"a", "b", "c"};
    const std::vector<Visit> visits{
        {"a", false, 8, {"b", "c"}}, {"b", false, 8, {"c"}}, {"c", true, 2, {"a", "b"}},
        {"a", false, 8, {"b"}},      {"b", true, 5, {"a"}},  {"a", false, 3, {}},
    };
    CampaignOrder order;
    std::vector<LevelOutcome> outcomes;
    for (const Visit& visit : visits) {
        order.record({.level = visit.level, .won = visit.won, .tries = visit.tries, .lastTry = visit.level}, outcomes);
        std::set<std::string> mayPlay;
        for (const std::string& level : levels) {
            if (order.mayPlay(level)) mayPlay.insert(level);
        }
        EXPECT_EQ(mayPlay, visit.mayPlay) << "after " << visit.level << (visit.won ? " won" : " lost");
    }
    ASSERT_EQ(outcomes.size(), 3U);
    const std::vector<std::tuple<std::string, bool, int>> lines{{"a", false, 19}, {"b", true, 13}, {"c", true, 2}};
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const auto& [level, won, tries] = lines[index];
        EXPECT_EQ(outcomes[index].level, level);
        EXPECT_EQ(outcomes[index].won, won) << level;
        EXPECT_EQ(outcomes[index].tries, tries) << level;
    }
    EXPECT_TRUE(order.wasLost("a") && !order.isWon("a"));
    EXPECT_TRUE(!order.wasLost("b") && order.isWon("b"));
}

INSTANTIATE_TEST_SUITE_P(Paths, CampaignJourney,
                         testing::Values(GuardianPath::Fighter, GuardianPath::Builder, GuardianPath::Magician),
                         [](const testing::TestParamInfo<GuardianPath>& info) {
                             return std::string(guardianPathName(info.param));
                         });

}  // namespace
}  // namespace drunvald
