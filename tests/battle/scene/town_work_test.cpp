// The town's work as the town scene runs it: the buildings that the town box records stand on the board and work on
// in every tick.

#include "battle/scene/town_work.h"

#include <fmt/core.h>

#include "items/item_string.h"
#include "tests/battle/scene/battle_scene_fixture.h"

namespace drunvald {
namespace {

// The keys "block_4_2_..." in the town box spell out this same cell, so the two must change
// together.
constexpr GridPos kCell{4, 2};

// Answers each UPGRADE request with the text in `raised` and everything else with "OK".
class TownWorkTest : public BattleSceneTest {
protected:
    TownWorkTest() {
        state.npcTable.set("elder1", 2);  // the elder has been met
        fakes.http.server = [this](const HttpRequest& request) {
            std::string text = "OK";
            if (request.body.find(" UPGRADE ") != std::string::npos) text = raised;
            return HttpReply{.status = HttpReply::kOk, .text = std::move(text)};
        };
    }

    // Read when a request arrives, not when the server is set up, so a test can fill it in just
    // before it asks for the raise.
    std::string raised;
};

// The building and its half-done item are written into the town box before the town is entered,
// and the scene picks them up from there. The start lies 100 before the present, so some of the
// work is already behind it.
TEST_F(TownWorkTest, ARaiseRecomputesTheTimeOfTheItemInProgress) {
    state.townbox.set("building1", fmt::format("{{board_id{};board_pos_i{};board_pos_j{};rank4;level1;}}",
                                               kDisenchanterId, kCell.i, kCell.j));
    state.townbox.set("block_4_2_processingInv1", itemToString(craftNewItem(5, 1, 3, 2)));
    const double started = fakes.wallClock.now - 100;
    state.townbox.set("block_4_2_processingStartTime", started);
    BattleScene& town = enterWith(levelSceneParams("0", 0, 1, 0));
    ASSERT_TRUE(town.isTown());
    tick(3);
    TownWork& work = *town.townWork();
    BoardElement* building = town.board()->getElementByCoordinates(kCell);
    ASSERT_NE(building, nullptr);
    ASSERT_EQ(building->id, kDisenchanterId);
    const auto remaining = [&] { return work.production().progress(kCell).value_or(WorkProgress{}).remaining; };
    // Works on a copy of the building with another rank, so the expected time for rank 5 can be
    // had without touching the board.
    const auto timeAt = [&](int rank) {
        TownBuilding at = TownWork::buildingOf(*building);
        at.rank = rank;
        return calculateProcessingTime(at, state.townbox, {}).value_or(0);
    };
    const double elapsed = fakes.wallClock.now - started;
    ASSERT_NEAR(remaining(), timeAt(4) - elapsed, 1);

    raised = "UPGRADED400|1|5";
    const TownBuilding before = TownWork::buildingOf(*building);
    ASSERT_TRUE(work.requests().upgradeBuilding(&before, &work));
    fakes.system.poll();
    tick(3);
    EXPECT_EQ(building->rank, 5);
    // The gap of more than 2 gives the last check its force: a remaining time still reckoned from
    // rank 4 would miss the expected value by more than the tolerance of 1.
    ASSERT_LT(timeAt(5), timeAt(4) - 2) << "a higher rank works faster";
    // The elapsed time is taken afresh, since the clock may have moved on since `elapsed` was
    // read. The raise keeps the start and shortens only the whole.
    EXPECT_NEAR(remaining(), timeAt(5) - (fakes.wallClock.now - started), 1);
}

}  // namespace
}  // namespace drunvald
