// The game's town requests against the stand-in, and the town that the next adventure fetch brings back.

#include "items/item_string.h"
#include "online/adventure_sync.h"
#include "tests/standin/server_fixture.h"
#include "town/town_requests.h"

namespace drunvald::standin {
namespace {

/// What the application hands the syncs: the town's records go into the town box.
struct TownMirror final : AccountMirror {
    // Keeps a reference, so the box has to outlive the mirror. In the initialiser the inner `town`
    // is the parameter, not the member.
    explicit TownMirror(StorageBox& town) : town(town) {}
    void updateTalentsBySummary(StorageBox&, const Value&) override {}
    void rebuildTown(const Value::Array& buildings) override { TownBox(town).rebuildTown(buildings); }
    void fetchLookupTable() override {}
    void updateLookUpTable() override { ++uploads; }
    void displayLeaderboard() override {}
    StorageBox& town;
    int uploads = 0;
};

// A town scene with one fixed spot selected that records what the requests report. Rows placed and
// spots given back share one list, so back() tells which came last.
struct Spot final : TownHost {
    std::vector<std::string> placed;
    std::optional<BuildingRaise> raise;
    std::optional<GridPos> selectedSpot() const override { return GridPos{3, 5}; }
    void placeBuilding(ElementId row, std::string_view) override { placed.push_back(std::to_string(row)); }
    void giveSpotBack(GridPos) override { placed.emplace_back("spot"); }
    void buildingRaised(const BuildingRaise& raised) override { raise = raised; }
    void showDiamonds(double) override {}
    void buildingChanged(GridPos) override {}
};

// Plays build, raise and pull down through the game's own request code, and after the raise and
// the removal fetches the adventure table to see whether the server holds the same town.
TEST_F(ServerTest, TheTownBuiltThroughTheGameComesBackWithTheAdventureTable) {
    const std::string ann = account("ann");
    FakeSystem game;
    // Joins the two sides without a network: each request of the game goes straight into the
    // fixture's server, and status and text come back unchanged.
    game.http.server = [&](const HttpRequest& request) {
        const ServerReply reply = post(request.url, request.body);
        return HttpReply{.status = reply.status, .text = reply.text};
    };
    GameState state{game.system};
    // The requests take their credential from here, so it is set before the first one is made.
    state.globalData.sconString = ann;
    state.localStorage.bagTab(1).set("diamonds", 150);
    Clock clock;
    Timers timers{clock};
    QuietRequestScreen screen;
    Requests requests{state, timers, [&] { return &screen; }};
    TownMirror mirror{state.townbox};
    TownRequests town{state, requests, mirror, {}, [] {}};
    Spot host;

    town.buildBuilding(*findItemByID(1507), host);
    // A poll lets the answer arrive; the checks on the host and the bag make sense only after it.
    game.system.poll();
    EXPECT_EQ(host.placed, std::vector<std::string>{"1507"});
    // The bag's diamonds go from 150 to 50 with the building, and from 50 to 20 with the raise
    // below.
    EXPECT_EQ(state.localStorage.bagTab(1)["diamonds"], 50);

    const TownBuilding tailor{.cell = {3, 5}, .row = findItemByID(1507)};
    ASSERT_TRUE(town.upgradeBuilding(&tailor, &host));
    game.system.poll();
    ASSERT_TRUE(host.raise);
    EXPECT_EQ(host.raise->rank, 2);
    EXPECT_EQ(state.localStorage.bagTab(1)["diamonds"], 20);

    AdventureSync sync{state, requests, mirror};
    sync.fetchAdvTable();
    game.system.poll();
    EXPECT_EQ(screen.alerts, std::vector<std::string>{});
    // The record shows both steps: the cell {3, 5} as i3 and j5, and the rank 2 from the raise.
    EXPECT_EQ(state.townbox["building1"], "{board_id1507;board_pos_i3;board_pos_j5;rank2;level1;}");
    EXPECT_EQ(state.townbox["block_3_5_recipe2"], itemToString(craftNewItem(15, 8, 7, 1)));

    town.destroyBuilding(tailor, &host);
    game.system.poll();
    EXPECT_EQ(host.placed.back(), "spot");
    // The record is gone before any new fetch. The fetch that follows must not bring it back,
    // which it would if the server still had the building.
    EXPECT_TRUE(state.townbox["building1"].isNull());
    sync.fetchAdvTable();
    game.system.poll();
    EXPECT_TRUE(state.townbox["building1"].isNull());
}

}  // namespace
}  // namespace drunvald::standin
