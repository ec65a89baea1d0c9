/*
 * Plays short levels through the level flow and checks what reaches the scene, camera, guardian,
 * popup and stored state: waves and demon warnings, tours to new spawn points, the end of a level,
 * conversations and cutscenes. A test starts a level from JSON fields, moves the clock with wait()
 * and reads the fakes' records; some call the flow's parts directly. Where a test restarts the
 * level for several cases, it resets those records itself, and the order of reset, start and wait
 * matters.
 */
#include <gmock/gmock.h>

#include "items/item_keys.h"
#include "tests/battle/flow/flow_fixture.h"

namespace drunvald {
namespace {

using testing::ElementsAre;

class LevelFlowTest : public FlowTest {
protected:
    LevelFlowTest() { scene.guardianHere = &guardian; }

    /// The conversation window that is open, if any.
    ConversationWindow* openWindow() const {
        // Looks at the direct children of the view only and gives the first window found, so a
        // window left over from an earlier case would be taken for the current one.
        for (DisplayObject& child : view) {
            if (auto* window = dynamic_cast<ConversationWindow*>(&child)) return window;
        }
        return nullptr;
    }
};

TEST_F(LevelFlowTest, WavesComeOnTheSpawnTimerAndWaitWhileTheBattleIsPaused) {
    // A delay of 4 gives a ring of 1000 and one of 2 a ring of 500, so a unit is 250. The second
    // wave is written in the object form, with its group under "1" and `number` 2 for two
    // crawlers.
    startLevel(
        R"("waves": [[{"id": 0, "delay": 4}], {"1": {"id": 1, "d": 2, "number": 2}, "ft": 2}], "types": [[2041], [2003]])",
        false, 2);
    EXPECT_THAT(display.rings, ElementsAre(1000));
    EXPECT_EQ(waveCount(level), 2);
    EXPECT_TRUE(flow->spawning.countdownRunning());

    wait(1300);  // the first monster comes on the fifth spawn tick
    ASSERT_EQ(field.monsters.size(), 1U);
    // Difficulty 2 puts the first monster at level 21, where the levels started with difficulty 0
    // begin at 1.
    EXPECT_THAT(scene.monsterLevels, ElementsAre(21));

    // The fixture's timer keeps calling monsterSpawn during the pause, so it is the flow that must
    // hold the wave back. Afterwards the two crawlers join the first monster, 1 + 2 = 3.
    scene.paused = true;
    wait(3000);
    EXPECT_EQ(field.monsters.size(), 1U);
    scene.paused = false;

    wait(3000);
    EXPECT_EQ(field.monsters.size(), 3U);
    EXPECT_THAT(display.rings, ElementsAre(1000, 500));
    EXPECT_THAT(display.hordes, ElementsAre(ElementsAre(kCrawler)));
    EXPECT_THAT(display.counters, ElementsAre(2, 2, 3));
    EXPECT_TRUE(flow->spawning.currentWave().finished);
}

// A guardian that senses demons is warned once, as the main wave within its reach of the last begins, and only in a
// level that keeps a treasure monster for its end.
TEST_F(LevelFlowTest, TheDemonWarningComesOnceNearTheEndOfALevelWithADemon) {
    constexpr std::string_view kFourWaves =
        R"("waves": [[{"id": 0, "delay": 0}], [{"id": 0}], [{"id": 0}], [{"id": 0}]])";
    struct Case {
        std::optional<double> detection;
        std::string treasure;
        std::vector<int> warnedAt;
    };
    // With four waves a reach of 1 warns at wave 4 - 1 = 3 and a reach of 2 at 4 - 2 = 2. A reach
    // of 9 goes past the start of the level and still warns at 2, not sooner. Without a detection
    // value, or without `TMs`, no warning comes.
    for (const Case& test : std::vector<Case>{{1, R"(, "TMs": [{"id": 2000}])", {3}},
                                              {2, R"(, "TMs": [{"id": 2000}])", {2}},
                                              {9, R"(, "TMs": [{"id": 2000}])", {2}},
                                              {std::nullopt, R"(, "TMs": [{"id": 2000}])", {}},
                                              {2, "", {}}}) {
        guardian.detection = test.detection;
        display = {};
        startLevel(std::string(kFourWaves) + test.treasure);
        std::vector<int> warnedAt;
        // Stepping one spawn tick at a time ties a warning to the wave that is current right after
        // it. Forty ticks of 250 make 10 seconds, enough for the last wave to finish.
        for (int tick = 0; tick < 40; ++tick) {
            const int before = display.demonWarnings;
            wait(BattleSpawning::kSpawnTick);
            if (display.demonWarnings > before) warnedAt.push_back(flow->spawning.currentWave().index);
        }
        EXPECT_EQ(warnedAt, test.warnedAt) << test.treasure;
        EXPECT_TRUE(flow->spawning.currentWave().finished);
    }
}

TEST_F(LevelFlowTest, TheStartDataMarksTheTreasureOnlyInAnAdventureThatKeepsLevelRecords) {
    startLevel(R"("waves": [[{"id": 0}]], "treasure_map": "icypath")");
    EXPECT_TRUE(state.advbox.slot(1)["levelCompletion"].isNull());

    // The existing record makes the difference: with `levelCompletion` present the treasure is
    // added to it, and the entry already there must survive.
    state.advbox.slot(1).set("levelCompletion", Value::object({{"spidercaves1", 1}}));
    startLevel(R"("waves": [[{"id": 0}]], "treasure_map": "icypath")");
    EXPECT_EQ(state.advbox.slot(1)["levelCompletion"]["treasure_map"].asString(), "icypath");
    EXPECT_EQ(state.advbox.slot(1)["levelCompletion"]["spidercaves1"].asInt(), 1);
}

TEST_F(LevelFlowTest, BadWavesAreSkippedTheLastOneRepeatsAndTheTownStaysQuiet) {
    struct Case {
        const char* name;
        const char* fields;
        bool town;
        std::vector<int> firstLevels;
        bool finished;
        std::size_t errors;
    };
    // The expected levels: wave one at 1, wave two at 1 + 5 = 6 by its `wd`. Repeating the second
    // wave goes on with 7 and 8; repeating the first gives 1 + 1 = 2 and 1 + 2 = 3.
    const Case cases[] = {
        {"repP past the table repeats the last wave, ever harder",
         R"("waves": [[{"id": 0, "d": 0}], {"1": 1, "wd": 5}], "infM": 1, "repP": 9)",
         false,
         {1, 6, 7, 8},
         false,
         0},
        {"repP below 1 is taken as 1, and a cycle of one wave repeats it",
         R"("waves": [[{"id": 0, "d": 0}], {"1": 1, "wd": 5}], "infM": 1, "repP": -3)",
         false,
         {1, 6, 2, 3},
         false,
         0},
        {"an empty wave and an unknown monster are skipped",
         R"("waves": [[{"id": 0, "d": 0}], [], [{"id": 7}, 1]])",
         false,
         {1, 1},
         true,
         2},
        {"the town spawns nothing from its waves and never ends",
         R"("waves": [[{"id": 0, "d": 0}], [], [1]])",
         true,
         {},
         false,
         0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        clearField();
        scene.monsterLevels.clear();
        log = Log();
        startLevel(test.fields, test.town);
        wait(5000);
        // Only the first levels are compared, as an endless run keeps spawning during the 5
        // seconds. Taking the smaller size keeps the range inside the recorded levels when too few
        // monsters came; the size check below then fails instead.
        const std::size_t compared = std::min(scene.monsterLevels.size(), test.firstLevels.size());
        EXPECT_EQ(std::vector(scene.monsterLevels.begin(), scene.monsterLevels.begin() + compared), test.firstLevels);
        EXPECT_GE(scene.monsterLevels.size(), test.firstLevels.size());
        EXPECT_EQ(flow->spawning.currentWave().finished, test.finished);
        // The skipping case expects two errors, one for the empty wave and one for id 7, which
        // typeConv does not hold; the plain 1 behind it still spawns.
        EXPECT_EQ(log.errors().size(), test.errors);
    }
}

TEST_F(LevelFlowTest, ATimelineChangeToursItsNewSpawnPointAndLeavesThePauseMenusPauseAlone) {
    plan = sketch({"S......E", "........", "x......."});
    // The first cell of the third row gets a variant for timeline 2. `rows` counts from 0, while
    // grid positions count from 1 with the column first, so rows[2][0] is the cell {1, 3} below.
    plan.rows[2][0].variants[2] = {.id = -10};
    makeBoard(false, 2);
    startLevel(R"("waves": [[{"id": 0, "d": 0}], [{"id": 0, "d": 40}]], "uTL": [2])");
    wait(1000);  // the second main wave begins, and with it timeline 2

    ASSERT_EQ(grid->pathing().spawnPoints.size(), 2U);
    const Vec2 opened = grid->gridToPixelCoords({1, 3});
    EXPECT_TRUE(scene.holders.contains(PauseHolder::Tour));
    EXPECT_TRUE(flow->movementShade.isUp());
    ASSERT_EQ(camera.flights.size(), 1U);
    // The camera position is the top left corner of what is seen. At a zoom of 2 half a screen
    // covers half as many board pixels, so on a screen 1280 wide the camera goes 640 / 2 = 320
    // left of the point, which puts it in the middle.
    EXPECT_EQ(camera.flights[0], opened - frame.screen.centre() / camera.zoomFactor());

    scene.menuOpen = true;  // the player opens the pause menu meanwhile
    // One step there and one back; the tour then drops its own pause while the open menu keeps the
    // battle paused.
    wait(CameraTour::kStepTime * 2);
    EXPECT_EQ(camera.flights.size(), 2U);  // and back where it was
    EXPECT_TRUE(scene.holders.empty());
    EXPECT_TRUE(scene.isPaused());
    EXPECT_FALSE(flow->movementShade.isUp());

    // Without the setting, no tour and no pause.
    state.databox.set("goToNewSpawnPoints", false);
    flow->tour.moveToNewSpawnpoints({opened});
    EXPECT_TRUE(scene.holders.empty());
}

TEST_F(LevelFlowTest, ATourThatCutsShortAPausingOneLetsTheBattleMoveAgain) {
    makeBoard(false, 2);
    startLevel(R"("waves": [[{"id": 0, "d": 0}]])");
    const Vec2 point = grid->gridToPixelCoords({2, 1});
    flow->tour.moveToNewSpawnpoints({point});
    EXPECT_TRUE(scene.holders.contains(PauseHolder::Tour));

    wait(CameraTour::kStepTime / 2);
    // This tour starts half a step into the first, which never reaches its own end, so the first
    // one's pause has to be released at this call.
    flow->tour.moveToNewSpawnpoints({point}, true);  // the tutorial's tour, which keeps the battle running
    EXPECT_FALSE(scene.isPaused());
    wait(CameraTour::kStepTime * 3);
    EXPECT_FALSE(flow->tour.isRunning());
    EXPECT_FALSE(scene.isPaused());

    // The other way round, the pausing tour holds the battle until its own end.
    flow->tour.moveToNewSpawnpoints({point}, true);
    flow->tour.moveToNewSpawnpoints({point});
    EXPECT_TRUE(scene.isPaused());
    wait(CameraTour::kStepTime * 3);
    EXPECT_FALSE(scene.isPaused());
}

TEST_F(LevelFlowTest, TheEndCheckWinsLosesAndEndsEndlessRunsAsWins) {
    struct Case {
        const char* name;
        const char* fields;
        int lives;
        bool fieldCleared;
        bool isWin;
        bool endless;
    };
    const Case cases[] = {
        {"the last monster is gone with lives left", R"("waves": [[{"id": 0, "d": 0}]])", 3, true, true, false},
        {"the lives ran out", R"("waves": [[{"id": 0, "d": 0}]])", 0, false, false, false},
        {"an endless run ends as a win", R"("waves": [[{"id": 0, "d": 0}], [1]], "infM": 1)", 0, false, true, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        popup.shown.clear();
        // The pause left by the end of the last case would hold back the next level's monsters.
        scene.holders.clear();
        scene.infobarShown = true;
        scene.tmse = 800;
        startLevel(test.fields);
        wait(600);
        scene.lives = test.lives;
        if (test.fieldCleared) clearField();
        wait(EndOfLevel::kCheckInterval * 2);

        // In the lost case this call must not turn the result into a win, and in no case may it
        // show a second popup.
        flow->levelEnd.endLevelWin();  // a late win changes nothing of the decided level
        ASSERT_EQ(popup.shown.size(), 1U);
        const BattleOutcome& outcome = popup.shown.front();
        EXPECT_EQ(outcome.isWin, test.isWin);
        EXPECT_EQ(outcome.saveLevelText, "peak1d0");
        ASSERT_EQ(outcome.infinityStructure.has_value(), test.endless);
        if (test.endless) {
            // Where the run stood when it ended, past the two waves of the table.
            EXPECT_EQ(outcome.infinityStructure->index, flow->spawning.currentWave().index);
            EXPECT_GT(outcome.infinityStructure->index, 2);
            EXPECT_EQ(outcome.infinityStructure->tmse, 800);
        }
        EXPECT_TRUE(scene.holders.contains(PauseHolder::LevelEnd));
        EXPECT_TRUE(flow->movementShade.isUp());
        EXPECT_FALSE(scene.infobarShown);
        EXPECT_TRUE(flow->levelEnd.hasEnded());
        clearField();
    }
}

TEST_F(LevelFlowTest, TreasureMonstersComeLastAndTheLevelCannotBeLostMeanwhile) {
    const std::string treasure =
        R"("waves": [{"1": {"id": 0, "d": 0}, "wd": 3}], "TMs": [{"id": 2041, "hp": 2}, {"id": 99999}])";
    // Brings a level to its treasure phase: the first wave spawns within 600, the field is
    // cleared, and the next end check sends the treasure monsters instead of the win.
    const auto enterTreasurePhase = [&] {
        clearField();
        popup.shown.clear();
        scene.holders.clear();
        startLevel(treasure);
        wait(600);
        clearField();
        wait(EndOfLevel::kCheckInterval);
    };

    guardian.guardianRecord = {.level = 7, .experience = 300};
    enterTreasurePhase();
    ASSERT_EQ(field.monsters.size(), 1U);  // the record without a monster row is skipped
    EXPECT_TRUE(flow->levelEnd.immunity());
    EXPECT_TRUE(popup.shown.empty());
    clearField();
    wait(EndOfLevel::kCheckInterval);
    EXPECT_TRUE(popup.shown.empty());  // the win waits a moment after the last treasure monster
    wait(EndOfLevel::kTreasureWinDelay);
    ASSERT_EQ(popup.shown.size(), 1U);
    EXPECT_TRUE(popup.shown.front().isWin);
    EXPECT_EQ(state.advbox.slot(1)["guardianLevel"].asInt(), 7);

    // A monster that gets through in this phase only brings the win nearer.
    enterTreasurePhase();
    // Set only after the phase has begun, since before it no lives left means a loss.
    scene.lives = 0;
    wait(EndOfLevel::kCheckInterval);
    ASSERT_EQ(popup.shown.size(), 1U);
    EXPECT_TRUE(popup.shown.front().isWin);
}

TEST_F(LevelFlowTest, AWinWhosePopupFailsGoesToTheMapAndLeavesAPendingMessageAlone) {
    state.lookupTable.set("updateID", 7);
    state.npcTable.set("marble1", 2);
    state.npcTable.set("update", "marble1");
    guardian.guardianRecord.expReceivedThisLvl = 119.6;
    popup.fails = true;
    startLevel(R"("waves": [[{"id": 0, "d": 0}]])");

    // A report is still waiting in the journal. The win must neither overwrite it nor clear the
    // list in `update`, whose conversation is not in that report.
    state.databox.set(kLevelResultJournalKey, "|7|40|peak0| E");
    flow->levelEnd.endLevelWin();
    EXPECT_EQ(state.databox[kLevelResultJournalKey].asString(), "|7|40|peak0| E");
    EXPECT_EQ(state.npcTable["update"].asString(), "marble1");

    state.databox.set(kLevelResultJournalKey, "");
    // After the failed popup a second win call is carried out again. The report now holds the
    // update id 7, the experience 119.6 rounded to 120, the level and `marble1` with its state 2,
    // and `update` can be cleared because the report carries its content.
    flow->levelEnd.endLevelWin();
    EXPECT_EQ(state.databox[kLevelResultJournalKey].asString(), "|7|120|peak1|marble1:2, E");
    EXPECT_TRUE(state.npcTable["update"].isNull());
    EXPECT_THAT(scene.worldMaps, ElementsAre(1, 1));
}

TEST_F(LevelFlowTest, AGameKilledWhileTheFallbackReportIsStoredLosesNoConversation) {
    state.npcTable.set("marble1", 2);
    state.npcTable.set("update", "marble1");
    popup.fails = true;
    startLevel(R"("waves": [[{"id": 0, "d": 0}]])");
    std::vector<std::map<std::string, std::string, std::less<>>> disks;
    // Copies all stored files after each write, so that each copy is what a game killed at that
    // moment would find.
    outside.documents.afterWrite = [&] { disks.push_back(outside.documents.files); };
    flow->levelEnd.endLevelWin();
    outside.documents.afterWrite = {};
    ASSERT_GE(disks.size(), 2U);

    for (size_t k = 0; k < disks.size(); ++k) {
        FakeSystem device;
        device.documents.files = disks[k];
        GameState restarted(device.system);
        const bool isStillListed = restarted.npcTable["update"].stringOr("") == "marble1";
        const bool isReported =
            restarted.databox[kLevelResultJournalKey].stringOr("").find("marble1:2,") != std::string::npos;
        // The report must reach the disk before the list is cleared. Between the two writes a
        // conversation may stand in both places, which is accepted; standing in neither would lose
        // it.
        EXPECT_TRUE(isStillListed || isReported) << "killed after write " << k + 1;
    }
}

TEST_F(LevelFlowTest, AWinAfterTheSceneIsGoneTouchesNothing) {
    startLevel(R"("waves": [[{"id": 0, "d": 0}]])");
    scene.alive = false;
    outside.audio.played.clear();
    flow->levelEnd.endLevelWin();
    EXPECT_TRUE(popup.shown.empty());
    EXPECT_TRUE(outside.audio.played.empty());
    EXPECT_TRUE(state.advbox.slot(1)["guardianLevel"].isNull());
    EXPECT_TRUE(scene.worldMaps.empty());
}

TEST_F(LevelFlowTest, AClosingAnswerStoresTheStateAndListsItForTheServer) {
    startLevel(R"("waves": [[{"id": 0, "d": 0}]])");
    state.npcTable.set("update", "elder1");
    const std::optional<CutsceneTable> story = library.cutscene("mountainpeak4");
    ASSERT_TRUE(story);
    const Conversation& mountaineer = story->conversations.find("conversation1")->second;
    int completed = 0;
    flow->movementShade.put();
    // The Ref turns empty when the window is gone, which the check after the closing answer relies
    // on.
    Ref<ConversationWindow> window =
        flow->startNewConversation({mountaineer, story->commonTexts, "Brannoc", [&completed] { ++completed; }});

    ASSERT_TRUE(window);
    EXPECT_EQ(window->text().text(), frame.translate("Marble_Greeting"));
    EXPECT_EQ(window->answers().size(), 2U);
    // An answer that leads on replaces the list of answers, so index 0 below belongs to the new
    // page. Nothing is stored until an answer closes the conversation.
    window->answers()[1]->trigger();  // what marble?
    EXPECT_EQ(window->text().text(), frame.translate("Marble_What2"));
    EXPECT_TRUE(state.npcTable["marble1"].isNull());

    window->answers()[0]->trigger();  // take it
    tick();
    EXPECT_FALSE(window);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(state.npcTable["marble1"].asInt(), 1);
    EXPECT_EQ(state.npcTable["update"].asString(), "elder1,marble1");
    EXPECT_FALSE(flow->movementShade.isUp());

    // The town's elder greets a new guardian over a shade of his own.
    EXPECT_FALSE(flow->startTownConversation("nobody", {}, true));
    ASSERT_TRUE(flow->startTownConversation(
        "elder_trabarg", [&completed] { ++completed; }, true));
    EXPECT_TRUE(flow->movementShade.isUp());
    window = openWindow();
    ASSERT_TRUE(window);
    window->answers()[0]->trigger();
    window->answers()[1]->trigger();
    EXPECT_EQ(state.npcTable["elder1"].asInt(), 2);
    EXPECT_EQ(completed, 2);
    EXPECT_FALSE(flow->movementShade.isUp());

    // Putting it off stores nothing; and a conversation without a completion of its own wins the level.
    window = flow->startNewConversation({mountaineer, story->commonTexts});
    window->answers()[0]->trigger();
    window->answers()[1]->trigger();
    // The third conversation adds nothing: the second `elder1` comes from the talk with the town's
    // elder, and the list keeps repeated names.
    EXPECT_EQ(state.npcTable["update"].asString(), "elder1,marble1,elder1");
    ASSERT_EQ(popup.shown.size(), 1U);
    EXPECT_TRUE(popup.shown.front().isWin);
}

TEST_F(LevelFlowTest, ACutSceneWalksTalksAndWinsLeavingNoTimerBehind) {
    startLevel(R"("waves": [[{"id": 0, "d": 0}]])");
    // The spawn timer would blur the count: with it gone, pendingCount shows whether the cutscene
    // leaves a timer of its own.
    spawnTimer.cancel();
    tick();
    const int timersBefore = engine.timers.pendingCount();
    ASSERT_TRUE(flow->playCutScene("mountainpeak4"));
    EXPECT_TRUE(scene.holders.contains(PauseHolder::CutScene));
    EXPECT_EQ(guardian.deselected, 1);

    wait(CutscenePlayer::kFadeTime + 100);
    // The cells lie outside the small board of 8 by 2; FakeGuardian accepts any point, so only the
    // converted coordinates are compared.
    EXPECT_EQ(guardian.placedAt, grid->gridToPixelCoords({13, 9}));
    EXPECT_TRUE(camera.locked);
    wait(2 * FakeGuardian::kWalkTime + 100);
    EXPECT_THAT(guardian.walkedTo, ElementsAre(grid->gridToPixelCoords({13, 11}), grid->gridToPixelCoords({9, 11})));
    EXPECT_EQ(guardian.facing, -1);

    ConversationWindow* window = openWindow();
    ASSERT_TRUE(window);
    window->answers()[1]->trigger();
    EXPECT_TRUE(flow->movementShade.isUp());
    window->answers()[0]->trigger();
    EXPECT_TRUE(flow->movementShade.isUp());  // put back for what is left of the walk

    // The win comes within the trigger of the closing answer, with no wait between.
    ASSERT_EQ(popup.shown.size(), 1U);
    EXPECT_TRUE(popup.shown.front().isWin);
    EXPECT_FALSE(flow->cutscenes.isPlaying());
    EXPECT_FALSE(camera.locked);
    wait(1000);
    EXPECT_EQ(engine.timers.pendingCount(), timersBefore);
}

TEST_F(LevelFlowTest, TheMarbleChoosesTheWalkAndAStuckWalkStillWins) {
    struct Case {
        const char* name;
        std::optional<int> marble;
        bool arrives;
        std::optional<GridPos> firstStep;
        double waited;
    };
    const Case cases[] = {
        {"no marble yet: the road to the west bend", {}, true, GridPos{13, 11}, 1000},
        {"the marble in the bag: up to the gate", 1, true, GridPos{14, 6}, 1000},
        {"the marble's fate decided: no walk fits and the level is won", 2, true, {}, 0},
        {"a walk that never arrives times out", {}, false, GridPos{13, 11}, CutscenePlayer::kWalkTimeout + 500},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        startLevel(R"("waves": [[{"id": 0, "d": 0}]])");
        popup.shown.clear();
        guardian.walkedTo.clear();
        guardian.arrives = test.arrives;
        // A null value clears the state that the case before left in `marble1`.
        state.npcTable.set("marble1", test.marble ? Value(*test.marble) : Value());
        flow->playCutScene();
        // With a fitting walk the win has to wait; without one it may come during the call itself.
        if (test.firstStep) {
            EXPECT_TRUE(popup.shown.empty());
        }
        wait(CutscenePlayer::kFadeTime + test.waited);

        if (test.firstStep) {
            ASSERT_FALSE(guardian.walkedTo.empty());
            EXPECT_EQ(guardian.walkedTo.front(), grid->gridToPixelCoords(*test.firstStep));
        } else {
            EXPECT_TRUE(guardian.walkedTo.empty());
        }
        if (!test.arrives || !test.firstStep) {
            EXPECT_EQ(popup.shown.size(), 1U);
        }
        // Removed by hand, because the view outlives the restarted level and openWindow() would
        // find this window again.
        if (ConversationWindow* window = openWindow()) window->remove();
    }
}

}  // namespace
}  // namespace drunvald
