// A won level that the game reports while it may be killed at any moment.

#include "online/level_results.h"
#include "online/level_success_message.h"
#include "tests/standin/server_fixture.h"

namespace drunvald::standin {
namespace {

struct IdleMirror final : AccountMirror {
    void updateTalentsBySummary(StorageBox&, const Value&) override {}
    void rebuildTown(const Value::Array&) override {}
    void fetchLookupTable() override {}
    void updateLookUpTable() override {}
    void displayLeaderboard() override {}
};

/// One run of the game on the device; a new one reads what the last left on disk.
struct GameRun {
    GameRun(System& system, const std::string& credential) : state(system) { state.globalData.sconString = credential; }
    GameState state;
    Clock clock;
    Timers timers{clock};
    QuietRequestScreen screen;
    Requests requests{state, timers, [this] { return &screen; }};
    IdleMirror mirror;
    AdventureSync adventures{state, requests, mirror};
    LevelResults results{state, requests, adventures, mirror};
};

TEST_F(ServerTest, AWinWhoseGameDiedBeforeTheConfirmationCountsOnce) {
    const std::string ann = account("ann");
    adventure(ann, "SELECT 1");
    ASSERT_TRUE(adventure(ann, "GPATH Fighter;Ann;female").starts_with("OK"));
    const auto wins = [&] {
        return levelCounts(table(adventure(ann, "GET_ADVS 0"))["adv1"]["lvlCm"], "spidercaves", 0)["W"].intOr(0);
    };

    FakeSystem device;
    bool answerLost = false;
    device.http.server = [&](const HttpRequest& request) {
        const ServerReply reply = post(request.url, request.body);
        return answerLost ? HttpReply{.status = -1} : HttpReply{.status = reply.status, .text = reply.text};
    };
    {
        // Killed after the win was written down, before anything went out.
        GameRun run(device.system, ann);
        run.state.lookupTable.set("updateID", 0);  // as the item-placement fetch left it
        run.state.databox.set("msg_lvlSuccess", levelSuccessMessage({.experience = 35, .levelId = "spidercaves1"}));
    }
    {
        // The server books it, and the game dies before the answer arrives.
        GameRun run(device.system, ann);
        answerLost = true;
        run.results.sendLevelSuccessMessage();
        device.system.poll();
        ASSERT_EQ(device.http.requests.back().body, "B " + ann + " SUCCESS |0|35|spidercaves1| E");
        EXPECT_EQ(wins(), 1);
        EXPECT_EQ(run.screen.alerts, std::vector<std::string>{"Connection timeout!"});
        EXPECT_TRUE(run.state.databox["msg_lvlSuccess"].isSet()) << "an answer that never came confirms nothing";
    }
    GameRun run(device.system, ann);
    answerLost = false;
    ASSERT_TRUE(run.state.databox["msg_lvlSuccess"].isSet());
    run.results.sendLevelSuccessMessage();
    device.system.poll();
    EXPECT_EQ(run.screen.alerts, std::vector<std::string>{});
    EXPECT_TRUE(run.state.databox["msg_lvlSuccess"].isNull());
    EXPECT_EQ(wins(), 1);
    EXPECT_EQ(run.state.advbox.slot(1)["guardianLevel"].intOr(0), 3);
    EXPECT_EQ(run.state.localStorage.bagTab(1)["diamonds"].intOr(0), kServerNumbers.startingDiamonds + 10);
    EXPECT_EQ(run.state.lookupTable["updateID"].intOr(0), 1);
    EXPECT_EQ(db.queryOne("SELECT update_id FROM accounts WHERE name = 'ann'")->integer(0), 1);
}

/// A server that knows the campaign, so that levels start.
struct CampaignServerTest : ServerTest {
    DiskFolder content{DRUNVALD_CONTENT_FOLDER};
    ContentLibrary campaign{content};
    GameServer levels{services(&campaign)};
};

// The counters that the game reads from the adventure table: a level won at its first try has no loss, each start that
// won nothing is one, and a win after losses leaves them standing.
TEST_F(CampaignServerTest, ALevelWonAtItsFirstTryReadsNoLoss) {
    const std::string ann = account("ann");
    adventure(ann, "SELECT 1");
    ASSERT_TRUE(adventure(ann, "GPATH Fighter;Ann;female").starts_with("OK"));
    FakeSystem device;
    device.http.server = [&](const HttpRequest& request) {
        const ServerReply reply = levels.handle(request.url, request.body);
        return HttpReply{.status = reply.status, .text = reply.text};
    };
    GameRun run(device.system, ann);
    const auto play = [&](const std::string& level, bool won) {
        ASSERT_TRUE(
            levels.handle("/game/level/", "B " + ann + " START " + level + ";1;0;1 E").text.starts_with("WAVES"));
        if (!won) return;
        run.state.databox.set(
            "msg_lvlSuccess",
            levelSuccessMessage({.updateID = run.state.lookupTable["updateID"].numberOr(0), .levelId = level}));
        run.results.sendLevelSuccessMessage();
        device.system.poll();
        ASSERT_TRUE(run.state.databox["msg_lvlSuccess"].isNull());
    };
    play("spidercaves1", true);
    play("spidercaves2", false);
    play("spidercaves2", false);
    play("spidercaves2", true);
    run.adventures.fetchAdvTable();
    device.system.poll();
    const StorageBox& adventure = run.state.advbox.slot(1);
    EXPECT_EQ(adventure["spidercaves1d0"], Value(1));
    EXPECT_EQ(adventure["spidercaves1d0L"], Value(0));
    EXPECT_EQ(adventure["spidercaves2d0"], Value(1));
    EXPECT_EQ(adventure["spidercaves2d0L"], Value(2));
}

}  // namespace
}  // namespace drunvald::standin
