// The game's own sync code reads what the stand-in answers.

#include "online/adventure_sync.h"
#include "tests/standin/server_fixture.h"

namespace drunvald::standin {
namespace {

// Stands in for the game's side of the account. It counts how often the lookup table is asked for
// and ignores the other calls, so the test covers the adventure table alone.
struct FetchOnlyMirror final : AccountMirror {
    int fetches = 0;
    void updateTalentsBySummary(StorageBox&, const Value&) override {}
    void rebuildTown(const Value::Array&) override {}
    void fetchLookupTable() override { ++fetches; }
    void updateLookUpTable() override {}
    void displayLeaderboard() override {}
};

// Creates a guardian on the server, then lets the game fetch the table and compares its own boxes
// with what was created.
TEST_F(ServerTest, TheGamesAdventureSyncRebuildsItsSlotsFromTheTable) {
    const std::string ann = account("ann");
    adventure(ann, "SELECT 1");
    ASSERT_TRUE(adventure(ann, "GPATH Magician;Zo+235-;male").starts_with("OK"));

    FakeSystem game;
    game.http.server = [&](const HttpRequest& request) {
        const ServerReply reply = post(request.url, request.body);
        return HttpReply{.status = reply.status, .text = reply.text};
    };
    GameState state{game.system};
    state.globalData.sconString = ann;
    // The game runs on a clock of its own, which hides the fixture's.
    Clock clock;
    Timers timers{clock};
    QuietRequestScreen screen;
    Requests requests{state, timers, [&] { return &screen; }};
    FetchOnlyMirror mirror;
    AdventureSync sync{state, requests, mirror};

    sync.fetchAdvTable();
    game.system.poll();
    // The screen collects alerts, so an empty list means that the game raised no complaint about
    // the answer.
    EXPECT_EQ(screen.alerts, std::vector<std::string>{});
    // One adventure table leads to exactly one request for the lookup table.
    EXPECT_EQ(mirror.fetches, 1);
    EXPECT_EQ(state.databox["adventureSlots"].intOr(0), 1);
    const StorageBox& slot = state.advbox.slot(1);
    // The name stays escaped on its way through both sides.
    EXPECT_EQ(slot["name"].toText(), "Zo+235-");
    EXPECT_EQ(slot["guardianPath"].toText(), "Magician");
    EXPECT_EQ(slot["gender"].toText(), "male");
    EXPECT_EQ(slot["guardianLevel"].intOr(0), 1);
    EXPECT_EQ(state.localStorage.bagTab(1)["diamonds"].intOr(0), kServerNumbers.startingDiamonds);
    EXPECT_EQ(state.globalData.tBs, kServerNumbers.startingBagSpace);
}

}  // namespace
}  // namespace drunvald::standin
