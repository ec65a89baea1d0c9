/*
 * Checks which achievement ids are earned from an adventure's progress, from single items and from
 * worn gear, and how they are reported to the game server. The first tests call the pure functions
 * and compare lists of ids. The later ones go through the account's Achievements object, read the
 * request left in the fake HTTP client and answer it by hand. The statistics box links the calls:
 * an id marked there after an accepted report is left out of later progress reports.
 */
#include "online/achievements.h"

#include <gtest/gtest.h>

#include "engine/core/json.h"
#include "items/item_string.h"
#include "tests/online/placement_fixture.h"

namespace drunvald {
namespace {

using Ids = std::vector<std::string>;

// value() throws when the text is no item, so a mistyped item fails its test instead of passing as
// an empty one.
Item read(std::string_view text) {
    return stringToItem(text).value();
}

// Starts with a signed-in Steam user and a statistics box that holds no achievement, so whatever a
// test earns is still unreported.
struct AchievementsTest : PlacementTest {
    AchievementsTest() {
        state.statbox.open(Value::object({{"inited", true}}));
        state.globalData.steamworks = &fake.steam;
    }
    StorageBox& adventure() { return state.advbox.slot(1); }
    // Counts every request since the test began, so the expected numbers add up within a test.
    size_t sent() const { return fake.http.requests.size(); }

    Achievements& achievements = account.achievements;
};

TEST_F(AchievementsTest, ProgressEarnsItsIdsInReportOrder) {
    struct Case {
        Value::Object box;
        Ids earned;
    };
    // The expected lists are in report order, not in the order of the box: the Rakui boss is
    // written first but reported after the spider boss. Two difficulties of one map earn a single
    // id. Limits are inclusive and lower steps come along: 2500 points earn the first Maelstrom id
    // and 2499 do not, 99.5 in a group is too little, and level 35 earns the ids for 10 and 30.
    const std::vector<Case> cases = {
        {{}, {}},
        {{{"spidercaves1d0", 1}, {"spidercaves1d1", 3}}, {"ACHIEVEMENT_SPIDER_MAP1"}},
        {{{"rakuicastleBossd0", 2}, {"spidercavesBossd0", 1}, {"iceplateauBossd1", 1}},
         {"ACHIEVEMENT_SPIDER_BOSS", "ACHIEVEMENT_RAKUI_BOSS"}},
        {{{"group2", 100}}, {"ACHIEVEMENT_POWERLEVEL_1"}},
        {{{"group4", 100}, {"group1", 99.5}}, {}},
        {{{"guardianPath", "Builder"}, {"guardianLevel", 35}},
         {"ACHIEVEMENT_BUILDER_LVL_10", "ACHIEVEMENT_BUILDER_LVL_30"}},
        {{{"guardianPath", "Magician"}, {"guardianLevel", 50}},
         {"ACHIEVEMENT_MAGICIAN_LVL_10", "ACHIEVEMENT_MAGICIAN_LVL_30", "ACHIEVEMENT_MAGICIAN_LVL_50"}},
        {{{"guardianPath", "Fighter"}, {"guardianLevel", 9}}, {}},
        {{{"highscore", 2500}, {"magmachambersBossd0", 1}}, {"ACHIEVEMENT_FIREGOLEM_BOSS", "ACHIEVEMENT_MAELSTROM_1"}},
        {{{"highscore", 2499}}, {}},
    };
    for (const Case& test : cases) {
        // Replaces the whole box, so no case sees the progress of the one before.
        adventure().returnData() = Value(test.box);
        EXPECT_EQ(progressAchievements(adventure(), state.npcTable), test.earned) << toJson(Value(test.box));
    }
    // The marble is read from the NPC table and not from the adventure, which is emptied here. It
    // comes last because the table is passed to every case above and would add its id there.
    state.npcTable.addToBoxNoSaving("marble1", 2);
    adventure().returnData() = Value::object();
    EXPECT_EQ(progressAchievements(adventure(), state.npcTable), Ids{"ACHIEVEMENT_MARBLE_UNLOCKED"});
}

TEST_F(AchievementsTest, UpgradesCountFromTheSecondAndACrystalIsAFusion) {
    // Only YU changes in the first four rows: 1 earns nothing, 2 the first id, and 5 and 10 add
    // theirs to the lower ones. In the last two rows YS decides: 1 is a fusion, 2 is not.
    const std::vector<std::pair<std::string, Ids>> cases = {
        {"YT1;YS1;YR3;YA2;YU1;", {}},
        {"YT1;YS1;YR3;YA2;YU2;", {"ACHIEVEMENT_UPGRADE_1"}},
        {"YT1;YS1;YR3;YA2;YU5;", {"ACHIEVEMENT_UPGRADE_1", "ACHIEVEMENT_UPGRADE_5"}},
        {"YT1;YS1;YR3;YA2;YU10;", {"ACHIEVEMENT_UPGRADE_1", "ACHIEVEMENT_UPGRADE_5", "ACHIEVEMENT_UPGRADE_10"}},
        {"YT14;YS1;YR3;YA1;YC1;", {"ACHIEVEMENT_CRYSTAL_FUSION"}},
        {"YT14;YS2;YR3;YA1;YC1;", {}},
    };
    for (const auto& [text, earned] : cases) EXPECT_EQ(itemAchievements(read(text)), earned) << text;
}

TEST_F(AchievementsTest, GearNamesFullSetsBeforeThePartAndVoidOnlyInTheActiveAdventure) {
    // Four pieces of one set earn the full set and the single piece, in that order; two pieces
    // earn only the latter.
    const Item thorns = read("YT1;YS1;YR4;YA1;YI1001;YJ1;");
    const std::vector<Item> worn(4, thorns);
    const std::vector<std::optional<Item>> slots(worn.begin(), worn.end());
    const EquipmentTotals totals = calculateTotalItemStats(worn, 0);
    EXPECT_EQ(gearAchievements({.totals = totals, .worn = slots, .itemCount = 4}),
              (Ids{"ACHIEVEMENT_WEAR_FULL_THORNS_SET", "ACHIEVEMENT_WEAR_SET_PIECE"}));
    const std::vector<Item> two(2, thorns);
    EXPECT_EQ(gearAchievements({.totals = calculateTotalItemStats(two, 0), .worn = {}, .itemCount = 0}),
              Ids{"ACHIEVEMENT_WEAR_SET_PIECE"});

    // Every slot holds the same void item while the totals stay empty, so the void id is the only
    // one that can be earned.
    const std::vector<std::optional<Item>> voids(kGearSlotCount, read("YT9;YR4;YA1;YO3;YP20;"));
    const EquipmentTotals bare;
    // Adventure 2 is the active one. The same gear is then offered as adventure 1's, which sends
    // nothing, and as adventure 2's, which sends the id.
    state.advbox.setAdvbox(2);
    const WornGear other{bare, voids, kGearSlotCount, 1};
    achievements.checkItemAchievement(nullptr, &other);
    EXPECT_EQ(sent(), 0U) << "the void items of another adventure's slots";
    const WornGear active{bare, voids, kGearSlotCount, 2};
    achievements.checkItemAchievement(nullptr, &active);
    ASSERT_EQ(sent(), 1U);
    EXPECT_EQ(last().body, "B ann|4f ADD 4711|ACHIEVEMENT_WEAR_FULL_VOID E");
}

TEST_F(AchievementsTest, TheGuardiansGearIsReadFromEverySlotOfItsAdventure) {
    state.advbox.setAdvbox(1);
    // Fills every slot but the last, since a single gap must hold the id back.
    for (int slot = 1; slot < kGearSlotCount; ++slot) {
        adventure().addToBoxNoSaving(fmt::format("guardianSlot{}", slot), "YT9;YR4;YA1;YO3;YP20;");
    }
    // Computed before the last slot is filled and used for both checks, so the second result can
    // only come from reading the slots again.
    const EquipmentTotals totals = calculateTotalItemStats(wornItems(adventure()), 0);
    achievements.checkWornGear(totals, 1);
    EXPECT_EQ(sent(), 0U) << "the last slot is empty";
    adventure().addToBoxNoSaving(fmt::format("guardianSlot{}", kGearSlotCount), "YT9;YR4;YA1;YO3;YP20;");
    achievements.checkWornGear(totals, 1);
    ASSERT_EQ(sent(), 1U);
    EXPECT_EQ(last().body, "B ann|4f ADD 4711|ACHIEVEMENT_WEAR_FULL_VOID E");
}

TEST_F(AchievementsTest, NothingIsCheckedWithoutASignedInSteamUser) {
    // Gives each of the three calls below something to report, so that silence can only come from
    // the missing user.
    adventure().addToBoxNoSaving("spidercaves1d0", 1);
    state.globalData.monsterAchievements = Ids{"ACHIEVEMENT_TREASURE_DEMON"};
    const Item upgraded = read("YT1;YS1;YR3;YA2;YU10;");
    // The first round has no Steam client at all, the second has one whose user is not logged on.
    for (const bool withClient : {false, true}) {
        state.globalData.steamworks = withClient ? &fake.steam : nullptr;
        fake.steam.loggedOn = false;
        achievements.checkForCompletedAchievements(adventure());
        achievements.checkItemAchievement(&upgraded, nullptr);
        achievements.sendMonsterAchs();
    }
    EXPECT_EQ(sent(), 0U);
    // Nothing may be marked either, or the ids would be lost once the user signs in.
    EXPECT_EQ(toJson(state.statbox.returnData()), R"({"inited":true})");
}

TEST_F(AchievementsTest, AnIdGoesOutUntilTheServerSaysOkAndNeverAfter) {
    // Earns three ids at once, which go out in one request, joined by semicolons.
    adventure().returnData() =
        Value::object({{"spidercaves1d0", 1}, {"guardianPath", "Builder"}, {"guardianLevel", 35}});
    achievements.checkForCompletedAchievements(adventure());
    ASSERT_EQ(sent(), 1U);
    EXPECT_TRUE(last().url.ends_with("/game/achievement/")) << last().url;
    const std::string body =
        "B ann|4f ADD 4711|ACHIEVEMENT_SPIDER_MAP1;ACHIEVEMENT_BUILDER_LVL_10;ACHIEVEMENT_BUILDER_LVL_30 E";
    EXPECT_EQ(last().body, body);

    // A refusal shows no message and marks nothing, so the next check sends the same body again.
    answer("NOK");
    EXPECT_FALSE(state.statbox["ACHIEVEMENT_SPIDER_MAP1"].isSet());
    EXPECT_TRUE(screen.shown.empty());
    achievements.checkForCompletedAchievements(adventure());
    ASSERT_EQ(sent(), 2U);
    EXPECT_EQ(last().body, body);

    fake.http.answer(HttpReply{.isError = true});  // as the client reports an exchange that failed
    // The reply reaches the game only when the system is polled. A failed exchange leaves the ids
    // unmarked too, but tells the player.
    fake.system.poll();
    EXPECT_EQ(screen.shown, Lines{"Network error! Please try again."});
    EXPECT_FALSE(state.statbox["ACHIEVEMENT_SPIDER_MAP1"].isSet());

    achievements.checkForCompletedAchievements(adventure());
    answer("OK");
    for (const char* id : {"ACHIEVEMENT_SPIDER_MAP1", "ACHIEVEMENT_BUILDER_LVL_10", "ACHIEVEMENT_BUILDER_LVL_30"}) {
        EXPECT_EQ(state.statbox[id].numberOr(0), 1) << id;
    }
    // All three ids are marked now, so the count stays at three.
    achievements.checkForCompletedAchievements(adventure());
    EXPECT_EQ(sent(), 3U);
    // Level 50 earns the ids for 10, 30 and 50, but the first two are marked and only the last
    // goes out.
    adventure().addToBoxNoSaving("guardianLevel", 50);
    achievements.checkForCompletedAchievements(adventure());
    ASSERT_EQ(sent(), 4U);
    EXPECT_EQ(last().body, "B ann|4f ADD 4711|ACHIEVEMENT_BUILDER_LVL_50 E");
    EXPECT_TRUE(fake.steam.achievements.empty()) << "the server grants them, not the client";
}

TEST_F(AchievementsTest, EveryKillOfAMarkedMonsterIsReported) {
    achievements.sendMonsterAchs();
    EXPECT_EQ(sent(), 0U);
    // The same id twice stands for two kills, and both stay in the request.
    state.globalData.monsterAchievements = Ids{"ACHIEVEMENT_TREASURE_DEMON", "ACHIEVEMENT_TREASURE_DEMON"};
    achievements.sendMonsterAchs();
    ASSERT_EQ(sent(), 1U);
    EXPECT_EQ(last().body, "B ann|4f ADD 4711|ACHIEVEMENT_TREASURE_DEMON;ACHIEVEMENT_TREASURE_DEMON E");
    // The answer need not be exactly OK: one that has more text after it marks the id as well.
    answer("OK all");
    EXPECT_EQ(state.statbox["ACHIEVEMENT_TREASURE_DEMON"].numberOr(0), 1);
    achievements.sendMonsterAchs();
    EXPECT_EQ(sent(), 1U);
}

}  // namespace
}  // namespace drunvald
