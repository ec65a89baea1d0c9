/*
 * Drives the pause sidebar through real clicks and timed waits, and checks its layout, its slide,
 * its switches and the scenes its buttons lead to. Most tests call make(), show the panel and wait
 * 300 for the slide before clicking. The outcome is read from the databox, the fake audio and
 * device, the host's counters or the scene that was entered.
 */
#include "hud/pause_sidebar.h"

#include "frame/ui/loading_scene.h"
#include "frame/ui/shade.h"
#include "tests/support/frame_test.h"

namespace drunvald {
namespace {

struct FakeSidebarHost final : SidebarHost {
    bool isAlive() const override { return alive; }
    std::optional<int> currentMonsterLevel() const override { return monsterLevel; }
    void openEncyclopaedia() override { ++encyclopaedias; }

    bool alive = true;
    // Empty means that no level is known, which the panel shows as "None".
    std::optional<int> monsterLevel;
    int encyclopaedias = 0;
};

/// The scene that a button goes to, which keeps what it was entered with.
struct Destination final : Scene {
    using Scene::Scene;
};

class PauseSidebarTest : public FrameTest {
protected:
    PauseSidebarTest() {
        // Both names lead to a bare scene, so a test sees where a button went, and with what
        // parameters, without loading the real scenes.
        for (const char* name : {LoadingScene::kName, "level_select"}) {
            engine.scenes.define(name, [](Group& parent) -> Scene& { return parent.add<Destination>(); });
        }
    }

    // Without a level, levelId and difficulty stay unset, and the sidebar leaves out the rows that
    // depend on them. Without a scene the host is null. Each call adds another sidebar to the root
    // and leaves earlier ones there.
    PauseSidebar& make(bool inLevel = true, bool withScene = true) {
        PauseSidebar::Params params{
            .originalEventData = std::string("start data"), .adventureID = 2, .onHide = [this] { ++hidden; }};
        if (inLevel) {
            params.levelId = "spidercaves1";
            params.difficulty = 3;
        }
        return engine.root.add<PauseSidebar>(frame, withScene ? &host : nullptr, std::move(params));
    }
    int shades() const {
        int count = 0;
        // The comparison adds 1 for each shade. Direct children of the root are counted, not
        // deeper ones.
        for (const DisplayObject& child : engine.root) count += dynamic_cast<const Shade*>(&child) != nullptr;
        return count;
    }
    // Null until a scene has been entered, which is how a test sees that a click has not led
    // anywhere yet.
    const Scene* goneTo() const { return engine.scenes.current(); }

    FakeSidebarHost host;
    int hidden = 0;
};

TEST_F(PauseSidebarTest, InALevelSixRowsFromResumeToTheEncyclopaedia) {
    PauseSidebar& sidebar = make();
    const double height = frame.screen.height();
    const std::vector<const Button*> rows = {sidebar.resumeButton(),     sidebar.restartButton(),
                                             sidebar.worldMapButton(),   &sidebar.musicButton(true),
                                             &sidebar.soundButton(true), sidebar.encyclopaediaButton()};
    for (std::size_t row = 0; row < rows.size(); ++row) {
        ASSERT_NE(rows[row], nullptr) << row;
        // Six rows of 0.15 share 0.9 of the height around the panel's centre. On a screen 600 high
        // the first row lies at -270 + 45 = -225 and the last at -270 + 495 = 225.
        EXPECT_NEAR(rows[row]->y, -0.45 * height + (row + 0.5) * 0.15 * height, 1e-9) << row;
        EXPECT_NEAR(rows[row]->x, -0.005 * frame.screen.width() / 6, 1e-9);
    }
    // The on and off buttons share one place, and just one of them shows at a time.
    EXPECT_EQ(sidebar.musicButton(false).position(), sidebar.musicButton(true).position());
    EXPECT_FALSE(sidebar.isVisible);
    EXPECT_DOUBLE_EQ(sidebar.x, -frame.screen.width() / 6);
    ASSERT_NE(sidebar.levelText(), nullptr);
    EXPECT_EQ(sidebar.levelText()->text(), "spidercaves1, Difficulty: 3");
}

TEST_F(PauseSidebarTest, OutsideALevelOnlyTheSwitchesAndTheEncyclopaedia) {
    PauseSidebar& sidebar = make(false);
    EXPECT_EQ(sidebar.resumeButton(), nullptr);
    EXPECT_EQ(sidebar.restartButton(), nullptr);
    EXPECT_EQ(sidebar.worldMapButton(), nullptr);
    EXPECT_EQ(sidebar.levelText(), nullptr);
    // With fewer rows each is 0.225 of the height instead of 0.15: at a height of 600 the first
    // lies at -270 + 67.5 = -202.5.
    EXPECT_NEAR(sidebar.musicButton(true).y, -0.45 * frame.screen.height() + 0.5 * 0.225 * frame.screen.height(), 1e-9);
    ASSERT_NE(sidebar.encyclopaediaButton(), nullptr);
    sidebar.show();
    wait(300);
    click(*sidebar.encyclopaediaButton());
    EXPECT_EQ(host.encyclopaedias, 1);
    EXPECT_EQ(make(false, false).encyclopaediaButton(), nullptr) << "without a scene";
}

TEST_F(PauseSidebarTest, ItsLinesSpeakThePlayersLanguage) {
    state.databox.set("language", "german");
    // The language has to be loaded before the sidebar is made, because its labels are written
    // then.
    state.texts.initializeLanguage();
    host.monsterLevel = 14;
    PauseSidebar& sidebar = make();
    // The host already has level 14, but the panel asks for it when shown, not when made.
    EXPECT_EQ(sidebar.monsterLevelPanel().label()->text(), "Aktuelle Monsterstufe: keine");
    sidebar.show();
    wait(300);
    EXPECT_EQ(sidebar.monsterLevelPanel().label()->text(), "Aktuelle Monsterstufe: 14");
    EXPECT_EQ(sidebar.levelText()->text(), "spidercaves1, Schwierigkeit: 3");
}

TEST_F(PauseSidebarTest, ShowingSlidesInOverOneBackdropAndResumeSlidesOut) {
    host.monsterLevel = 14;
    PauseSidebar& sidebar = make();
    EXPECT_EQ(sidebar.monsterLevelPanel().label()->text(), "Current Monster Lvl: None");
    sidebar.show();
    // The second call must not lay another shade over the first.
    sidebar.show();
    wait(300);
    EXPECT_EQ(shades(), 1);
    EXPECT_TRUE(sidebar.isVisible);
    // x moves from minus a sixth of the width to a twelfth: on a screen 1200 wide, from -200 to
    // 100.
    EXPECT_DOUBLE_EQ(sidebar.x, frame.screen.width() / 12);
    EXPECT_EQ(sidebar.monsterLevelPanel().label()->text(), "Current Monster Lvl: 14");
    EXPECT_TRUE(sidebar.levelText()->isVisible);
    // The fallback is the opposite of the expected value, so a key that was never written fails
    // the check.
    EXPECT_TRUE(state.databox["isHelpShown"].boolOr(false));

    click(*sidebar.resumeButton());
    // onHide runs when the slide ends, not at the click.
    EXPECT_EQ(hidden, 0);
    wait(300);
    EXPECT_EQ(hidden, 1);
    EXPECT_DOUBLE_EQ(sidebar.x, -frame.screen.width() / 6);
    EXPECT_FALSE(sidebar.levelText()->isVisible);
    // The shade is given longer than the panel to disappear.
    wait(1000);
    EXPECT_EQ(shades(), 0);
}

TEST_F(PauseSidebarTest, TheDefaultSniperTargetingCyclesThroughTheModes) {
    PauseSidebar& sidebar = make();
    Button& targeting = sidebar.targetingModeButton();
    sidebar.show();
    wait(300);
    for (const std::string_view mode : {"Lowest", "Strongest", "Furthest", "Random"}) {
        click(targeting);
        EXPECT_EQ(state.databox["defaultTargetingMode"].asString(), mode);
        // The databox keeps the untranslated mode, while the label shows its translation.
        EXPECT_EQ(targeting.label()->text(),
                  frame.translate("Default Sniper Targeting") + ":\n" + frame.translate(mode));
    }
    // A stored mode that is not in the cycle leads to "Random" at the next click.
    state.databox.set("defaultTargetingMode", "Sideways");
    click(targeting);
    EXPECT_EQ(state.databox["defaultTargetingMode"].asString(), "Random");
}

TEST_F(PauseSidebarTest, TheMusicSwitchStopsEverythingAndRestartsTheStream) {
    PauseSidebar& sidebar = make();
    sidebar.show();
    wait(300);
    // A stream and a single sound both play, so that the check below covers more than the music
    // channel.
    state.sounds.playStream("menu_music");
    state.sounds.play("coins");
    ASSERT_TRUE(sidebar.musicButton(true).isVisible);
    click(sidebar.musicButton(true));
    EXPECT_FALSE(state.sounds.isMusicOn);
    EXPECT_FALSE(state.databox["isMusicOn"].boolOr(true));
    for (const auto& [channel, playing] : fakes.audio.channels) EXPECT_EQ(playing.path, "") << channel;
    EXPECT_TRUE(sidebar.musicButton(false).isVisible);
    EXPECT_FALSE(sidebar.musicButton(true).isVisible);

    // Emptied so that the count below cannot include the first start of the stream.
    fakes.audio.played.clear();
    click(sidebar.musicButton(false));
    EXPECT_TRUE(state.sounds.isMusicOn);
    EXPECT_TRUE(std::ranges::count(fakes.audio.played, "sounds/menu_music.ogg") == 1) << "the stream starts again";

    click(sidebar.soundButton(true));
    EXPECT_FALSE(state.sounds.isSoundOn);
    EXPECT_FALSE(state.databox["isSoundOn"].boolOr(true));
    EXPECT_TRUE(sidebar.soundButton(false).isVisible);
}

TEST_F(PauseSidebarTest, RestartAsksWhileTheSceneLivesAndGoesThroughTheLoadingScene) {
    PauseSidebar& sidebar = make();
    sidebar.show();
    wait(300);
    click(*sidebar.restartButton());
    tick();
    // The host is alive, so a dialog opens and no scene may be entered before "OK" is clicked.
    EXPECT_EQ(goneTo(), nullptr) << "waits for the answer";
    click("OK");
    tick(2);
    ASSERT_NE(goneTo(), nullptr);
    EXPECT_EQ(goneTo()->name(), LoadingScene::kName);
    // The pointer is checked first because it is null if the parameters are not of this type.
    ASSERT_NE(goneTo()->params<std::string>(), nullptr);
    EXPECT_EQ(*goneTo()->params<std::string>(), "start data");
}

TEST_F(PauseSidebarTest, RestartWithTheSceneGoneAsksNothing) {
    // The host pointer is still set; it is isAlive() that makes the sidebar skip the question.
    host.alive = false;
    PauseSidebar& sidebar = make();
    sidebar.show();
    wait(300);
    click(*sidebar.restartButton());
    tick(2);
    ASSERT_NE(goneTo(), nullptr);
    EXPECT_EQ(goneTo()->name(), LoadingScene::kName);
}

TEST_F(PauseSidebarTest, TheWorldMapButtonTakesTheAdventure) {
    PauseSidebar& sidebar = make();
    sidebar.show();
    wait(300);
    click(*sidebar.worldMapButton());
    tick(2);
    ASSERT_NE(goneTo(), nullptr);
    EXPECT_EQ(goneTo()->name(), "level_select");
    ASSERT_NE(goneTo()->params<AdventureId>(), nullptr);
    // This is the adventureID that make() passes in.
    EXPECT_EQ(*goneTo()->params<AdventureId>(), 2);
}

TEST_F(PauseSidebarTest, EachButtonTapsOnce) {
    PauseSidebar& sidebar = make();
    sidebar.show();
    wait(300);
    const auto tapsOf = [this](Button& button) {
        // Comparing counts before and after leaves out taps from earlier clicks.
        const long before = fakes.audio.timesPlayed("tap.wav");
        click(button);
        return fakes.audio.timesPlayed("tap.wav") - before;
    };
    EXPECT_EQ(tapsOf(sidebar.targetingModeButton()), 1);
    EXPECT_EQ(tapsOf(*sidebar.worldMapButton()), 1);
    // Kept last, since it turns the sounds off.
    EXPECT_EQ(tapsOf(sidebar.soundButton(true)), 1) << "the sound switch taps before it silences";
}

TEST_F(PauseSidebarTest, ResumingOnAndroidHidesTheSystemBarsAgain) {
    fakes.system.device = &fakes.device;
    // Both platforms have the device, so the single immersive call must come from the Android
    // round, while hidden reaches 2 because each round slides out.
    for (const Platform platform : {Platform::Win, Platform::Android}) {
        fakes.system.platform = platform;
        PauseSidebar& sidebar = make();
        sidebar.show();
        wait(300);
        click(*sidebar.resumeButton());
        wait(300);
        // Removed in each round, so the search below also finds a monster level panel that
        // outlived its sidebar.
        sidebar.remove();
    }
    EXPECT_EQ(fakes.device.immersiveCalls, 1);
    EXPECT_EQ(hidden, 2);
    tick();
    EXPECT_EQ(findText("Current Monster Lvl: None"), nullptr) << "the panel above the field went with its sidebar";
}

}  // namespace
}  // namespace drunvald
