/*
 * These tests start the game on a chosen platform, send it key events and check what follows: the
 * window mode, the stored settings, the popups, the quit question and the calls that reach the
 * scene. The scene's side is played through `answers`, which holds both the replies a test
 * prepares and the counts of what was asked. A key press runs in order through an open popup,
 * deselecting, pausing and finally the quit question, and many cases check at which step it stops.
 * Settings are stored before the start, so that the game comes up with them.
 */
#include <cstdlib>

#include "engine/stage/native_alert.h"
#include "frame/ui/alert_popup.h"
#include "tests/app/game_fixture.h"
#include "tests/support/screenshots.h"

namespace drunvald {
namespace {

class KeyHandler : public GameTest {
protected:
    void startIn(Platform platform = Platform::Win) {
        start(platform);
        tick();
    }

    // Sends a whole press, down and then up with the same modifiers, and ticks once so that its
    // effects can be checked right after. The event is taken by value, so changing its phase
    // leaves the caller's copy alone.
    void press(KeyEvent key) {
        key.phase = KeyPhase::Down;
        engine.input.sendKey(key);
        key.phase = KeyPhase::Up;
        engine.input.sendKey(key);
        tick();
    }

    // Null when the overlay is empty or its top child is of another type, so a null result means
    // that no quit question is on top.
    NativeAlert* quitQuestion() const { return dynamic_cast<NativeAlert*>(engine.overlay.topChild()); }

    // Needs a started game, since it adds to the current scene. The popup has no yes or no
    // callbacks, which makes it a plain message that the deselect key may close, unlike the
    // questions built in other tests.
    Popup& showPopup() {
        auto& popup = engine.scenes.current()->add<AlertPopup>(*frame, {.alertText = "A message"});
        popup.show();
        tick();
        return popup;
    }
};

TEST_F(KeyHandler, CyclesTheWindowModeAndRemembersIt) {
    startIn();
    const WindowMode cycle[] = {WindowMode::Maximized, WindowMode::Fullscreen, WindowMode::Normal};
    // Three presses lead back to Normal, so f10 starts its round from the same mode as f11 did.
    for (const char* key : {"f11", "f10"}) {
        for (const WindowMode mode : cycle) {
            press({.keyName = key});
            EXPECT_EQ(window.mode, mode) << key;
            EXPECT_EQ(settings()["windowMode"].stringOr(""), windowModeName(mode)) << key;
        }
    }
    press({.keyName = "f"});
    EXPECT_EQ(window.mode, WindowMode::Normal);
}

TEST_F(KeyHandler, OnMacOsTheModeKeyIsControlCommandF) {
    startIn(Platform::MacOs);
    press({.keyName = "f11"});
    press({.keyName = "f", .isCommandDown = true});
    // One check covers both presses: one or two steps through the three modes would end on
    // Maximized or Fullscreen, never on Normal.
    EXPECT_EQ(window.mode, WindowMode::Normal);
    press({.keyName = "f", .isCtrlDown = true, .isCommandDown = true});
    EXPECT_EQ(window.mode, WindowMode::Maximized);
}

TEST_F(KeyHandler, AltEnterIsAlsoTheChatKeyAndEnter) {
    startIn();
    press({.keyName = "enter", .isAltDown = true});
    EXPECT_EQ(window.mode, WindowMode::Maximized);
    EXPECT_EQ(answers.chats, 1);
    EXPECT_EQ(answers.enters, 1);

    press({.keyName = "enter"});
    EXPECT_EQ(window.mode, WindowMode::Maximized);
    EXPECT_EQ(answers.chats, 2);
    EXPECT_EQ(answers.enters, 2);
}

TEST_F(KeyHandler, EscapeClosesOnlyAnOpenPopup) {
    answers.deselect = false;
    startIn();
    // A `Ref` turns empty once the popup is gone, whereas the plain reference from `showPopup`
    // would dangle after the key closes it.
    const Ref<Popup> popup = showPopup();
    press({.keyName = "escape"});
    EXPECT_FALSE(popup);
    EXPECT_EQ(answers.deselects, 0);
    EXPECT_EQ(answers.pausesAsked, 0);
    EXPECT_EQ(quitQuestion(), nullptr);
}

// Both callbacks raise the same counter, so a count of 1 after Cancel shows that the question was
// answered exactly once and that escape had not already answered it.
TEST_F(KeyHandler, EscapeLeavesAQuestionToBeAnswered) {
    answers.deselect = true;
    startIn();
    int answered = 0;
    auto& question = engine.scenes.current()->add<AlertPopup>(
        *frame,
        {.alertText = "Accept the terms?", .onButtonYes = [&] { ++answered; }, .onButtonNO = [&] { ++answered; }});
    question.show();
    tick();
    press({.keyName = "escape"});
    EXPECT_EQ(frame->popups.top(), &question);
    click("Cancel");
    EXPECT_EQ(answered, 1);
}

/// Neither the board, nor the pause, nor the quit question opens over a question that waits for its answer.
TEST_F(KeyHandler, EscapeOverAQuestionGoesNoFurther) {
    struct Case {
        const char* name;
        std::optional<bool> deselects;
        bool pauses;
        const char* deselectKey;
    };
    const Case cases[] = {
        {.name = "a battle", .deselects = false, .pauses = true, .deselectKey = "escape"},
        {.name = "a scene without a board", .deselects = std::nullopt, .pauses = false, .deselectKey = "escape"},
        {.name = "another deselect key", .deselects = false, .pauses = true, .deselectKey = "x"},
    };
    for (const Case& each : cases) {
        storeSettings(Value::object({{"key_deselect_element", each.deselectKey}, {"escape_assigned", true}}));
        // Assigning the whole struct also sets the counters back, so each case counts from zero.
        answers = {.deselect = each.deselects, .pauses = each.pauses};
        startIn();
        auto& question = engine.scenes.current()->add<AlertPopup>(
            *frame, {.alertText = "Leave the level?", .onButtonYes = [] {}, .onButtonNO = [] {}});
        question.show();
        tick();
        press({.keyName = "escape"});
        // In the first two cases this is a second escape; in the third it is x, so both the escape
        // and the deselect key are tried against the question.
        press({.keyName = each.deselectKey});
        EXPECT_EQ(frame->popups.top(), &question) << each.name;
        EXPECT_EQ(answers.deselects, 0) << each.name;
        EXPECT_EQ(answers.pausesAsked, 0) << each.name;
        EXPECT_EQ(quitQuestion(), nullptr) << each.name;
    }
}

TEST_F(KeyHandler, EscapeOnWindowsDeselectsElsePausesElseAsksToQuit) {
    struct Case {
        std::optional<bool> deselected;
        bool pauses;
        int pausesAsked;
        bool asks;
    };
    // An empty `deselected` stands for a scene without a board. Only a true reply ends the chain
    // at once; false and empty both go on to the pause, so `pausesAsked` becomes 1, and the quit
    // question follows only if the pause is refused.
    const Case cases[] = {
        {.deselected = true, .pauses = true, .pausesAsked = 0, .asks = false},          // something was selected
        {.deselected = false, .pauses = true, .pausesAsked = 1, .asks = false},         // a battle pauses
        {.deselected = false, .pauses = false, .pausesAsked = 1, .asks = true},         // a paused battle
        {.deselected = std::nullopt, .pauses = false, .pausesAsked = 1, .asks = true},  // outside a battle
    };
    for (const Case& each : cases) {
        answers = {.deselect = each.deselected, .pauses = each.pauses};
        startIn();
        press({.keyName = "escape"});
        EXPECT_EQ(answers.pausesAsked, each.pausesAsked);
        ASSERT_EQ(quitQuestion() != nullptr, each.asks);
        if (quitQuestion()) quitQuestion()->remove();
    }
}

TEST_F(KeyHandler, TheQuitQuestionEndsTheGameOnlyOnYes) {
    startIn();
    press({.keyName = "escape"});
    ASSERT_NE(findText("Drunvald"), nullptr);
    EXPECT_NE(findText("Do you really want to leave the game?"), nullptr);
    click("Cancel");
    EXPECT_FALSE(engine.window.isExitRequested());
    EXPECT_EQ(quitQuestion(), nullptr);

    // Cancel has removed the first question, so this press must open a new one for Yes to be
    // clicked.
    press({.keyName = "escape"});
    click("Yes");
    EXPECT_TRUE(engine.window.isExitRequested());
}

TEST_F(KeyHandler, AsksInThePlayersLanguage) {
    storeSettings(Value::object({{"language", "russian"}}));
    startIn();
    press({.keyName = "escape"});
    EXPECT_NE(findText("Ты действительно хочешь выйти из игры?"), nullptr);
    EXPECT_NE(findText("Да"), nullptr);
    EXPECT_NE(findText("Отмена"), nullptr);
    saveScreenshot(*this, "quit_question_ru");
}

// Deselecting is still tried here, but a false reply ends the matter, where on Windows it would
// lead on to the pause.
TEST_F(KeyHandler, EscapeNeverAsksToQuitOnMacOsOrAndroid) {
    for (const Platform platform : {Platform::MacOs, Platform::Android}) {
        answers = {.deselect = false};
        startIn(platform);
        press({.keyName = "escape"});
        EXPECT_EQ(answers.deselects, 1);
        EXPECT_EQ(answers.pausesAsked, 0);
        EXPECT_EQ(quitQuestion(), nullptr);
    }
}

TEST_F(KeyHandler, AnotherDeselectKeyLeavesEscapeToTheQuitStep) {
    storeSettings(Value::object({{"key_deselect_element", "x"}, {"escape_assigned", true}}));
    answers.deselect = false;
    startIn();

    press({.keyName = "x"});
    EXPECT_EQ(answers.deselects, 1);
    EXPECT_EQ(quitQuestion(), nullptr);
    const Ref<Popup> popup = showPopup();
    press({.keyName = "x"});
    EXPECT_FALSE(popup);

    press({.keyName = "escape"});
    // The count is still 1 after three presses: the second x was spent on closing the popup, and
    // escape skipped deselecting altogether.
    EXPECT_EQ(answers.deselects, 1);
    EXPECT_NE(quitQuestion(), nullptr);
}

// Moving the chat to t takes it away from enter, yet enter still reaches the scene as enter: the
// two are counted apart.
TEST_F(KeyHandler, TheChatKeyFollowsItsSetting) {
    storeSettings(Value::object({{"key_open_chat", "t"}}));
    startIn();
    press({.keyName = "t"});
    EXPECT_EQ(answers.chats, 1);
    EXPECT_EQ(answers.enters, 0);
    press({.keyName = "enter"});
    EXPECT_EQ(answers.chats, 1);
    EXPECT_EQ(answers.enters, 1);
}

TEST_F(KeyHandler, TelevisionsAndPhonesOfAppleHaveNone) {
    for (const Platform platform : {Platform::TvOs, Platform::Ios}) {
        startIn(platform);
        press({.keyName = "f11"});
        press({.keyName = "enter"});
        EXPECT_EQ(window.mode, WindowMode::Normal);
        EXPECT_EQ(answers.enters, 0);
    }
}

TEST_F(KeyHandler, TheBackKeyGoesBackOnAndroid) {
    // The menu is a second probe scene over the same `answers`, ready as the target of the last
    // step.
    engine.scenes.define("menu", [this](Group& parent) -> Scene& { return parent.add<ProbeScene>(*frame, answers); });
    answers.goesBack = true;
    startIn(Platform::Android);
    // Sent directly instead of through `press`, because the returned value, whether the game took
    // the key, is what matters here.
    EXPECT_TRUE(engine.input.sendKey({.keyName = "back"}));
    EXPECT_EQ(answers.backs, 1);

    answers.goesBack = false;
    // With the scene not going back and no previous scene named, the key is reported as not taken.
    EXPECT_FALSE(engine.input.sendKey({.keyName = "back"}));

    answers.previous = "menu";
    EXPECT_TRUE(engine.input.sendKey({.keyName = "back"}));
    tick();
    // The name changes as soon as the slide begins, so only `isChanging` tells when the change is
    // over.
    EXPECT_EQ(engine.scenes.currentName(), "menu");
    EXPECT_TRUE(engine.scenes.isChanging());  // it slides in
    wait(500);
    EXPECT_FALSE(engine.scenes.isChanging());
}

TEST_F(KeyHandler, TheBackKeyIsLeftAloneOnWindows) {
    // The scene is willing to go back, so a count of zero shows that it was not even asked.
    answers.goesBack = true;
    startIn();
    EXPECT_FALSE(engine.input.sendKey({.keyName = "back"}));
    EXPECT_EQ(answers.backs, 0);
}

}  // namespace
}  // namespace drunvald
