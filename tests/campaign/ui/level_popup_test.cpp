/*
 * Exercises the level popup on top of a running world map: a test writes to the adventure, opens
 * the map and the popup, presses buttons, and then looks at the visible texts, the window or the
 * last request body. The order matters, since openAt opens the map afresh before the popup, while
 * release and pressStart act on the popup already open and run a tick afterwards. Server replies
 * are fed in by hand through answer, and requests are counted over the whole test, not since the
 * last reply.
 */
#include "campaign/ui/level_popup.h"

#include <cmath>

#include "combat/ui/monster_pictures.h"
#include "tests/campaign/ui/world_map_fixture.h"
#include "tests/support/screenshots.h"

namespace drunvald {
namespace {

constexpr int kCaves = 1;
constexpr int kMaelstrom = 13;
constexpr int kTunnels = 4;

class LevelPopupTest : public WorldMapTest {
protected:
    // With this one win, the first checkpoint opens with two visible levels, the first of them
    // checked.
    LevelPopupTest() { winLevel("spidercaves1"); }

    LevelPopup& openAt(int checkpoint) {
        open();
        return openPopup(checkpoint);
    }
    // Calls the handler directly instead of clicking on screen. A release on a level that is not
    // selected selects it, and another on the same level tries to start it.
    void release(size_t button) {
        popup().onLevelButton(button);
        tick();
    }
    void pressStart() {
        click(*popup().startButton());
        tick();
    }
    SpriteCatalogue sprites;

    // The count is a running total that opening the map again does not reset, so a second start in
    // the same test is expected to give 2.
    size_t levelRequests() const {
        return static_cast<size_t>(std::ranges::count_if(
            fakes.http.requests, [](const HttpRequest& request) { return request.url.ends_with("/game/level/"); }));
    }
};

TEST_F(LevelPopupTest, AllLevelsOpenPreselectsTheLastThatFitsTheGuardian) {
    struct Case {
        int guardianLevel;
        std::optional<std::string> selected;
    };
    // Level 21 is the lowest that maelstrom30 accepts, so it must give that level and not
    // maelstrom20. At 60 no level fits, and then the start button and the scoreboard picture are
    // hidden with the selection, though all four level buttons stay visible.
    for (const Case& c : std::vector<Case>{{5, "maelstrom20"}, {21, "maelstrom30"}, {45, "maelstrom50"}, {60, {}}}) {
        adventure().set("guardianLevel", c.guardianLevel);
        LevelPopup& levels = openAt(kMaelstrom);
        EXPECT_EQ(levels.selectedLevel(), c.selected) << c.guardianLevel;
        EXPECT_EQ(levels.startButton()->isVisible, c.selected.has_value());
        EXPECT_EQ(levels.scoreboardPicture()->isVisible, c.selected.has_value());
        EXPECT_FALSE(shows("Expected Enemies:")) << "the scoreboard stands in the enemies panel's place";
        ASSERT_EQ(levels.levelButtons().size(), 4U);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_TRUE(levels.levelButtons()[i]->isVisible);
            EXPECT_FALSE(levels.checkMarks()[i]->isVisible);
        }
        levels.exitPopup();
    }
}

TEST_F(LevelPopupTest, ALevelFarAboveTheGuardianAsksFirst) {
    adventure().set("guardianLevel", 21);
    openAt(kMaelstrom);
    pressStart();
    // Pressing start has sent nothing yet; the request goes out after the question is answered
    // with OK.
    EXPECT_EQ(levelRequests(), 0U);
    EXPECT_TRUE(
        shows("This level is intended for higher level characters (up to lvl 30). If you enter it with a lower "
              "level, your results won't be the best.\nDo you want to continue?"));
    click("OK");
    tick();
    EXPECT_EQ(lastBody(), "B ann|4f START maelstrom30;13;0;1 E");

    answer("NOTHING_KNOWN");
    // One level higher and the question no longer comes: 21 against an upper bound of 30 asks, 22
    // does not. The body is the same text as the first one, so the count of 2 is what proves that
    // a second request was sent.
    adventure().set("guardianLevel", 22);
    openAt(kMaelstrom);
    pressStart();
    EXPECT_EQ(lastBody(), "B ann|4f START maelstrom30;13;0;1 E");
    EXPECT_EQ(levelRequests(), 2U);
}

// The window fills the screen in shares of its width and height, so a window of another shape builds it again with
// the same level selected, instead of scaling the old one down with the map showing above and below it.
TEST_F(LevelPopupTest, AWindowOfAnotherShapeBuildsTheWindowAgainOnceNothingIsAskedOverIt) {
    // The content must touch all four screen edges within rounding, which a window merely scaled
    // to fit another shape would not do.
    const auto fillsScreen = [this](const LevelPopup& levels) {
        const Bounds bounds = levels.window()->contentBounds();
        const Size screen = frame.screen.size();
        return std::abs(bounds.xMin) < 1e-6 && std::abs(bounds.yMin) < 1e-6 &&
               std::abs(bounds.xMax - screen.width) < 1e-6 && std::abs(bounds.yMax - screen.height) < 1e-6;
    };
    struct Case {
        const char* name;
        Size window;
        bool builtAgain;
    };
    // 1280 by 720 and 1920 by 1080 are both 16:9, so the second case must keep the same window
    // object, while 1024 by 768 must replace it.
    for (const Case& c : {Case{"4:3", {1024, 768}, true}, Case{"a larger 16:9", {1920, 1080}, false}}) {
        // Each pass starts from 16:9 again, because the pass before left another window size
        // behind.
        engine.window.reportChange({1280, 720}, WindowMode::Normal);
        adventure().set("guardianLevel", 21);
        LevelPopup& levels = openAt(kMaelstrom);
        // Kept for its address alone: a different pointer afterwards means the window was built
        // again.
        const Popup* before = levels.window();
        engine.window.reportChange(c.window, WindowMode::Normal);
        tick(2);
        EXPECT_EQ(levels.window() != before, c.builtAgain) << c.name;
        EXPECT_TRUE(fillsScreen(levels)) << c.name;
        EXPECT_EQ(levels.selectedLevel(), "maelstrom30") << c.name;
        EXPECT_TRUE(levels.startButton()->isVisible) << c.name;
        levels.exitPopup();
    }

    // The question about a level far above the guardian is answered before the window below it goes.
    engine.window.reportChange({1280, 720}, WindowMode::Normal);
    LevelPopup& levels = openAt(kMaelstrom);
    pressStart();
    Popup* question = frame.popups.top();
    // Makes sure the question really lies on top, as the rest of this part depends on hiding it
    // and not the level window.
    ASSERT_NE(question, levels.window());
    const Popup* before = levels.window();
    engine.window.reportChange({1024, 768}, WindowMode::Normal);
    tick(2);
    // The shape has already changed here, but the rebuild is held back for as long as the question
    // is open. Once it is hidden, the next ticks replace the window and keep maelstrom30 selected.
    EXPECT_EQ(levels.window(), before);
    question->hide();
    tick(2);
    EXPECT_NE(levels.window(), before);
    EXPECT_TRUE(fillsScreen(levels));
    EXPECT_EQ(levels.selectedLevel(), "maelstrom30");
    levels.exitPopup();

    // The first checkpoint's hint lies inside the window, which is scaled too while the hint waits: the hint keeps its
    // own share of the screen, not the square of it.
    engine.window.reportChange({1280, 720}, WindowMode::Normal);
    // With this counter at 0, opening the first checkpoint puts a hint over the level window, and
    // the check that the top popup differs from the window confirms it.
    adventure().set("spidercaves1d0", 0);
    LevelPopup& caves = openAt(kCaves);
    Popup* hint = frame.popups.top();
    ASSERT_NE(hint, caves.window());
    const double share = hint->contentBounds().width() / frame.screen.width();
    engine.window.reportChange({1024, 768}, WindowMode::Normal);
    tick(2);
    // The hint must be the same object after the change of shape, so its share of the width can be
    // compared with the one measured before.
    EXPECT_EQ(frame.popups.top(), hint);
    EXPECT_NEAR(hint->contentBounds().width() / frame.screen.width(), share, 1e-6);
    EXPECT_NEAR(hint->contentBounds().centre().x, frame.screen.centre().x, 1);
}

TEST_F(LevelPopupTest, ASecondReleaseStartsAndOutOfRangeGivesOneAlert) {
    adventure().set("guardianLevel", 10);
    openAt(kMaelstrom);
    // The first release moves the selection to maelstrom30. The second one tries to start it,
    // which level 10 does not allow, so across both releases there is one alert and no request.
    release(1);
    EXPECT_EQ(popup().selectedLevel(), "maelstrom30");
    release(1);
    EXPECT_EQ(levelRequests(), 0U);
    const auto alerts = std::ranges::count(shownTexts(), std::string("Guardian level too low!\nMinimum level is 21."));
    EXPECT_EQ(alerts, 1);
    click("OK");
    wait(300);

    // The popup stays open while the guardian's level changes, so the start has to go by the
    // current value. Level 15 is close enough to maelstrom20 for no question to come first: one
    // release selects, the next sends.
    adventure().set("guardianLevel", 15);
    release(0);
    release(0);
    EXPECT_EQ(lastBody(), "B ann|4f START maelstrom20;13;0;1 E");
}

TEST_F(LevelPopupTest, PendingJournalsAndAnOverflowingBagStopTheStartInOrder) {
    openAt(kCaves);
    // This single release selects the level without starting it, as the count of 0 at the end of
    // the test shows.
    release(0);
    // Both journals are pending at once, so that the order shows: the level result is sent again
    // first, and the items are not touched until the result's entry has been cleared.
    state.databox.set("msg_lvlSuccess", "|3|0|spidercaves1|| E");
    state.databox.set("use_items_string", "1|100234#1");
    pressStart();
    EXPECT_EQ(menus.calls.back(), "resend result");
    EXPECT_EQ(std::ranges::count(menus.calls, "resend items"), 0);
    EXPECT_TRUE(shows("Your last level completion is not yet synced with the server."));
    click("OK");
    wait(300);

    state.databox.set("msg_lvlSuccess", {});
    pressStart();
    EXPECT_EQ(menus.calls.back(), "resend items");
    EXPECT_TRUE(shows("Your consumable item state is not synced with the server."));
    click("OK");
    wait(300);

    // The test clears the result's entry but not the one for the items, and the bag's message has
    // to appear all the same.
    state.localStorage.bagTab(1).set("overfilledBagSpace", 2);
    pressStart();
    EXPECT_TRUE(shows("Your bag is overflowing!\nSell some items first."));
    EXPECT_EQ(levelRequests(), 0U);
}

TEST_F(LevelPopupTest, TheEnemiesStripShowsEachMonsterInItsOwnLookAndSize) {
    LevelPopup& levels = openAt(kTunnels);
    levels.onLevelButton(2);  // darktunnel3: crawlers of three sizes, one of them tinted
    tick();
    // Compared as an ordered list, so the sequence of the monsters counts as well as which ones
    // are there.
    const std::vector<int> expected{2002, 2003, 2015, 2004, 2016};
    ASSERT_EQ(levels.expectedEnemies(), expected);
    ASSERT_EQ(levels.enemyPictures().size(), expected.size());
    // The strip's view is four fifths of its scroll, which is 0.15 of the screen high.
    const double size = 1.4 * 0.8 * 0.15 * frame.screen.height();
    for (size_t index = 0; index < expected.size(); ++index) {
        const MonsterItem& monster = *findMonsterByID(expected[index]);
        const Button& picture = *levels.enemyPictures()[index];
        SCOPED_TRACE(monster.name);
        // A frame that is not square keeps its shape: its shorter side is the picture's size.
        const Size shown = picture.defaultButton().size();
        EXPECT_NEAR(std::min(shown.width, shown.height), size * monsterPictureFactor(sprites, monster), 1e-6);
        const auto* image = dynamic_cast<const Image*>(&picture.defaultButton());
        ASSERT_NE(image, nullptr);
        // A monster without a fill colour is expected in plain white, which leaves its picture
        // untinted.
        EXPECT_EQ(image->fillColor, monster.fillColor.value_or(Color{1, 1, 1}));
        if (index > 0) {
            EXPECT_GT(picture.x, levels.enemyPictures()[index - 1]->x);
        }
    }
    // Guards against one common size for the whole strip: the first two monsters must differ in
    // height.
    EXPECT_NE(levels.enemyPictures()[0]->defaultButton().height(), levels.enemyPictures()[1]->defaultButton().height());

    levels.onLevelButton(0);
    tick();
    EXPECT_EQ(levels.enemyPictures().size(), 3U);  // the pictures of the other level are gone
}

TEST_F(LevelPopupTest, LevelsOpenOneAfterAnotherAndTheBossAfterTheLast) {
    LevelPopup& levels = openAt(kCaves);
    ASSERT_EQ(levels.levelButtons().size(), 6U);
    const auto shown = [&] {
        std::vector<bool> flags;
        for (const Ref<Button>& button : levels.levelButtons()) flags.push_back(button->isVisible);
        return flags;
    };
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, false, false, false, false}));
    EXPECT_TRUE(levels.checkMarks()[0]->isVisible);
    EXPECT_FALSE(levels.checkMarks()[1]->isVisible);
    EXPECT_TRUE(shows("Expected Enemies:"));

    // Any stored counter counts here, even 0 at the highest difficulty.
    for (const char* level : {"spidercaves2", "spidercaves3", "spidercaves4"}) winLevel(level, 7);
    adventure().set("spidercaves5d50", 0);
    // Recomputes the buttons of the popup that is already open. The counter for the fifth level is
    // what brings out the sixth button, the boss.
    levels.update();
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true, true, true, true}));
}

TEST_F(LevelPopupTest, TheSpeedSwitchCyclesAndIsRemembered) {
    openAt(kCaves);
    // Read back from the databox after each press, since the choice must be stored there as well
    // as in globalData. Three presses go through 1.25 and 1.5 back to 1, and the fourth begins the
    // round again.
    std::vector<double> stored;
    for (int i = 0; i < 3; ++i) {
        popup().onSpeedSwitch();
        stored.push_back(state.databox["speedMode"].numberOr(0));
    }
    EXPECT_EQ(stored, (std::vector<double>{1.25, 1.5, 1}));
    EXPECT_EQ(state.globalData.speedMode, 1);
    popup().onSpeedSwitch();
    EXPECT_TRUE(shows("1.25x"));
    EXPECT_TRUE(shows(state.texts.translate("GameSpeed") + " 1.25x"));
}

TEST_F(LevelPopupTest, SoulCrystalButtonsFollowTheRegionsStages) {
    adventure().set("group1", 150);
    adventure().set("group2", 120);
    adventure().set("group3", 310);
    // Stage 0 leaves no crystal to destroy, so checkpoint 16 offers just the max button. Stage 3
    // hides the max button, as at checkpoint 6, and at stage 1 both are there. The maelstrom shows
    // neither.
    struct Case {
        int checkpoint;
        bool crystal;
        bool max;
    };
    // Regions 1, 2, 3 and 4 at stages 1, 1, 3 and 0.
    for (const Case& c : std::vector<Case>{
             {1, true, true}, {5, true, true}, {6, true, false}, {16, false, true}, {kMaelstrom, false, false}}) {
        // Sets the flag of the checkpoint before, so checkpoint 16 needs checkpoint15.
        adventure().set("checkpoint" + std::to_string(c.checkpoint - 1), true);
        LevelPopup& levels = openAt(c.checkpoint);
        EXPECT_EQ(levels.soulCrystalButton()->isVisible, c.crystal) << c.checkpoint;
        EXPECT_EQ(levels.maxButton()->isVisible, c.max) << c.checkpoint;
        levels.exitPopup();
    }
    openAt(16).onMaxButton();
    tick();
    // The confirmation text and the request that follows must name the same number, here 2.
    EXPECT_TRUE(shows(state.texts.translate("pop_maxSoulCr", {.val = 2})));
    click("OK");
    tick();
    EXPECT_EQ(lastBody(), "B ann|4f INCREASE thecliff4;16;2 E");
}

TEST_F(LevelPopupTest, TheSoulCrystalWaitsForItsCooldown) {
    adventure().set("group1", 150);
    openAt(kCaves).onSoulCrystal();
    tick();
    click("OK");
    tick();
    // The request names spidercaves5, although that level is not open yet with a single win, so it
    // does not follow the selected level.
    EXPECT_EQ(lastBody(), "B ann|4f REDUCE spidercaves5;1;0 E");
    answer("RED_RM_CD60");
    click("OK");
    wait(300);

    popup().onSoulCrystal();
    tick();
    // The wait has used up part of the 60 seconds, and the time left is shown in whole seconds,
    // hence 59. The attempt ends at this message, so the count stays at 1.
    EXPECT_TRUE(shows("Remaining cooldown until you are able to destroy another soul crystal:\n\n00:00:59"));
    EXPECT_EQ(levelRequests(), 1U);
}

TEST_F(LevelPopupTest, EveryTitleStaysOnTheOpenPartOfItsScroll) {
    for (const Language& language : kLanguages) {
        // The language has to be set before open, so that the map and its popup are built with it.
        state.databox.set("language", std::string(language.value));
        open();
        for (int checkpoint = 0; checkpoint <= kLastCheckpoint; ++checkpoint) {
            LevelPopup& levels = popup();
            // Called directly instead of through the map, so titles of checkpoints that this
            // adventure has not opened are measured too.
            levels.show(checkpoint, 0);
            tick();
            ASSERT_TRUE(levels.title()) << language.value << " " << checkpoint;
            const Bounds scroll = levels.titleScroll()->boundsInParent();
            const Bounds title = levels.title()->boundsInParent();
            EXPECT_GE(title.xMin, scroll.xMin) << language.value << " " << checkpoint;
            EXPECT_LE(title.xMax, scroll.xMax) << language.value << " " << checkpoint;
            // The description scroll is tilted over the title scroll's right end.
            const Group& description = *levels.description();
            const Bounds covering = description.localBounds();
            // The corner is taken through the group's own transform because the scroll is tilted.
            // That puts it in the same coordinates as the title's bounds, so the two x values can
            // be compared.
            const Vec2 corner = description.localTransform().apply(Vec2{covering.xMin, covering.yMin});
            EXPECT_LT(title.xMax, corner.x) << language.value << " " << checkpoint;
            levels.exitPopup();
        }
    }
}

TEST_F(LevelPopupTest, ScreenshotsOfThePopup) {
    adventure().set("group1", 237);
    adventure().set("group2", 410);
    winLevel("spidercaves2");
    LevelPopup& levels = openAt(kCaves);
    release(1);
    saveScreenshot(*this, "level_popup_en");
    levels.exitPopup();
    state.databox.set("language", "german");
    open();
    openPopup(kCaves);
    release(1);
    saveScreenshot(*this, "level_popup_de");
    popup().exitPopup();
    state.databox.set("language", "spanish");
    open();
    openPopup(kCaves);
    release(1);
    saveScreenshot(*this, "level_popup_es");
    popup().exitPopup();
    state.databox.set("language", "russian");
    // At level 25 maelstrom30 is preselected, so this picture needs no release on a level button.
    adventure().set("guardianLevel", 25);
    open();
    openPopup(kMaelstrom);
    saveScreenshot(*this, "level_popup_maelstrom_ru");
}

}  // namespace
}  // namespace drunvald
