// The achievements that the game reports, as the stand-in grants them, and the game's report through it.

#include "online/achievements.h"

#include "tests/standin/server_fixture.h"

namespace drunvald::standin {
namespace {

// Adds to the server fixture a way to send a report as a given credential and a way to read back
// what was stored.
struct AchievementServerTest : ServerTest {
    std::string report(const std::string& credential, std::string_view arguments) {
        return text("/game/achievement/", "B " + credential + " ADD " + std::string(arguments) + " E");
    }
    // Reads the table itself, sorted by id, so that expected lists do not depend on the order of
    // the grants.
    std::vector<std::string> granted() {
        std::vector<std::string> ids;
        for (const SqlRow& row : db.query("SELECT ach_id FROM achievements ORDER BY ach_id"))
            ids.push_back(row.text(0));
        return ids;
    }
};

TEST_F(AchievementServerTest, GrantsOnlyWellFormedIdsToTheLinkedSteamUser) {
    const std::string ann = account("ann");
    EXPECT_EQ(report(ann, "4711|ACHIEVEMENT_SPIDER_MAP1"), "NOK") << "no Steam user is linked yet";
    ASSERT_EQ(adventure(ann, "STEAMID 4711"), "OK");
    // The first entry is well formed but names a Steam user other than the linked 4711; the others
    // break the list of ids. Two of them begin with a valid id, which makes the empty table below
    // proof that a report is taken whole or not at all.
    const std::vector<std::pair<std::string_view, std::string_view>> refused = {
        {"4712|ACHIEVEMENT_SPIDER_MAP1", "another Steam user"},
        {"4711", "no ids"},
        {"4711|", "an empty list"},
        {"4711|ACHIEVEMENT_SPIDER_MAP1;;ACHIEVEMENT_UPGRADE_1", "an empty id"},
        {"4711|ACHIEVEMENT_SPIDER_MAP1;'); DROP TABLE accounts;--", "a foreign id"},
        {"4711|ACHIEVEMENT_", "only the prefix"},
        {"4711|SPIDER_MAP1", "no prefix"},
    };
    for (const auto& [arguments, why] : refused) EXPECT_EQ(report(ann, arguments), "NOK") << why;
    EXPECT_TRUE(granted().empty()) << "a refused report grants none of its ids";

    // The same id twice in one report is accepted and stored once.
    EXPECT_EQ(report(ann, "4711|ACHIEVEMENT_TREASURE_DEMON;ACHIEVEMENT_TREASURE_DEMON;ACHIEVEMENT_UPGRADE_1"), "OK");
    EXPECT_EQ(report(ann, "4711|ACHIEVEMENT_UPGRADE_1"), "OK") << "a second grant of one id is no error";
    EXPECT_EQ(granted(), (std::vector<std::string>{"ACHIEVEMENT_TREASURE_DEMON", "ACHIEVEMENT_UPGRADE_1"}));
    EXPECT_EQ(text("/game/achievement/", "B " + ann + " REMOVE 4711|ACHIEVEMENT_UPGRADE_1 E"), "NOK");
    EXPECT_EQ(report("ann|nosession", "4711|ACHIEVEMENT_UPGRADE_1"), "RELOG");
}

TEST_F(AchievementServerTest, TheGamesReportIsConfirmedOnceAndNotSentAgain) {
    const std::string ann = account("ann");
    ASSERT_EQ(adventure(ann, "STEAMID 4711"), "OK");
    FakeSystem game;
    game.http.server = [&](const HttpRequest& request) {
        const ServerReply reply = post(request.url, request.body);
        return HttpReply{.status = reply.status, .text = reply.text};
    };
    GameState state{game.system};
    state.globalData.sconString = ann;
    state.globalData.steamworks = &game.steam;
    state.statbox.open(Value::object({{"inited", true}}));
    // This clock belongs to the game and hides the fixture's clock, which the server side uses.
    Clock clock;
    Timers timers{clock};
    QuietRequestScreen screen;
    Requests requests{state, timers, [&] { return &screen; }};
    Achievements achievements{state, requests};

    // From here on adventure names this box and hides the fixture's helper, so server commands
    // must be sent before this line.
    StorageBox& adventure = state.advbox.slot(1);
    // These two entries lead to the two ids expected below.
    adventure.addToBoxNoSaving("spidercavesBossd0", 1);
    adventure.addToBoxNoSaving("highscore", 3000);
    achievements.checkForCompletedAchievements(adventure);
    game.system.poll();
    EXPECT_EQ(granted(), (std::vector<std::string>{"ACHIEVEMENT_MAELSTROM_1", "ACHIEVEMENT_SPIDER_BOSS"}));
    EXPECT_EQ(state.statbox["ACHIEVEMENT_SPIDER_BOSS"].numberOr(0), 1);
    EXPECT_EQ(state.statbox["ACHIEVEMENT_MAELSTROM_1"].numberOr(0), 1);
    // The count is taken after the first report was answered and both ids were marked 1 in the
    // statbox; checking the same box again must leave it as it is.
    const size_t sent = game.http.requests.size();
    achievements.checkForCompletedAchievements(adventure);
    EXPECT_EQ(game.http.requests.size(), sent);
    EXPECT_TRUE(screen.alerts.empty());
}

}  // namespace
}  // namespace drunvald::standin
