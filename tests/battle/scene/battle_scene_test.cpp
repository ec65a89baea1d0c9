/*
 * Plays whole battles through the real scene and checks what the player would see: waves,
 * countdowns, pauses, pay, popups, sounds and what stays behind after leaving. A test enters a
 * level with start data in the server's form, moves the game on with ticks and waits, and then
 * reads the scene, its bars or the fake server and audio. The reference that enter() returns
 * belongs to the scene current at that moment, so it must not be used once another scene has
 * replaced it. Tests that play several rounds mostly go to the blank level_select scene and tick
 * in between, so that the old battle is gone before the next one is built. Settings, texts and
 * level files are changed before entry, because the scene is built from them.
 */
#include "battle/flow/level_flow.h"
#include "battle/flow/wave_announcements.h"
#include "battle/input/battle_hud.h"
#include "board/progress/countdown_ring.h"
#include "board/stage/tower.h"
#include "encyclopaedia/wiki_popup.h"
#include "hud/infobar.h"
#include "hud/pause_sidebar.h"
#include "hud/statusbar.h"
#include "hud/upgrade_overlay.h"
#include "tests/battle/scene/battle_scene_fixture.h"
#include "tests/support/screenshots.h"
#include "town/rules/town_box.h"

namespace drunvald {
namespace {

constexpr ElementId kArrowTower = 1001;

// Gives -1 when the status bar holds no such counter, so a missing counter shows up as a failed
// comparison instead of a null access.
double counterValue(BattleScene& scene, CounterId id) {
    const StatusbarCounter* counter = scene.statusbar().findItemByID(id);
    return counter ? counter->value : -1;
}

TEST_F(BattleSceneTest, TheWavesSpawnTheirMonstersWalkAndATowerKillsThem) {
    BattleScene& battle = enter();
    ASSERT_TRUE(battle.isPlayable());
    ASSERT_NE(battle.guardian(), nullptr);
    EXPECT_EQ(battle.field().allies.front().get(), battle.guardian());
    EXPECT_EQ(counterValue(battle, CounterId::Wave), 1);
    EXPECT_TRUE(battle.progressRing()->getIsVisible());

    // The helper waits for the towers to stand and throws if fewer than six do, so only their kind
    // is left to check here.
    for (const Tower* tower : buildTowersBesideTheWay(kArrowTower, 6)) EXPECT_EQ(tower->id, kArrowTower);
    wait(3000);
    ASSERT_FALSE(monsters().empty()) << "the first wave did not come";
    const std::vector<Vec2> start = positions();
    wait(1000);
    EXPECT_NE(positions(), start) << "the monsters stand still";

    // Read after the building, which sets the scraps to 100000 and then spends from them. From
    // here on a higher figure can only come from rewards.
    const double metal = battle.scores().metalScraps;
    wait(60000);
    EXPECT_GT(battle.scores().tmse, 0) << "no kill was rewarded";
    EXPECT_GT(battle.scores().metalScraps, metal);
    EXPECT_EQ(counterValue(battle, CounterId::Money), battle.scores().metalScraps);
    // The index counts main waves from 1, as the counter check after entry shows, so 2 means that
    // the second wave has had its turn.
    EXPECT_GE(battle.currentWave().index, 2);
}

// A main wave with a focus group hangs the horde's banner under the status bar, listing the group's monsters, and
// fades it away; a guardian that senses demons sees the treasure demon's sign near the end of a level that keeps one.
TEST_F(BattleSceneTest, TheHordesBannerAndTheDemonsSignStandOverTheBattle) {
    // The second wave is an object instead of a list. Its group has two types of monster, 2002 and
    // 2003, which is why the banner is expected to carry two buttons. The entry under "TMs" names
    // the treasure demon that the sign announces.
    constexpr std::string_view kHordeAndDemon =
        R"({"waves":[[{"id":0,"number":1,"delay":4}],{"1":{"id":1,"number":2,"delay":40},"ft":2}],)"
        R"("types":[[2001],[2002,2003]],"typeConv":[2001,2002,2003],"items":[],"TMs":[{"id":2000,"it":[]}],"diff":0})";
    for (const char* language : {"english", "german"}) {
        state.databox.set("language", language);
        state.texts.initializeLanguage();
        BattleScene& battle = enter("spidercaves2", 1, kHordeAndDemon);
        // Written straight into the guardian's figures before the first wait, so that the demon
        // sense is already there when the sign is due.
        battle.guardian()->itemStats.itemStats["demon_detection"] = 2;
        ASSERT_TRUE(battle.announcements());
        EXPECT_FALSE(battle.announcements()->banner());
        wait(2000);  // the first monster comes, and the second wave's countdown begins

        const Group* banner = battle.announcements()->banner();
        ASSERT_TRUE(banner) << "the horde was not announced";
        EXPECT_TRUE(banner->isVisible);
        EXPECT_EQ(battle.announcements()->hordeButtons().size(), 2U);
        const Bounds bar = battle.statusbar().barBounds();
        EXPECT_NEAR(banner->contentBounds().yMin, bar.yMax, 1) << "the banner hangs right under the status bar";
        ASSERT_TRUE(battle.announcements()->demonSign());
        EXPECT_TRUE(battle.announcements()->demonSign()->isVisible);
        saveScreenshot(*this, std::string("battle_horde_banner_") + language);

        // The full showing time and the fade, with 500 to spare. The banner is hidden and not
        // removed, so the pointer taken above can still be asked for its visibility.
        wait(WaveAnnouncements::kBannerShown + WaveAnnouncements::kBannerFade + 500);
        EXPECT_FALSE(banner->isVisible);
        EXPECT_TRUE(battle.announcements()->demonSign()->isVisible) << "the sign stays until the battle ends";
        engine.scenes.gotoScene("level_select");
        tick(3);
    }
}

// An endless level counts on past its last wave, out of 999; a repeated wave comes at once, without the ring's
// countdown and without a bonus for skipping it.
TEST_F(BattleSceneTest, AnEndlessRunCountsOnPastItsLastWaveAndItsRepeatsComeWithoutACountdown) {
    // Only two waves are defined, so every index above 2 in this run is a repeat. With "infM" set,
    // the counter shows 999 as its total in place of 2.
    constexpr std::string_view kEndless =
        R"({"waves":[[{"id":0,"number":1,"delay":4}],[{"id":0,"number":1,"delay":8}]],)"
        R"("types":[[2001]],"typeConv":[2001],"items":[],"infM":1,"diff":0})";
    BattleScene& battle = enter("spidercaves2", 1, kEndless);
    const StatusbarCounter& counter = *battle.statusbar().findItemByID(CounterId::Wave);
    EXPECT_EQ(counter.text->text(), "1/999");
    bool ringRanForARepeat = false;
    // Bounded by 40 spawn ticks, so a run that gets stuck ends in the assertion below and not in
    // an endless loop. The two delays of 4 and 8 leave ample room to reach the fourth wave.
    for (int tick = 0; tick < 40 && battle.currentWave().index < 4; ++tick) {
        wait(BattleSpawning::kSpawnTick);
        // The second wave may still run the ring, since it is a defined wave with a countdown of
        // its own. Only indices 3 and up count against the rule.
        if (battle.currentWave().index > 2 && battle.progressRing()->getIsVisible()) ringRanForARepeat = true;
    }
    ASSERT_EQ(battle.currentWave().index, 4);
    EXPECT_FALSE(ringRanForARepeat);
    // Skipping a running countdown pays BattleScene::kSkipBonusBase and more scraps would show
    // here, so an unchanged amount proves that the call found no countdown.
    const double metal = battle.scores().metalScraps;
    battle.nextWave();
    EXPECT_EQ(battle.scores().metalScraps, metal) << "a repeat has no countdown to skip";
    wait(BattleSpawning::kSpawnTick);
    EXPECT_EQ(counter.text->text(), "4/999");
    saveScreenshot(*this, "battle_endless_counter");
}

// The pause menu's aim for snipers holds for the towers built after it, also when it changes during the battle.
/// The first level of the caves with recipes for `waves` main waves; its checkpoint's board opens at indices 2 and 3.
std::string cavesWithRecipes(int waves) {
    // Two waves give the same recipe twice inside wavegenerator. The comma after the last one is
    // legal in a Lua table, so it needs no special case.
    std::string recipes;
    for (int wave = 0; wave < waves; ++wave) recipes += "{ wvs = 1, totalDif = 4, delay = 20 }, ";
    return "return { map = 2, types = { { 2001 } }, wavegenerator = { " + recipes +
           "}, useTimelineOffset = 0, useTimelineChanges = { 2 } }";
}

// The server's data stays the same in each case, so the number of recipes in the level file alone
// decides. One recipe leaves out both later states, two let in state 2 but not state 3, and five
// let in both.
TEST_F(BattleSceneTest, TheBoardTakesLaterStatesUpToTheLevelsRecipesWhateverTheServerSends) {
    const struct {
        int recipes;
        bool opensLater;
    } cases[] = {{1, false}, {2, true}, {5, true}};
    for (const auto& c : cases) {
        // Has to be in place before enter(), which builds the board from the level file. Each
        // round overwrites the file of the round before.
        fakes.resources.files["levels/spidercaves2.table"] = cavesWithRecipes(c.recipes);
        BattleScene& battle = enter();  // always two main waves from the server
        // A state is stored with the elements that it changes, so one element with the index in
        // its timeline is enough. The list of blocks can hold empty entries, hence the null check.
        const auto holdsState = [&battle](int index) {
            return std::ranges::any_of(battle.board()->blocks(), [index](const Ref<BoardElement>& element) {
                return element && element->timeline.contains(index);
            });
        };
        EXPECT_EQ(holdsState(2), c.opensLater) << c.recipes << " recipes";
        EXPECT_EQ(holdsState(3), c.recipes >= 3) << c.recipes << " recipes";
        // The second main wave names state 2: a level of one recipe keeps its board as it was.
        const std::vector<Vec2> before = [&battle] {
            // Copies the centres before the wave changes, because a new board state can alter the
            // live list of spawn points. Only the number of points is compared later.
            std::vector<Vec2> points;
            for (const SpawnPoint& point : battle.board()->grid.pathing().spawnPoints) points.push_back(point.centre);
            return points;
        }();
        // Skips the countdown, so the second wave and the board state it names arrive without
        // waiting out its delay.
        battle.nextWave();
        wait(3000);
        EXPECT_EQ(battle.currentWave().index, 2);
        // Opening state 2 changes how many spawn points the board has. With one recipe the number
        // stays equal and false is expected; with two or five it differs.
        EXPECT_EQ(battle.board()->grid.pathing().spawnPoints.size() != before.size(), c.opensLater)
            << c.recipes << " recipes";
        engine.scenes.gotoScene("level_select");
        tick(3);
    }
}

TEST_F(BattleSceneTest, NewSnipersTakeTheAimThatThePauseMenuChose) {
    constexpr ElementId kSniperTower = 1002;
    // The stored setting is the starting value: the first sniper must take it without anyone
    // touching the pause menu.
    state.databox.set("defaultTargetingMode", "Strongest");
    BattleScene& battle = enter();
    EXPECT_EQ(buildTowersBesideTheWay(kSniperTower, 1).front()->targetingMode, TargetingMode::Strongest);

    click(*battle.hud()->pauseButton());
    tick();
    click(battle.sidebar()->targetingModeButton());  // on to "Furthest"
    click(*battle.sidebar()->resumeButton());
    // Gives the sidebar time to close and the battle time to run again. The next build waits for
    // its tower to stand, which a paused battle would never let happen, so the pause is ruled out
    // first.
    wait(1000);
    ASSERT_FALSE(battle.isPaused());
    // The helper looks only for free building spots. The first sniper has taken the nearest one,
    // so this call builds a second tower on the next spot and leaves the first alone.
    EXPECT_EQ(buildTowersBesideTheWay(kSniperTower, 1).front()->targetingMode, TargetingMode::Furthest);
}

// Differs from enter() in that the level's parameters and its wave table pass through the loading
// scene first. Monsters after the wait show that the waves arrived at the battle intact.
TEST_F(BattleSceneTest, TheLevelPopupsWayThroughTheLoadingSceneOpensThePlayableBattle) {
    enterThroughTheLoadingScene();
    ASSERT_EQ(current(), BattleScene::kName);
    EXPECT_TRUE(scene().isPlayable());
    wait(5000);
    EXPECT_FALSE(monsters().empty());
}

// The popup is still there 1000 after the reply and gone after 2000, so the hold must end between
// these two points. A change of the hold time has to stay in that window or move both waits.
TEST_F(BattleSceneTest, ANewBattleHoldsItsWaitPopupAWhileAfterAReply) {
    enter();
    const std::string waiting = state.texts.translate("Connecting_to_server_please_wait");
    requests.createRequest({.key = "any", .path = "/game/ping/", .body = "B ann|4f none E"});
    tick();
    ASSERT_TRUE(findText(waiting));
    fakes.http.answer("OK");
    tick();
    wait(1000);
    EXPECT_TRUE(findText(waiting));
    wait(1000);
    EXPECT_FALSE(findText(waiting));
}

TEST_F(BattleSceneTest, TheWinsCelebrationGetsTheFigureOfEveryTowerThatHasOne) {
    BattleScene& battle = enter();
    int figures = 0;
    int pictures = 0;
    for (const ElementRow& row : advancedItems()) {
        const ImageSheet* sheet = battle.towerSheet(row);
        // Checks both directions at once: a row with a sprite must give a sheet, and a row without
        // one must give null.
        EXPECT_EQ(sheet != nullptr, row.sprite.has_value()) << row.name;
        // The conditional yields one of the two variables itself, not a copy, so the increment
        // lands in the matching counter.
        ++(row.sprite ? figures : pictures);
    }
    // The archers have a figure, the plain towers a picture: both kinds are looked at.
    EXPECT_GT(figures, 0);
    EXPECT_GT(pictures, 0);
}

// Pauses are held by reason, and the battle runs again only when the last reason is released. With
// Menu and Tutorial both set, releasing Tutorial leaves it paused, and releasing Menu starts it.
// The second pause must not overwrite or drop what the first one froze.
TEST_F(BattleSceneTest, APauseStopsEverythingAndASecondPauseLosesNothing) {
    BattleScene& battle = enter();
    wait(4000);
    ASSERT_FALSE(monsters().empty());
    bool castLanded = false;
    // Started right before the pause, so nearly all of its 500 is still to run. The battle then
    // stands still for 4000 in all, and the cast may land only in the 1000 after the resume.
    battle.guardian()->timers.start("cast", 500, [&castLanded] { castLanded = true; });

    battle.setIsPaused(true, {.byUser = true, .reason = PauseReason::Menu});
    battle.setIsPaused(true, {.keepAudio = true, .reason = PauseReason::Tutorial});
    const std::vector<Vec2> frozen = positions();
    // A copy of the cursor, not a reference, so the live wave can be compared with its state at
    // the moment of the pause.
    const WaveCursor cursor = battle.currentWave();
    wait(3000);
    EXPECT_EQ(positions(), frozen);
    EXPECT_EQ(battle.currentWave().numberSpawned, cursor.numberSpawned);
    EXPECT_EQ(battle.currentWave().delayRemaining, cursor.delayRemaining);
    EXPECT_FALSE(castLanded);

    // The tutorial lets go, but the pause menu still holds the battle.
    battle.setIsPaused(false, {.keepAudio = true, .reason = PauseReason::Tutorial});
    EXPECT_TRUE(battle.isPaused());
    wait(1000);
    EXPECT_EQ(positions(), frozen);

    battle.setIsPaused(false, {.reason = PauseReason::Menu});
    EXPECT_FALSE(battle.isPaused());
    wait(1000);
    EXPECT_TRUE(castLanded) << "the second pause dropped the guardian's pending cast";
    EXPECT_NE(positions(), frozen);
}

// A new speed applies to countdowns set after the change. The one already running keeps its total
// length, since the ring shows the remaining time as a share of it.
TEST_F(BattleSceneTest, ADoubledMonsterSpeedHalvesTheCountdownsSetAfterIt) {
    BattleScene& battle = enter();
    const double firstCountdown = battle.currentWave().totalDelay;
    battle.monsterSpeedChanged(2);
    EXPECT_EQ(battle.currentWave().totalDelay, firstCountdown) << "a running countdown changed its length";

    // The second main wave waits 40 spawn ticks at normal speed.
    for (int step = 0; step < 400 && battle.currentWave().index < 2; ++step) wait(BattleSpawning::kSpawnTick);
    ASSERT_EQ(battle.currentWave().index, 2);
    // The delay of 40 divided by the speed of 2 gives 20.
    EXPECT_EQ(battle.currentWave().totalDelay, 20);
}

TEST_F(BattleSceneTest, GoingToTheBackgroundPausesWithTheMenuOpenAndTheMusicHeld) {
    BattleScene& battle = enter();
    wait(1000);
    // Makes sure that the music is running first. Otherwise the check after the suspend could pass
    // on audio that was never playing.
    ASSERT_FALSE(fakes.audio.isPaused);
    engine.window.applicationEvents(ApplicationEvent::Suspend);
    EXPECT_TRUE(battle.isPaused());
    EXPECT_TRUE(fakes.audio.isPaused) << "the music plays on in the background";
    ASSERT_NE(battle.sidebar(), nullptr);
    EXPECT_TRUE(battle.sidebar()->isShown());

    // The resume event leaves the pause in place, so the player comes back to the open menu and
    // decides when to go on.
    engine.window.applicationEvents(ApplicationEvent::Resume);
    wait(1000);
    EXPECT_TRUE(battle.isPaused()) << "coming back is no resume";
}

TEST_F(BattleSceneTest, LeavingAtAnyMomentLeavesNoTimerOrTransition) {
    // Takes the baseline on the blank scene, after 5000 for leftovers to run out. Every exit below
    // must come back to exactly these two counts.
    engine.scenes.gotoScene("level_select");
    tick(3);
    wait(5000);
    const int timers = engine.timers.pendingCount();
    const int transitions = engine.transitions.pendingCount();

    const auto leave = [&](BattleScene& battle, std::string_view when) {
        SCOPED_TRACE(when);
        // This reference does not keep the scene alive and turns empty when the scene is
        // destroyed. That is how the test sees that nothing still holds the old battle. The plain
        // reference `battle` must not be touched after the scene change.
        const Ref<Scene> left(battle);
        engine.scenes.gotoScene("level_select");
        tick(3);
        wait(5000);
        EXPECT_FALSE(left);
        EXPECT_EQ(engine.timers.pendingCount(), timers);
        EXPECT_EQ(engine.transitions.pendingCount(), transitions);
    };

    // Mid-battle, paused, with a tower shooting at the walking monsters.
    BattleScene& battle = enter();
    buildTowersBesideTheWay(kArrowTower, 1);
    wait(6000);
    ASSERT_FALSE(monsters().empty());
    // The exit happens during a pause, so timers that are held and not running have to be dropped
    // as well.
    battle.setIsPaused(true, {.reason = PauseReason::Tutorial});
    leave(battle, "mid-battle");

    // During a camera tour over the spawn points.
    BattleScene& touring = enter();
    wait(1000);
    std::vector<Vec2> points;
    for (const SpawnPoint& point : touring.board()->grid.pathing().spawnPoints) points.push_back(point.centre);
    // Started by hand with the board's own spawn points, so the exit is sure to fall within a
    // tour. The assertion that it is running guards against a tour that ended early.
    touring.flow()->tour.moveToNewSpawnpoints(points);
    wait(500);
    ASSERT_TRUE(touring.flow()->tour.isRunning());
    leave(touring, "during a tour");

    // While the first level's tutorial has its first popup open and its next steps waiting.
    BattleScene& taught = enter("spidercaves1");
    wait(600);
    ASSERT_NE(taught.firstLevelTutorial(), nullptr);
    leave(taught, "in the tutorial");
}

TEST_F(BattleSceneTest, BoardElementsKeepCountingTheirNumbersAcrossBattles) {
    // Reads the board of the current scene, so it has to be called while the battle in question is
    // still on.
    const auto numbers = [this] {
        std::vector<int> found;
        for (const Ref<BoardElement>& element : scene().board()->blocks()) {
            if (element) found.push_back(element->uniqueID);
        }
        // Sorting puts equal numbers side by side, the only place where adjacent_find sees them,
        // and makes the first and last entries the smallest and largest.
        std::ranges::sort(found);
        return found;
    };
    enter();
    const std::vector<int> first = numbers();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(std::ranges::adjacent_find(first), first.end());
    engine.scenes.gotoScene("level_select");
    tick(3);
    enter("spidercaves3");
    const std::vector<int> second = numbers();
    ASSERT_FALSE(second.empty());
    // The smallest number of the second board lies above the largest of the first, so no number is
    // used twice across the two battles.
    EXPECT_GT(second.front(), first.back());
}

// The border itself counts as outside: x = 0 and x = 1280 are silent on a screen 1280 wide, while
// 0.5 and 1279.5 are heard. The same holds for the height.
TEST_F(BattleSceneTest, OnlyWhatStandsStrictlyInsideTheScreenIsHeard) {
    const Size screen{1280, 720};
    const struct {
        Vec2 at;
        bool inside;
    } edges[] = {
        {{0, 360}, false},  {{1280, 360}, false},    {{640, 0}, false},  {{640, 720}, false},
        {{0.5, 0.5}, true}, {{1279.5, 719.5}, true}, {{-1, 360}, false},
    };
    for (const auto& c : edges) {
        EXPECT_EQ(BattleScene::isInsideScreen(c.at, screen), c.inside) << c.at.x << ", " << c.at.y;
    }

    // The guardian's voice, and every unit's, asks the scene through the map's view.
    BattleScene& battle = enter();
    Guardian& guardian = *battle.guardian();
    const Size view = frame.screen.size();
    const struct {
        Vec2 at;
        bool heard;
    } places[] = {{{5, 5}, true}, {{-5, view.height / 2}, false}, {{view.width / 2, view.height + 5}, false}};
    for (const auto& c : places) {
        SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y);
        // The places are given in screen coordinates, but the guardian stands in the map's space,
        // which moves with the camera. The point is therefore converted through its parent first,
        // and isOnScreen gets the map position back.
        guardian.setPosition(guardian.parent()->contentToLocal(c.at));
        EXPECT_EQ(battle.isOnScreen(guardian.position()), c.heard);
        // Empties what earlier rounds and the battle itself have played, so the check below
        // concerns this one call.
        fakes.audio.channels.clear();
        fakes.audio.played.clear();
        guardian.playSound("life_lost");
        EXPECT_EQ(!fakes.audio.played.empty(), c.heard);
    }
}

TEST_F(BattleSceneTest, LeavingCancelsEveryRunningTransitionAtOnce) {
    enter();
    wait(3000);  // monsters walk, the wave ring runs
    ASSERT_GT(engine.transitions.pendingCount(), 0);
    bool completed = false;
    // Hangs on a group under the engine's root and not under the battle, so it shows that leaving
    // cancels transitions outside the scene too. Its time of 10000 keeps it from ending by itself
    // before the exit.
    engine.transitions.to(engine.root.add<Group>(),
                          {.time = 10000, .alpha = 0, .onComplete = [&completed] { completed = true; }});
    engine.scenes.gotoScene("level_select");
    tick();
    EXPECT_EQ(engine.transitions.pendingCount(), 0);
    // Longer than the transition's whole time. A cancelled transition must not call onComplete,
    // neither at the cancelling nor when it would have ended.
    wait(11000);
    EXPECT_FALSE(completed);
}

TEST_F(BattleSceneTest, UnusableStartDataGivesAnAlertAndTheWayBackToTheMap) {
    struct Case {
        std::string_view level;
        int checkpoint;
        std::optional<std::string_view> startData;
    };
    // In order: no waves at all, an empty list of waves, a level that does not exist, and a
    // checkpoint that the level does not have.
    const Case cases[] = {
        {"spidercaves1", 1, R"({"types":[[2001]],"typeConv":[2001],"items":[]})"},
        {"spidercaves1", 1, R"({"waves":[],"types":[[2001]],"typeConv":[2001],"items":[]})"},
        {"nosuchlevel", 1, kTwoWaves},
        {"spidercaves1", 99, kTwoWaves},
    };
    for (const Case& bad : cases) {
        SCOPED_TRACE(bad.level);
        BattleScene& battle = enter(bad.level, bad.checkpoint, bad.startData);
        EXPECT_FALSE(battle.isPlayable());
        // A battle that could not start has no guardian, so code that reaches for it has to allow
        // for null.
        EXPECT_EQ(battle.guardian(), nullptr);
        ASSERT_NE(findText(state.texts.translate("LevelStartUnreadable")), nullptr);
        click("OK");
        tick(3);
        EXPECT_EQ(current(), "level_select");
    }
    // Nor does an entry without a level, such as a bare rebuild, crash.
    enterWith(Value::object({{"adventureID", 1}}));
    EXPECT_FALSE(scene().isPlayable());
}

TEST_F(BattleSceneTest, SkippingTheCountdownPaysOnceAndNeverTakesMoney) {
    BattleScene& battle = enter();
    const double metal = battle.scores().metalScraps;
    battle.nextWave();
    // Skipped right after entry, the first countdown pays exactly the base amount. The same sum is
    // added to tmse, which starts at 0.
    EXPECT_EQ(battle.scores().metalScraps, metal + BattleScene::kSkipBonusBase);
    EXPECT_EQ(battle.scores().tmse, BattleScene::kSkipBonusBase);
    EXPECT_FALSE(battle.progressRing()->getIsVisible());
    // The countdown is already gone, so this second call must neither pay again nor take anything.
    battle.nextWave();
    EXPECT_EQ(battle.scores().metalScraps, metal + BattleScene::kSkipBonusBase);
}

TEST_F(BattleSceneTest, TheEndOfTheLevelTakesTheInfoBarAwayWithTheBattle) {
    state.databox.set("infobar_isVisible", true);
    BattleScene& battle = enter();
    ASSERT_NE(battle.infobar(), nullptr);
    ASSERT_TRUE(battle.infobar()->isVisible);
    // Only sets the figure. The defeat is noticed by a check that runs at intervals, so the wait
    // has to be longer than one interval, and the pause then proves that the end was reached.
    battle.scores().remainingLives = 0;
    wait(EndOfLevel::kCheckInterval + 100);
    ASSERT_TRUE(battle.isPaused());
    EXPECT_FALSE(battle.infobar()->isVisible) << "the figures stay over the defeat popup";
}

// The battle stays when the window changes its shape: the info bar keeps right below the status bar, which takes its
// share of the new width, instead of staying where the old centre was.
TEST_F(BattleSceneTest, AfterAResizeTheInfoBarStaysRightBelowTheStatusBar) {
    state.databox.set("infobar_isVisible", true);
    BattleScene& battle = enter();
    ASSERT_NE(battle.infobar(), nullptr);
    const Bounds bar = battle.statusbar().barBounds();
    const Bounds info = battle.infobar()->contentBounds();
    // The gap and the height share are taken once, before any resize. Afterwards the gap must stay
    // the same length, while the info bar's height follows the status bar's: a bar twice as high
    // needs an info bar twice as high.
    const double gap = info.yMin - bar.yMax;
    const double heightShare = info.height() / bar.height();
    for (const Size window : {Size{1024, 768}, Size{2560, 1080}, Size{1280, 720}}) {
        engine.window.reportChange(window, WindowMode::Normal);
        tick();
        const Bounds barNow = battle.statusbar().barBounds();
        const Bounds infoNow = battle.infobar()->contentBounds();
        EXPECT_NEAR(barNow.centre().x, frame.screen.centre().x, 1e-6) << window.width;
        EXPECT_NEAR(infoNow.centre().x, barNow.centre().x, 1e-6) << window.width;
        EXPECT_NEAR(infoNow.yMin - barNow.yMax, gap, 1e-6) << window.width;
        EXPECT_NEAR(infoNow.height() / barNow.height(), heightShare, 1e-6) << window.width;
    }
}

TEST_F(BattleSceneTest, TheGuardiansErrorAsksWhetherToLeaveAndOnlyOKLeaves) {
    BattleScene& battle = enter();
    const std::string asked = state.texts.translate("ErrorLeaveStage", {.val = Value("G002")});
    // The error's code is put into the question's text, so the search finds this very error and
    // not just any alert.
    battle.showError("G002", 1);
    ASSERT_NE(findText(asked), nullptr);
    click("Cancel");
    tick(3);
    EXPECT_EQ(current(), BattleScene::kName);
    // Cancel has closed the first question, so a second error is needed to try the other answer.
    battle.showError("G004", 1);
    click("OK");
    tick(3);
    EXPECT_EQ(current(), "level_select");
}

TEST_F(BattleSceneTest, ALanguageChangeEntersTheSameLevelAgain) {
    BattleScene& battle = enter();
    // The parameters include the wave table the battle was started with, so they can be handed
    // straight to enterWith, as the last step does. After that `battle` refers to a replaced
    // scene.
    const std::optional<Value> again = battle.reentryParams();
    ASSERT_TRUE(again);
    EXPECT_EQ((*again)["levelID"], Value("spidercaves2"));
    EXPECT_EQ((*again)["checkpointID"], Value(1));
    EXPECT_TRUE((*again)["level_table"].isObject());
    BattleScene& rebuilt = enterWith(*again);
    EXPECT_TRUE(rebuilt.isPlayable());
}

TEST_F(BattleSceneTest, SavingTheTownRewritesEveryRecordSoNoneSurvivesAGap) {
    // The market twice, the second time after a gap in the numbers, as a removal of a single record leaves it.
    const BuildingRecord market{.id = kMarketId, .cell = {6, 6}};
    // Records 1 and 3 name the same cell and record 2 is absent. Loading must not stop at the gap
    // or build the market twice, and saving must write the records from 1 on without a hole.
    state.townbox.set("building1", buildingRecordText(market));
    state.townbox.set("building3", buildingRecordText(market));
    BattleScene& town = enterWith(levelSceneParams("0", 0, 1, 0));
    ASSERT_TRUE(town.isPlayable());
    town.saveTown();

    int atMarket = 0;
    bool gap = false;
    // Walks through every possible slot and remembers the first empty one. Any text found after it
    // is a leftover from before the save, as "building3" would be if only the slots in use were
    // rewritten.
    for (int slot = 1; slot <= kMostBuildingRecords; ++slot) {
        const Value& text = state.townbox["building" + std::to_string(slot)];
        if (!text.isString()) {
            gap = true;
            continue;
        }
        EXPECT_FALSE(gap) << "record " << slot << " lies after a gap";
        const std::optional<BuildingRecord> record = readBuildingRecord(*text.asString());
        ASSERT_TRUE(record);
        if (record->cell == market.cell) ++atMarket;
    }
    EXPECT_EQ(atMarket, 1);
}

TEST_F(BattleSceneTest, EveryKillOfAMarkedMonsterIsKeptForTheEndOfLevelReport) {
    state.globalData.steamworks = &fakes.steam;
    BattleScene& battle = enter();
    // Put straight into the battle's field, with no wave involved. The treasure demon's own kill
    // reports its achievement, and it needs no killer for that.
    Monster& demon = *Monster::make(battle.field().layers.units, battle.field(),
                                    {.item = findMonsterByID(2000), .fixedCoordinates = true});
    demon.killed(nullptr);
    battle.reportAchievement("ACHIEVEMENT_TREASURE_DEMON");
    ASSERT_TRUE(state.globalData.monsterAchievements);
    // One entry from the kill and one from the direct report. Equal names are kept as separate
    // entries, because each kill counts.
    EXPECT_EQ(state.globalData.monsterAchievements->size(), 2U);
    const size_t before = fakes.http.requests.size();
    battle.sendMonsterAchievements();
    // Both entries go out in a single request, joined by a semicolon.
    ASSERT_EQ(fakes.http.requests.size(), before + 1);
    EXPECT_EQ(fakes.http.requests.back().body,
              "B ann|4f ADD 4711|ACHIEVEMENT_TREASURE_DEMON;ACHIEVEMENT_TREASURE_DEMON E");
}

TEST_F(BattleSceneTest, ThePauseMenuOpensTheEncyclopaediaOverTheBattle) {
    BattleScene& battle = enter();
    battle.showPauseMenu();
    // Lets the sidebar slide in and build its buttons before one of them is clicked.
    tick(30);
    ASSERT_NE(battle.sidebar(), nullptr);
    ASSERT_NE(battle.sidebar()->encyclopaediaButton(), nullptr);
    click(*battle.sidebar()->encyclopaediaButton());
    tick();
    auto* wiki = dynamic_cast<WikiPopup*>(frame.popups.top());
    ASSERT_NE(wiki, nullptr);
    EXPECT_NE(wiki->currentMonster(), nullptr) << "the battle's tables give the figure its numbers";
    EXPECT_TRUE(frame.popups.closeLastPopup());
    tick();
    // Asks the popup list again instead of using `wiki`, which may no longer exist once the popup
    // has closed.
    EXPECT_EQ(dynamic_cast<WikiPopup*>(frame.popups.top()), nullptr);
}

}  // namespace
}  // namespace drunvald

namespace drunvald {
namespace {

// The deselect key asks the scene: a selected spot closes with its ring, and only then does the key find nothing left
// to close (and the application opens the pause menu).
TEST_F(BattleSceneTest, TheDeselectKeyClosesTheSelectionBeforeAnythingElse) {
    BattleScene& battle = enter();
    Board& board = *battle.board();
    const auto spot = std::ranges::find_if(
        board.blocks(), [](const Ref<BoardElement>& element) { return element && element->id == kBuildingSpotId; });
    ASSERT_NE(spot, board.blocks().end());
    board.selectElement(**spot);
    ASSERT_EQ(board.currentElement(), spot->get());
    // True tells the key's handler that something was closed and the key is used up. The second
    // call returns false, which leaves the key free for the pause menu.
    EXPECT_EQ(battle.deselectElement(), true);
    EXPECT_EQ(board.currentElement(), nullptr);
    EXPECT_FALSE(battle.isPaused());
    EXPECT_EQ(battle.deselectElement(), false);
}

}  // namespace
}  // namespace drunvald

namespace drunvald {
namespace {

/// Puts the spot at a point of the screen, as far as the map can go, selects it, and checks its ring.
void expectRingInView(BattleScene& battle, BoardElement& spot, Vec2 at) {
    Board& board = *battle.board();
    // The same spot is tested at several places in a row, so the earlier selection has to go
    // before the map moves and the ring is opened anew.
    board.deselectElement();
    TiledMap& map = battle.map();
    // The distance on screen between the spot and its wanted place, divided by the zoom, is the
    // way the camera has to go in map units. With the spot at x = 700, a target of 640 and a zoom
    // of 2, the camera moves 30 to the right and the spot lands on 640.
    map.moveCamera(map.camera.position + (map.physicsGroup.localToContent(spot.position()) - at) / battle.zoomFactor(),
                   true);
    board.selectElement(spot, at);
    const Size screen = battle.gameFrame().screen.size();
    const double barBottom = battle.statusbar().contentBounds().yMax;
    int shown = 0;
    for (const ElementId choice : findItemByID(kBuildingSpotId)->upgrades) {
        const ChoiceControl* control = battle.upgradeOverlay()->choiceFor(choice);
        // Choices without a control or with a hidden one take no room on screen, so they are
        // passed over. The count at the end keeps the test from passing with nothing shown.
        if (!control || !control->group->isVisible) continue;
        ++shown;
        const Bounds bounds = control->group->contentBounds();
        EXPECT_GE(bounds.yMin, barBottom) << choice;
        EXPECT_GE(bounds.xMin, 0) << choice;
        EXPECT_LE(bounds.xMax, screen.width) << choice;
        EXPECT_LE(bounds.yMax, screen.height) << choice;
    }
    EXPECT_EQ(shown, 4);
}

// Finds the spot that beats all others under the given comparison, or null on a board without
// building spots. On a tie the first one found stays, as long as the comparison is strict.
BoardElement* spotWhere(Board& board, const std::function<bool(const BoardElement&, const BoardElement&)>& better) {
    BoardElement* found = nullptr;
    for (const Ref<BoardElement>& element : board.blocks()) {
        if (element && element->id == kBuildingSpotId && (!found || better(*element, *found))) found = element.get();
    }
    return found;
}

// A spot tapped under the status bar or at an edge of the screen shows its whole ring below the bar and on screen: the
// map moves, and on a spot in the board's top row, where the map can go no further, the ring moves off its centre.
TEST_F(BattleSceneTest, TheRingOfASpotAtTheEdgeOfTheViewStaysOnScreenAndClearOfTheStatusBar) {
    BattleScene& battle = enter();
    const Size screen = frame.screen.size();
    // The screen's centre in the map's space, so that it can be measured against the elements'
    // positions.
    const Vec2 centre = battle.map().physicsGroup.contentToLocal(Vec2{screen.width / 2, screen.height / 2});
    // The spot nearest to the centre leaves the map the most room to move, so it can be brought to
    // each of the four edges.
    BoardElement* middle = spotWhere(*battle.board(), [&](const BoardElement& one, const BoardElement& other) {
        return (one.position() - centre).length() < (other.position() - centre).length();
    });
    ASSERT_NE(middle, nullptr);
    const struct {
        const char* where;
        Vec2 at;
    } kPlaces[] = {{"under the status bar", {screen.width / 2, battle.statusbar().contentBounds().yMax}},
                   {"at the left edge", {0, screen.height / 2}},
                   {"at the right edge", {screen.width, screen.height / 2}},
                   {"at the bottom", {screen.width / 2, screen.height}}};
    for (const auto& [where, at] : kPlaces) {
        SCOPED_TRACE(where);
        expectRingInView(battle, *middle, at);
    }

    SCOPED_TRACE("in the top row");
    BattleScene& passage = enter("thepassage1", 3);
    // The smallest y is the highest place on the board. Here the map cannot give way any further,
    // so only moving the ring itself can keep the choices below the status bar.
    BoardElement* top =
        spotWhere(*passage.board(), [](const BoardElement& one, const BoardElement& other) { return one.y < other.y; });
    ASSERT_NE(top, nullptr);
    expectRingInView(passage, *top, {screen.width / 2, 0});
}

}  // namespace
}  // namespace drunvald
