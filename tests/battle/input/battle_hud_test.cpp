/*
 * Sends clicks and keys to a battle HUD and reads what FakeControls noted, what the state stored
 * and where the buttons stand. SetUp builds the battle before each test, except for the town,
 * which needs other arguments. The language and the flag for the speed explanation lie in the
 * databox, so a test has to set them before the step that reads them.
 */
#include "engine/stage/native_alert.h"
#include "tests/battle/input/battle_input_fixture.h"
#include "tests/support/screenshots.h"

namespace drunvald {
namespace {

class BattleHudTest : public BattleInputTest {
protected:
    void SetUp() override {
        makeBattle(true);
        settle();
    }
    std::string speedLabel() const { return hud->speedLabel()->label()->text(); }
};

TEST_F(BattleHudTest, TheSpeedButtonStepsTheMonstersPaceAndExplainsItOnce) {
    click(*hud->speedButton());
    EXPECT_EQ(speedLabel(), "1.5x");
    EXPECT_EQ(state.globalData.monsterSpeed, 1.5);
    EXPECT_TRUE(hud->speedNotice().isVisible);
    EXPECT_NE(findText("Monster Speed set to: 1.5x"), nullptr);
    // The first click stops the battle for the explanation and OK lets it go on, so the record
    // holds two entries for the whole test; the flag in the databox keeps later clicks from
    // pausing again.
    EXPECT_EQ(controls.pauses, (std::vector<FakeControls::Pause>{{true, true, false}}));
    EXPECT_TRUE(state.databox["tutMoSpeedShown"].isSet());
    saveScreenshot(*this, "battle_controls_speed_tutorial");
    click("OK");
    EXPECT_EQ(controls.pauses.back(), (FakeControls::Pause{false, true, false}));

    wait(2100);
    EXPECT_FALSE(hud->speedNotice().isVisible) << "the notice fades after two seconds";
    click(*hud->speedButton());
    // The key steps the pace as the button does: 1.5 and 2 by the clicks, then back round to 1 by
    // the key.
    pressKey("f");
    EXPECT_EQ(speedLabel(), "1x");
    EXPECT_EQ(controls.speeds, (std::vector<double>{1.5, 2, 1}));
    EXPECT_EQ(controls.pauses.size(), 2u) << "the explanation comes only once in the player's life";
}

class GermanBattleHudTest : public BattleInputTest {
protected:
    void SetUp() override {
        // Set before makeBattle, so that the HUD is built in German from the start.
        state.databox.set("language", "german");
        makeBattle(true);
        settle();
    }
};

TEST_F(GermanBattleHudTest, TheSpeedNoticeSpeaksThePlayersLanguage) {
    click(*hud->speedButton());
    EXPECT_NE(findText("Monstertempo jetzt: 1.5x"), nullptr);
    click("OK");
    saveScreenshot(*this, "battle_controls_speed_notice_german");
}

TEST_F(BattleHudTest, PauseInfoAndZoomButtonsDoTheirWork) {
    fakes.audio.played.clear();
    click(*hud->pauseButton());
    EXPECT_EQ(fakes.audio.played, std::vector<std::string>{"sounds/tap.wav"});
    EXPECT_EQ(controls.pauseMenus, 1);
    EXPECT_EQ(controls.pauses, (std::vector<FakeControls::Pause>{{true, false, true}}));

    EXPECT_EQ(controls.infobar, false);
    click(*hud->infoButton());
    EXPECT_EQ(controls.infobar, true);
    EXPECT_TRUE(hud->infoButton()->isToggled());
    EXPECT_TRUE(state.databox["infobar_isVisible"].isSet());

    click(*hud->zoomInButton());
    tick();
    zoom->applyRequest();
    EXPECT_NEAR(zoom->zoomFactor(), 1.6, 1e-9);
    // Clicks only ask for a zoom; applyRequest carries it out. The two clicks outward add up
    // before a single call, 1.6 - 0.2 = 1.4, where keeping just the last would give 1.5.
    click(*hud->zoomOutButton());
    click(*hud->zoomOutButton());
    zoom->applyRequest();
    EXPECT_NEAR(zoom->zoomFactor(), 1.4, 1e-9);
}

TEST_F(BattleHudTest, TheFrameRateNoticeStaysOffThePopupStack) {
    DescriptionPopup* notice = hud->notificationText();
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->isVisible);
    notice->showFading();
    saveScreenshot(*this, "battle_controls_fps_notice");
    EXPECT_FALSE(frame.popups.closeLastPopup()) << "the deselect key finds nothing to close";
    EXPECT_TRUE(hud->notificationText()) << "and the notice is still there to be faded again";
    EXPECT_EQ(frame.popups.top(), nullptr);

    // With the flag already set the speed button changes the pace without explaining, and so
    // without a pause.
    state.databox.set("tutMoSpeedShown", true);
    click(*hud->speedButton());
    EXPECT_TRUE(controls.pauses.empty());
    saveScreenshot(*this, "battle_controls_notices");
}

TEST_F(BattleHudTest, ThePauseKeyPausesARunningBattleAndAsksWhetherToQuitAPausedOne) {
    hud->externalPause(true);
    EXPECT_EQ(controls.pauseMenus, 1);
    EXPECT_EQ(controls.pauses, (std::vector<FakeControls::Pause>{{true, true, true}}));
    EXPECT_EQ(engine.overlay.childCount(), 0);

    // The battle now counts as paused, so the second press opens an alert in the overlay and
    // leaves the number of pause menus at 1.
    hud->externalPause(true);
    EXPECT_EQ(controls.pauseMenus, 1);
    ASSERT_EQ(engine.overlay.childCount(), 1);
    EXPECT_NE(dynamic_cast<NativeAlert*>(engine.overlay.topChild()), nullptr);
}

TEST_F(BattleHudTest, TheControlsStandBesideAndBelowTheStatusBar) {
    const double height = frame.screen.height();
    const double size = BattleHud::kPauseSize * height;
    // On a screen 720 high the pause button stands 36 in from the right edge and 36 down; the
    // speed and zoom buttons are placed from there by the button size.
    EXPECT_EQ(hud->pauseButton()->position(), (Vec2{frame.screen.width() - 0.05 * height, 0.05 * height}));
    EXPECT_EQ(hud->speedButton()->position(), (hud->pauseButton()->position() - Vec2{1.1 * size, 0}));
    EXPECT_EQ(hud->zoomInButton()->position(), (hud->pauseButton()->position() + Vec2{0, 1.1 * size}));
    EXPECT_EQ(hud->zoomOutButton()->position(), (hud->zoomInButton()->position() + Vec2{0, size + 1}));
    EXPECT_EQ(hud->settingsButton(), nullptr);
    saveScreenshot(*this, "battle_controls_en");

    BattleHud& editing = view.add<BattleHud>(BattleHud::Services{frame, controls, *zoom},
                                             BattleHud::Params{.statusbar = {}, .editorMode = true});
    EXPECT_EQ(editing.pauseButton()->position(), (Vec2{0.05 * height, 0.15 * height}));
    editing.remove();

    state.databox.set("language", "german");
    hud->remove();
    hud = view.add<BattleHud>(
        BattleHud::Services{frame, controls, *zoom},
        BattleHud::Params{.statusbar =
                              Bounds::around(statusbar->position(), {statusbar->barWidth(), statusbar->barHeight()})});
    // The fake controls hold their own link to the HUD, which has to be set anew because the
    // earlier HUD was removed.
    controls.hud = hud.get();
    click(*hud->speedButton());
    saveScreenshot(*this, "battle_controls_de");
}

// Built on BattleInputTest, since the SetUp of BattleHudTest would already have made an ordinary
// battle. The pause button exists but is hidden, while the info button is null, so code that uses
// it has to check first.
TEST_F(BattleInputTest, TheTownHasNoPauseOrInfoButtonAndItsZoomAndSettingsStandAtTheLeft) {
    makeBattle(true, true);
    const double height = frame.screen.height();
    EXPECT_FALSE(hud->pauseButton()->isVisible);
    EXPECT_EQ(hud->infoButton(), nullptr);
    EXPECT_EQ(controls.infobar, false);
    EXPECT_DOUBLE_EQ(hud->zoomInButton()->x, 0.05 * height);
    ASSERT_NE(hud->settingsButton(), nullptr);
    EXPECT_GT(hud->settingsButton()->y, hud->zoomOutButton()->y);
    fakes.audio.played.clear();
    click(*hud->settingsButton());
    EXPECT_EQ(controls.settingsOpened, 1);
    EXPECT_EQ(fakes.audio.played, std::vector<std::string>{"sounds/tap.wav"});
    saveScreenshot(*this, "battle_controls_town");
}

}  // namespace
}  // namespace drunvald
