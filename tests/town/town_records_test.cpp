/*
 * Follows the town from the server's adventure table into the town box. fetchAdvTable asks for the
 * table, the reply goes through the account's mirror to TownRecords, and that rewrites the records
 * and building contents in the box. Old entries must not survive this.
 */
#include "town/town_records.h"

#include "tests/town/town_fixture.h"

namespace drunvald {
namespace {

TEST_F(TownTest, TheAdventureTableRebuildsTheTownBox) {
    AccountServices account{state, requests, clock};
    TownRecords records{state.townbox, {}};
    // This account has its own mirror, apart from the counting one of the fixture, and reaches the
    // town box through this pointer.
    account.mirror.screens = &records;
    state.townbox.set("building1", "{board_id1508;board_pos_i1;board_pos_j1;rank1;level1;}");
    // Belongs to a building that the reply does not list, so it has to disappear with the rebuild.
    state.townbox.set("block_1_1_inputInv1", "stale");

    account.adventures.fetchAdvTable();
    EXPECT_EQ(last().body, "B ann|4f GET_ADVS 0 E");
    answer(
        "UPDATE_ADVS\n"
        R"({"advSlots":1,"diamonds":40,"bagSpace":80,"bagTabs":1,"lvlPerDif":10,)"
        R"("town":[{"id":1503,"i":4,"j":7,"r":2,"lvl":3,"recipes":[],"PI":["YD100900;YT5;YR2;YA1;YS1;YV1;YU0;"]},)"
        R"({"id":1501,"i":6,"j":2,"r":1,"lvl":1,"recipes":["YT15;YS4;YR2;YA1;"],"PI":[]}]})");

    // The records are numbered by their place in the reply, so the first one overwrites the old
    // building1.
    EXPECT_EQ(town("building1"), "{board_id1503;board_pos_i4;board_pos_j7;rank2;level3;}");
    EXPECT_EQ(town("building2"), "{board_id1501;board_pos_i6;board_pos_j2;rank1;level1;}");
    EXPECT_EQ(town("block_4_7_processingInv1"), "YD100900;YT5;YR2;YA1;YS1;YV1;YU0;");
    EXPECT_EQ(town("block_6_2_recipe1"), "YT15;YS4;YR2;YA1;");
    EXPECT_TRUE(town("block_1_1_inputInv1").isNull());
    EXPECT_TRUE(town("building3").isNull());
}

}  // namespace
}  // namespace drunvald
