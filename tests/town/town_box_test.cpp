/*
 * Checks how TownBox keeps buildings in the flat keys of a storage box. A building has a numbered
 * record, "building1" and so on, that names its cell, and its contents lie under keys that start
 * with block_i_j. Records are found by their cell and not by their number, so the tests leave gaps
 * and neighbours in the box to show which keys an operation touches.
 */
#include "town/rules/town_box.h"

#include <gtest/gtest.h>

#include "engine/core/json.h"
#include "items/item_string.h"
#include "tests/fakes/fake_system.h"

namespace drunvald {
namespace {

struct TownBoxTest : testing::Test {
    const Value& at(std::string_view key) const { return box[key]; }
    std::string recipe(int subtype, int rarity, int tier) const {
        return itemToString(craftNewItem(15, subtype, rarity, tier));
    }

    // The order of these members matters: the box uses the fake system and the town uses the box,
    // so each must be built after the one it refers to.
    FakeSystem fake;
    StorageBox box{fake.system, "townbox"};
    TownBox town{box};
};

TEST_F(TownBoxTest, RecordsReadInBothWrittenForms) {
    const BuildingRecord record{.id = 1503, .cell = {4, 7}, .rank = 2, .level = 3};
    EXPECT_EQ(buildingRecordText(record), "{board_id1503;board_pos_i4;board_pos_j7;rank2;level3;}");
    // The two texts differ by the space before the closing brace, which the reader has to accept
    // although buildingRecordText does not write it.
    for (const std::string_view text : {"{board_id1503;board_pos_i4;board_pos_j7;rank2;level3;}",
                                        "{board_id1503;board_pos_i4;board_pos_j7;rank2;level3; }"}) {
        const auto read = readBuildingRecord(text);
        ASSERT_TRUE(read) << text;
        EXPECT_EQ(read->id, 1503);
        EXPECT_EQ(read->cell, (GridPos{4, 7}));
        EXPECT_EQ(read->rank, 2);
        EXPECT_EQ(read->level, 3);
    }
    // A record without an id and a cell is refused as a whole, as it could not be matched to a
    // building.
    EXPECT_FALSE(readBuildingRecord("{rank2;level3;}"));

    // The town's save renumbers the records without gaps.
    box.set("building2", "{board_id1508;board_pos_i1;board_pos_j1;rank1;level1;}");
    box.set("building9", "{board_id1508;board_pos_i2;board_pos_j1;rank1;level1;}");
    // One record goes in, so it becomes number 1 and the leftovers 2 and 9 must vanish; otherwise
    // the town would still list buildings that are gone.
    town.writeRecords(std::vector{record}, true);
    EXPECT_EQ(at("building1"), buildingRecordText(record));
    EXPECT_TRUE(at("building2").isNull());
    EXPECT_TRUE(at("building9").isNull());
    EXPECT_EQ(town.findRecord({4, 7}), 1);
}

TEST_F(TownBoxTest, UpdateBuildingOverwritesTheRecordAtItsCell) {
    box.set("building1", "{board_id1501;board_pos_i2;board_pos_j2;rank1;level1;}");
    box.set("building2", "{board_id1508;board_pos_i4;board_pos_j7;rank1;level1;}");
    for (int k = 1; k <= 3; ++k) box.set(fmt::format("block_4_7_recipe{}", k), recipe(4, 2, 1));
    box.set("block_4_7_processingInv1", "old");
    box.set("block_4_7_processingInv2", "old");

    // The recipe text is pasted between JSON quotes as it is, which works as long as it has no
    // quotes or backslashes of its own.
    town.updateBuilding(
        parseJson(R"({"id":1501,"i":4,"j":7,"r":3,"lvl":2,"recipes":[")" + recipe(7, 7, 2) + R"("],"PI":["p"]})")
            .value(),
        false);
    // Cell 4,7 belongs to record 2, so that number is kept and record 1 on cell 2,2 is not
    // considered. The lists replace the old ones entirely: three recipes shrink to one and two
    // processing slots to one, with the higher slots cleared.
    EXPECT_EQ(at("building2"), "{board_id1501;board_pos_i4;board_pos_j7;rank3;level2;}");
    EXPECT_EQ(at("block_4_7_recipe1"), recipe(7, 7, 2));
    EXPECT_TRUE(at("block_4_7_recipe2").isNull());
    EXPECT_TRUE(at("block_4_7_recipe3").isNull());
    EXPECT_EQ(at("block_4_7_processingInv1"), "p");
    EXPECT_TRUE(at("block_4_7_processingInv2").isNull());

    // A new cell takes the first gap.
    box.set("building1", Value());
    town.updateBuilding(parseJson(R"({"id":1503,"i":9,"j":1,"r":1,"lvl":1,"recipes":[],"PI":[]})").value(), false);
    EXPECT_EQ(at("building1"), "{board_id1503;board_pos_i9;board_pos_j1;rank1;level1;}");
    // Without a record nothing changes.
    town.updateBuilding(parseJson(R"({"i":"x"})").value(), false);
    EXPECT_EQ(at("building2"), "{board_id1501;board_pos_i4;board_pos_j7;rank3;level2;}");
}

TEST_F(TownBoxTest, ClearingAnEntryLeavesOtherBuildingsAlone) {
    box.set("building1", "{board_id1508;board_pos_i1;board_pos_j1;rank1;level1;}");
    box.set("building3", "{board_id1508;board_pos_i4;board_pos_j7;rank1;level1;}");
    // The numbered keys include high slots such as 25 and 150, so a clearing loop that stops too
    // early shows up here.
    const std::vector<std::string> keys = {
        "_inputInv1",      "_inputInv25",        "_outputInv3",          "_outputInv150",       "_recipe1",
        "_recipe2",        "_processingInv1",    "_processingInv9",      "_itemTobeProduced1",  "_fusionInv5",
        "_selectedRecipe", "_selectedSubRecipe", "_outputInvOverfilled", "_processingInfinite", "_processingStartTime",
        "_sCon_string"};
    for (const std::string& key : keys) {
        box.set("block_4_7" + key, "x");
        box.set("block_1_1" + key, "x");
    }
    town.clearEntry("block_4_7", {4, 7}, true);
    for (const std::string& key : keys) {
        EXPECT_TRUE(at("block_4_7" + key).isNull()) << key;
        EXPECT_EQ(at("block_1_1" + key), "x") << key;
    }
    // The record is matched by its cell across the gap at number 2, and the one for cell 1,1
    // stays.
    EXPECT_TRUE(at("building3").isNull());
    EXPECT_FALSE(at("building1").isNull());

    // The inventories alone go with a rebuild, and so do all records.
    town.clearAllBuildingInventories();
    EXPECT_TRUE(at("building1").isNull());
    EXPECT_TRUE(at("block_1_1_inputInv25").isNull());
    // The text of a result survives, unlike the inventories and records.
    EXPECT_EQ(at("block_1_1_sCon_string"), "x");
}

TEST_F(TownBoxTest, LearningSkipsKnownRecipesButFillsTheFirstGap) {
    box.set("block_4_7_recipe2", recipe(4, 2, 2));
    EXPECT_TRUE(town.learnRecipe("block_4_7", craftNewItem(15, 4, 2, 1)));
    EXPECT_EQ(at("block_4_7_recipe1"), recipe(4, 2, 1));
    // The same again is known now.
    EXPECT_FALSE(town.learnRecipe("block_4_7", craftNewItem(15, 4, 2, 1)));
    // An equal recipe behind the first gap does not stop it.
    box.set("block_4_7_recipe1", "");
    // The search stops at the first free slot, before it reaches the equal recipe in slot 2. An
    // empty text counts as free, just like a missing value.
    EXPECT_TRUE(town.learnRecipe("block_4_7", craftNewItem(15, 4, 2, 2)));
    EXPECT_EQ(at("block_4_7_recipe1"), recipe(4, 2, 2));

    box.deleteBox();
    const RecipeSpec smith[] = {{15, 4, 2, 1}, {15, 7, 7, 1}};
    // The given tier replaces the one in the specs: {15, 4, 2, 1} is learned as tier 2. A second
    // call adds nothing, since both are known by then.
    town.learnRecipesByID(smith, "block_4_7", 2);
    EXPECT_EQ(at("block_4_7_recipe1"), recipe(4, 2, 2));
    EXPECT_EQ(at("block_4_7_recipe2"), recipe(7, 7, 2));
    town.learnRecipesByID(smith, "block_4_7", 2);
    EXPECT_TRUE(at("block_4_7_recipe3").isNull());
    // Without a tier the spec's own tier 1 is used, which makes this a different recipe from the
    // one in slot 1 and so fills slot 3.
    town.learnRecipesByID(smith, "block_4_7", std::nullopt);
    EXPECT_EQ(at("block_4_7_recipe3"), recipe(4, 2, 1));
}

}  // namespace
}  // namespace drunvald
