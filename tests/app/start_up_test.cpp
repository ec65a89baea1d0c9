/*
 * Runs the game's start-up against fake documents, Steam, device and log, and checks what it
 * leaves in the shared state, the stored file and the engine. A test puts its stored settings and
 * fakes in place first and calls start() after that, because start-up reads them. Some tests call
 * start() again in a loop, and each round then checks the state of the latest start. Where the
 * current scene matters, a tick() comes before it is read.
 */
#include "engine/core/json.h"
#include "tests/app/game_fixture.h"

namespace drunvald {
namespace {

using StartUp = GameTest;

// The mark escape_assigned decides. A stored "x" without the mark gives way to "escape", while the
// same "x" with the mark stays, as the player may have chosen it since.
TEST_F(StartUp, AssignsEscapeToDeselectingOnlyOnce) {
    struct Case {
        const char* stored;
        const char* key;
    };
    const Case cases[] = {
        {.stored = "{}", .key = "escape"},
        {.stored = R"({"key_deselect_element": "x"})", .key = "escape"},
        {.stored = R"({"key_deselect_element": "x", "escape_assigned": true})", .key = "x"},
    };
    for (const Case& each : cases) {
        fakes.documents.files["databox.json"] = each.stored;
        start();
        // A box opened anew on the same document reads what start-up wrote down, so a change kept
        // only in memory would fail here.
        StorageBox box(fakes.system, "databox");
        box.open();
        EXPECT_EQ(box["key_deselect_element"].stringOr(""), each.key) << each.stored;
        EXPECT_TRUE(box["escape_assigned"].isSet()) << each.stored;
    }
}

TEST_F(StartUp, ForgetsAStoredCredentialAndLaysDownTheSharedState) {
    storeSettings(Value::object({{"sconString", "Sigrun|abc"}, {"windowMode", "fullscreen"}}));
    fakes.system.steam = &fakes.steam;
    // The clock has to run before start(), so that the seed checked at the end has milliseconds in
    // it.
    tick(3);
    start();
    tick();

    EXPECT_TRUE(settings()["sconString"].isNull());
    // The raw text is searched too, so that not even an empty entry under this key may stay in the
    // document.
    EXPECT_EQ(fakes.documents.files["databox.json"].find("sconString"), std::string::npos);
    EXPECT_EQ(state->chatbox["version"], Value(1));
    EXPECT_EQ(state->globalData.httpAddress, "https://game.example");
    EXPECT_FALSE(state->globalData.loggedIn);
    EXPECT_EQ(state->globalData.steamworks, &fakes.steam);
    EXPECT_EQ(window.mode, WindowMode::Fullscreen);
    EXPECT_EQ(engine.scenes.currentName(), Application::kFirstScene);

    // Seeded with the wall's seconds and the 100 ms that had passed since the start.
    Random expected(1'700'000'100);
    // Equal seeds give equal first numbers, so this also needs that nothing has drawn from the
    // state's generator yet.
    EXPECT_EQ(state->random.real(), expected.real());
}

// In the last case a misspelt switch and a word without its dashes each cost one logged error, and
// neither switches anything on.
TEST_F(StartUp, TheCommandLineSwitchesOnTheEditorAndTheTestModeAndNothingElse) {
    const struct {
        std::vector<std::string_view> arguments;
        bool editorMode;
        bool testMode;
        std::size_t errors;
    } cases[] = {{{}, false, false, 0},
                 {{"--editor"}, true, false, 0},
                 {{"--test-mode"}, false, true, 0},
                 {{"--editor", "--test-mode"}, true, true, 0},
                 {{"--editr", "editor"}, false, false, 2}};
    for (const auto& c : cases) {
        start(Platform::Win, parseLaunchSwitches(c.arguments, fakes.log));
        EXPECT_EQ(state->globalData.editorMode, c.editorMode) << c.arguments.size();
        EXPECT_EQ(state->globalData.testMode, c.testMode) << c.arguments.size();
        EXPECT_EQ(fakes.log.takeErrors().size(), c.errors) << c.arguments.size();
    }
}

TEST_F(StartUp, RelaysSteamsEventsOnlyToHooksThatAreSet) {
    fakes.system.steam = &fakes.steam;
    start();
    fakes.steam.showOverlay(true);  // no hook yet

    std::vector<std::string> heard;
    // The hooks are set after start(), so the relay has to look them up at each event and not once
    // at the start.
    state->globalData.onOverlayStatusChanged = [&](bool shown) { heard.push_back(shown ? "shown" : "hidden"); };
    state->globalData.onSteamUserInfoUpdated = [&](const std::string& id) { heard.push_back(id); };
    fakes.steam.showOverlay(false);
    fakes.steam.updateUserInfo("4711");
    state->globalData.onOverlayStatusChanged = nullptr;
    fakes.steam.showOverlay(true);
    // Four events were sent. The first and the last "shown" met no hook, which leaves "hidden" and
    // the user's number.
    EXPECT_EQ(heard, (std::vector<std::string>{"hidden", "4711"}));
}

TEST_F(StartUp, WithoutSteamStartsAllTheSame) {
    start();
    tick();
    EXPECT_EQ(state->globalData.steamworks, nullptr);
    EXPECT_EQ(engine.scenes.currentName(), Application::kFirstScene);
}

TEST_F(StartUp, SetsUpEachPlatformsDevice) {
    struct Case {
        Platform platform;
        int multiTouch;
        int keepScreenOn;
        int immersive;
    };
    for (const Case each :
         {Case{Platform::Android, 2, 0, 1}, Case{Platform::TvOs, 1, 1, 0}, Case{Platform::Ios, 1, 0, 0}}) {
        // The counters begin at zero for each platform. Without this the one hiding of the status
        // bar would count as 2 in the second round.
        fakes.device = {};
        fakes.system.device = &fakes.device;
        start(each.platform);
        const int line = static_cast<int>(each.platform);
        EXPECT_EQ(fakes.device.statusBarHidings, 1) << line;
        EXPECT_EQ(fakes.device.multiTouchEnablings, each.multiTouch) << line;
        EXPECT_EQ(fakes.device.keepScreenOnCalls, each.keepScreenOn) << line;
        EXPECT_EQ(fakes.device.immersiveCalls, each.immersive) << line;
    }
}

TEST_F(StartUp, KeepsTheMousePositionOnWindowsAndAndroidOnly) {
    // macOS comes last, after two rounds that kept this very point, so the test also needs start()
    // to leave no old position behind.
    for (const Platform platform : {Platform::Win, Platform::Android, Platform::MacOs}) {
        start(platform);
        engine.input.sendMouse({.action = MouseAction::Move, .position = {120, 45}});
        const bool kept = state->globalData.mouse == Vec2{120, 45};
        EXPECT_EQ(kept, platform != Platform::MacOs) << static_cast<int>(platform);
    }
}

TEST_F(StartUp, NotesTheSystemsEventsAndHidesAndroidsBarsAgain) {
    fakes.system.device = &fakes.device;
    start(Platform::Android);
    // Start-up on Android has already made one such call, so later calls are counted from here.
    const int immersive = fakes.device.immersiveCalls;
    engine.window.applicationEvents(ApplicationEvent::Suspend);
    EXPECT_EQ(state->globalData.lastSystemMessage, "applicationSuspend");
    engine.window.applicationEvents(ApplicationEvent::Resume);
    EXPECT_EQ(state->globalData.lastSystemMessage, "applicationResume");
    EXPECT_EQ(fakes.device.immersiveCalls, immersive + 2);
    engine.window.applicationEvents(ApplicationEvent::Exit);
    EXPECT_EQ(state->globalData.lastSystemMessage, "applicationExit");
    // Suspend and resume together added two calls; exit adds none.
    EXPECT_EQ(fakes.device.immersiveCalls, immersive + 2);
}

}  // namespace
}  // namespace drunvald
