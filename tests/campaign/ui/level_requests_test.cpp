/*
 * Checks the text protocol between the level popup and the game server in both directions. A test
 * sends through the popup's own LevelRequests, compares the body written out, then feeds in a
 * reply and looks at what it changed: the scene, the adventure, the map's marks or the texts on
 * screen. A start reply carries a JSON table that must survive the way through the loading scene
 * to the battle, so some tests also apply it to a level from the content library. Replies consist
 * of a keyword with its data directly behind it.
 */
#include "campaign/ui/level_requests.h"

#include "battle/rules/battle_level.h"
#include "engine/core/json.h"
#include "tests/campaign/ui/world_map_fixture.h"

namespace drunvald {
namespace {

// A small table that the battle accepts: one wave, one monster type and difficulty 2.
constexpr std::string_view kPlayableTable =
    R"({"waves":[[{"id":0,"number":2},0]],"types":[[101]],"typeConv":[101],"items":[],"diff":2})";

class LevelRequestsTest : public WorldMapTest {
protected:
    LevelRequestsTest() { open(); }

    LevelRequests& sender() { return popup().levelRequests(); }
    // The tick lets the request go out, so that lastBody and answer can be used straight after.
    void start(std::string level = "spidercaves2", int checkpoint = 1, int difficulty = 0) {
        sender().sendLevelStartRequest(std::move(level), checkpoint, difficulty);
        tick();
    }
};

TEST_F(LevelRequestsTest, BodiesAreWrittenOutAsTheServerReadsThem) {
    struct Case {
        double speed;
        std::string expected;
    };
    for (const Case& c : std::vector<Case>{{1, "B ann|4f START spidercaves2;1;0;1 E"},
                                           {1.25, "B ann|4f START spidercaves2;1;0;1.25 E"},
                                           {1.5, "B ann|4f START spidercaves2;1;0;1.5 E"}}) {
        // The speed is the last field of the body and is written without padding: 1, not 1.00.
        state.globalData.speedMode = c.speed;
        start();
        EXPECT_EQ(lastBody(), c.expected);
        EXPECT_EQ(fakes.http.requests.back().url.ends_with("/game/level/"), true);
        // This reply finishes the request without leaving the map, which leaves the way free for
        // the next one.
        answer("NOTHING_KNOWN");
    }

    sender().sendLevelReduceRequest("icypath2", 7, 1);
    tick();
    EXPECT_EQ(lastBody(), "B ann|4f REDUCE icypath2;7;1 E");
    answer("NOTHING_KNOWN");
    sender().sendLevelIncreaseRequest("icypath2", 7, 3);
    tick();
    EXPECT_EQ(lastBody(), "B ann|4f INCREASE icypath2;7;3 E");
    answer("NOTHING_KNOWN");
    sender().sendScoresRequest("maelstrom1");
    tick();
    EXPECT_EQ(lastBody(), "B ann|4f SCORES maelstrom1|All|-1|-1 E");
    answer("NOTHING_KNOWN");
    EXPECT_EQ(engine.scenes.currentName(), WorldMapScene::kName);
}

TEST_F(LevelRequestsTest, TheStartGoesThroughTheLoadingSceneAtTheServersDifficulty) {
    // Asks for difficulty 3 while the table says 2, and the scene must receive 2.
    start("spidercaves2", 1, 3);
    answer("WAVES_START\n" + std::string(kPlayableTable));
    tick();
    ASSERT_EQ(engine.scenes.currentName(), "reload_game");
    const Value& params = *sceneParams();
    EXPECT_EQ(params["levelID"], Value("spidercaves2"));
    EXPECT_EQ(params["checkpointID"], Value(1));
    EXPECT_EQ(params["adventureID"], Value(1));
    EXPECT_EQ(params["difficulty"], Value(2));
    // Kept as a separate value, because it is compared with the parameters of the next scene after
    // this one has gone.
    const Value handedOver = params;

    // The loading scene hands the same table to the battle, which takes it as it came.
    wait(LoadingScene::kDefaultWait + 100);
    ASSERT_EQ(engine.scenes.currentName(), "game");
    ASSERT_EQ(*sceneParams(), handedOver);
    ContentLibrary library(fakes.system.resources);
    const auto level = applyStartData(library.levelAt(1, "spidercaves2"), (*sceneParams())["level_table"]);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->waves.size(), 1U);
    EXPECT_EQ(level->typeConv, std::vector<int>{101});
}

TEST_F(LevelRequestsTest, ATableWithoutDifficultyStartsAtZeroWhateverWasAsked) {
    // The 4 asked for here must not serve as a fallback when the table has no diff.
    start("spidercaves2", 1, 4);
    answer(R"(WAVES_START
{"waves":[[{"id":0}]],"types":[[101]],"typeConv":[101],"items":[]})");
    tick();
    ASSERT_EQ(engine.scenes.currentName(), "reload_game");
    EXPECT_EQ((*sceneParams())["difficulty"], Value(0));
}

TEST_F(LevelRequestsTest, WavesKeyedByTextStopAtTheFirstGap) {
    start();
    // Keys are read upwards from 1 until one is absent. Wave 4 is dropped because there is no wave
    // 3, which leaves two waves, and in the first wave entry 4 is dropped in the same way. The wd
    // key is no entry but sets the difficulty of its wave.
    answer(R"(WAVES_START
{"waves":{"1":{"1":{"id":0},"2":{"id":0},"4":{"id":0},"wd":3},"2":{"1":{"id":0}},"4":{"1":{"id":0}}},
 "types":[[101]],"typeConv":[101],"items":[]})");
    tick();
    ASSERT_EQ(engine.scenes.currentName(), "reload_game");
    ContentLibrary library(fakes.system.resources);
    const auto level = applyStartData(library.levelAt(1, "spidercaves2"), (*sceneParams())["level_table"]);
    ASSERT_TRUE(level);
    ASSERT_EQ(level->waves.size(), 2U);
    EXPECT_EQ(level->waves[0].entries.size(), 2U);
    EXPECT_EQ(level->waves[0].waveDifficulty, 3);
}

TEST_F(LevelRequestsTest, ABrokenStartChangesNothingAndSaysSo) {
    adventure().set("group1", 120);
    const Value before = adventure().returnData();
    // In turn: JSON cut off in the middle, an array where an object is needed, no table at all,
    // and a table with empty waves and no types.
    for (const char* reply : {"WAVES_START\n{\"waves\":[[{\"id\":0}]", "WAVES_START\n[1,2]", "WAVES_START\n",
                              "WAVES_START\n{\"waves\":[],\"typeConv\":[101]}"}) {
        start("spidercaves2", 1, 0);
        answer(reply);
        tick();
        EXPECT_EQ(engine.scenes.currentName(), WorldMapScene::kName) << reply;
        EXPECT_TRUE(shows(state.texts.translate("LevelStartUnreadable"))) << reply;
        // The alert must be gone before the next reply, or its text would satisfy the next check
        // by itself.
        click("OK");
        wait(300);
    }
    EXPECT_EQ(adventure().returnData(), before);
}

TEST_F(LevelRequestsTest, ARegionReplyRedrawsTheOrbAndKeepsTheTreasure) {
    adventure().set("levelCompletion", Value::object({{"treasure_map", "icypath"}}));
    sender().sendLevelReduceRequest("spidercaves2", 1, 0);
    tick();
    // PRG137 becomes the value of group1: stage 1 and 37 percent.
    answer("REDUCEDGRP1;PRG137;TRM:spidercaves;");
    EXPECT_EQ(adventure()["group1"], Value(137));
    // At once, one stone beside the flag of a region 1 checkpoint, and the orb at 37 percent (picture 3).
    ASSERT_TRUE(map().marks(1));
    EXPECT_EQ(map().marks(1)->stones, 1);
    EXPECT_EQ(map().marks(1)->orbPicture, 3);

    sender().sendLevelIncreaseRequest("spidercaves2", 1, 2);
    tick();
    // Without a PRG field the group's value is left alone, so group2 stays null, but the treasure
    // still moves to the new place.
    answer("INCREASEDGRP2;TRMfrostyvalley;");
    EXPECT_TRUE(adventure()["group2"].isNull());
    EXPECT_EQ(adventure()["levelCompletion"]["treasure_map"], Value("frostyvalley"));
}

TEST_F(LevelRequestsTest, TheWaitPopupStaysAWhileAfterAReplyInTheMapsFirstSecondsAndGoesSoonLater) {
    // The map's age is measured on the wall clock from this time, which is why the test can age
    // the map below.
    ASSERT_TRUE(map().creationTime);
    EXPECT_NEAR(*map().creationTime, fakes.wallClock.seconds(), 1.0);
    const std::string waiting = state.texts.translate("Connecting_to_server_please_wait");
    const auto replyAndLook = [&](int afterMs) {
        sender().sendLevelReduceRequest("spidercaves2", 1, 0);
        tick();
        EXPECT_TRUE(shows(waiting));
        answer("REDUCEDGRP1;PRG137;");
        wait(afterMs);
        return shows(waiting);
    };
    // Several requests follow each other while the map is new: the popup does not blink between them.
    EXPECT_TRUE(replyAndLook(1000));
    wait(1000);
    EXPECT_FALSE(shows(waiting));
    // Moves the wall clock by ten seconds without running any frames. The map now counts as old,
    // and 600 ms after the reply the popup is gone, where before it was still there after 1000.
    fakes.wallClock.now += 10;
    EXPECT_FALSE(replyAndLook(600));
}

TEST_F(LevelRequestsTest, TheCooldownCountsDownAndStopsAtZero) {
    sender().sendLevelReduceRequest("spidercaves2", 1, 0);
    tick();
    // 3725 seconds are 3600 + 120 + 5, shown as 01:02:05.
    answer("RED_RM_CD3725");
    EXPECT_EQ(adventure()["dstr_crstl_ttime"], Value(3725));
    const std::string prefix = "Remaining cooldown until you are able to destroy another soul crystal:\n\n";
    EXPECT_TRUE(shows(prefix + "01:02:05"));
    wait(1000);  // the wall clock goes on with the game's
    EXPECT_TRUE(shows(prefix + "01:02:04"));
    // Jumps past the end of the cooldown; the clock must stay at zero and not turn negative.
    fakes.wallClock.now += 4000;
    wait(1000);
    EXPECT_TRUE(shows(prefix + "00:00:00"));
    EXPECT_EQ(CrystalCooldown::clockText(-5), "00:00:00");
    EXPECT_EQ(CrystalCooldown::clockText(36000 + 59), "10:00:59");
}

TEST_F(LevelRequestsTest, ScoresGoToTheLeaderboardAndAMissingBoardIsSaid) {
    sender().sendScoresRequest("maelstrom1");
    tick();
    answer("SCORESRNK3;PTS900;");
    // The leaderboard receives the reply with the leading SCORES cut off.
    EXPECT_EQ(menus.calls.back(), "scores RNK3;PTS900;");
    sender().sendScoresRequest("maelstrom1");
    tick();
    answer("NO_SCORES");
    EXPECT_TRUE(shows("The requested scoreboard does not exist yet."));
}

}  // namespace
}  // namespace drunvald
