/*
 * Tests the ready-made buttons: where they sit, how large they and their labels are, and what a
 * click on them sets off. Buttons are built by free functions from a frame and a place, and the
 * fixtures count releases or answers. Two doubles stand in for the device and for the journal
 * sender, recording what they were asked. The sync button takes its work from journals in the
 * databox, so the tests write those entries before making or clicking it.
 */
#include "frame/ui/standard_buttons.h"

#include "frame/ui/game_scene.h"
#include "tests/support/frame_test.h"

namespace drunvald {
namespace {

class StandardButtonsTest : public FrameTest {
protected:
    // The place points at the fixture's list, so buttons made through it are entered there as well
    // as added to the root.
    ButtonPlace placeAt(double screenHeight) {
        return {.group = engine.root, .list = &list, .screenHeight = screenHeight};
    }

    std::vector<Ref<Button>> list;
    int releases = 0;
};

TEST_F(StandardButtonsTest, TheBackButtonSitsInTheBottomLeftCornerAndIsListed) {
    Button& back = newBackButton(frame, placeAt(960), [this] { ++releases; });
    // The side is an eighth of the screen height, 960 / 8 = 120. The centre is 72 from the left
    // and from the bottom, which is half the button plus a gap of 12.
    EXPECT_EQ(back.defaultButton().size(), square(120));
    EXPECT_EQ(back.position(), (Vec2{72, 888}));
    ASSERT_EQ(list.size(), 1U);
    EXPECT_EQ(list.front().get(), &back);

    click(Vec2{72, 888});
    EXPECT_EQ(releases, 1);
}

TEST_F(StandardButtonsTest, ABackButtonShrinksItsFontForLabelsLongerThanSixBytes) {
    struct Case {
        std::string_view labelKey;
        double share;
    };
    // Up to six bytes the label keeps this size, about 34.9. Beyond that it is multiplied by 6 /
    // length, so 7 bytes give 6/7 of it and 12 bytes give half.
    const double fullSize = 960 / 11.0 * 0.4;
    // Narrow letters, so that none of these needs to be fitted into the button's width as well.
    for (const Case& c :
         {Case{"", 1}, Case{"i", 1}, Case{"iiiiii", 1}, Case{"iiiiiii", 6 / 7.0}, Case{"iiiiiiiiiiii", 0.5}}) {
        Button& button = newBackButtonInternal(frame, placeAt(960), c.labelKey, {}, {});
        EXPECT_DOUBLE_EQ(button.label()->fontSize(), fullSize * c.share) << c.labelKey;
    }
}

TEST_F(StandardButtonsTest, TheDefaultButtonIsTranslatedAndSizedByTheScreenHeight) {
    state.databox.set("language", "german");
    Button& start = newDefaultButton(frame, placeAt(720), "Start", {300, 200}, [this] { ++releases; });
    EXPECT_EQ(start.label()->text(), "Starten");
    // Both sides follow from the height of 720: a sixth is 120 and a twelfth is 60.
    EXPECT_EQ(start.defaultButton().size(), (Size{120, 60}));
    click(start);
    EXPECT_EQ(releases, 1);
}

TEST_F(StandardButtonsTest, TheCloseButtonDarkensItsOwnPictureWhilePressed) {
    Button& close = newCloseButton(
        frame, {.g = engine.root, .size = 40, .position = {50, 50}, .onRelease = [this] { ++releases; }});
    engine.input.sendTouch(TouchPhase::Began, {50, 50});
    // The pressed picture is looked up as the sibling directly above the default one. The cast
    // gives null if something else lies there, and the assertion then ends the test before the
    // pointer is used.
    const auto* pressed = dynamic_cast<const Image*>(close.defaultButton().siblingAbove());
    ASSERT_NE(pressed, nullptr);
    EXPECT_TRUE(pressed->isVisible);
    EXPECT_EQ(pressed->exposure, -0.5);
    engine.input.sendTouch(TouchPhase::Ended, {50, 50});
    EXPECT_EQ(releases, 1);
}

TEST_F(StandardButtonsTest, RegisteredPicturesLeaveTheirOwnShareToTheLabel) {
    struct Case {
        std::string file;
        double share;
    };
    const Case cases[] = {{"images/buttons/play2.png", 0.62},
                          {"images/buttons/tab.png", 0.7},
                          {"images/buttons/SteamBG.png", 0.9},
                          {"images/buttons/close.png", 0.9}};
    for (const Case& c : cases) {
        // The label is too long on purpose, so that the picture's share sets its width: for
        // play2.png that is 200 * 0.62 = 124, for tab.png 140.
        auto& button = engine.root.add<Button>(
            frame, {.size = {200, 60}, .defaultFile = c.file, .label = "A label far too long", .fontSize = 40});
        EXPECT_NEAR(button.label()->width(), 200 * c.share, 2) << c.file;
    }
}

/// Leaves a record of what the device was asked.
struct DeviceDouble final : DeviceSettings {
    void hideStatusBar() override {}
    void enableMultiTouch() override {}
    void keepScreenOn() override {}
    void setImmersiveSticky() override { ++immersiveRequests; }
    int immersiveRequests = 0;
};

TEST_F(StandardButtonsTest, EnteringASceneForgetsThePopupsOfTheOneBefore) {
    DeviceDouble device;
    fakes.system.device = &device;
    engine.scenes.define("menu", [this](Group& parent) -> Scene& { return parent.add<GameScene>(frame); });
    // The popup hangs on the root and not in a scene, so it is entering the scene that has to
    // empty the stack.
    auto& popup = engine.root.add<Popup>(frame.screen, frame.popups);
    popup.show();
    ASSERT_EQ(frame.popups.top(), &popup);

    engine.scenes.gotoScene("menu");
    tick();
    EXPECT_EQ(frame.popups.top(), nullptr);
    EXPECT_EQ(device.immersiveRequests, 1);
    // The device lives in this test body, while the fakes are still there when the fixture is torn
    // down, so the pointer must not outlast it.
    fakes.system.device = nullptr;
}

/// Records what the sync button asks of the layers above the frame.
struct ResenderDouble final : JournalResender {
    void sendLevelSuccessMessage(Group&, bool fetchAdventures, std::function<void()> onAnswered) override {
        calls.push_back(fetchAdventures ? "level, then adventures" : "level");
        // The callback is kept and not called, so a test decides when the answer arrives by
        // calling answer(). A later request replaces it.
        answer = std::move(onAnswered);
    }
    void itemRequestAllowed(Group&, bool quiet, std::function<void()> onAnswered) override {
        calls.push_back(quiet ? "items, quietly" : "items");
        answer = std::move(onAnswered);
    }

    std::vector<std::string> calls;
    std::function<void()> answer;
};

class SyncButtonTest : public FrameTest {
protected:
    // Returns null when no journal is pending, so a test has to write one before it uses the
    // result.
    Button* makeButton() {
        return newSyncButton(frame, engine.root, resender, [this] { ++answers; });
    }

    ResenderDouble resender;
    int answers = 0;
};

TEST_F(SyncButtonTest, IsMadeOnlyWhileAJournalIsPending) {
    EXPECT_EQ(makeButton(), nullptr);
    // A pending sale alone is no reason for the button; entries for used items or a level result
    // are.
    state.databox.set("sell_items_string", "7");
    EXPECT_EQ(makeButton(), nullptr);
}

TEST_F(SyncButtonTest, ResendsThePendingItemJournalAndSaysSo) {
    state.databox.set("use_items_string", "u1,u2");
    Button* button = makeButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->position(), frame.screen.centre());
    EXPECT_EQ(button->defaultButton().size(), square(frame.screen.height() / 5));

    click(*button);
    EXPECT_EQ(resender.calls, std::vector<std::string>{"items, quietly"});
    EXPECT_NE(findText("Synchronising item state with server..."), nullptr);
    resender.answer();
    EXPECT_EQ(answers, 1);
}

TEST_F(SyncButtonTest, ALevelResultGoesBeforeTheItemsAndAClearedJournalSendsNothing) {
    state.databox.set("use_items_string", "u1");
    state.databox.set("msg_lvlSuccess", "B 4 3");
    Button& button = *makeButton();
    click(button);
    // With both journals pending, one click sends just the level result. The items are not sent
    // along with it.
    EXPECT_EQ(resender.calls, std::vector<std::string>{"level, then adventures"});
    EXPECT_NE(findText("Synchronising level progression with server..."), nullptr);
    click("OK");

    // The button is still there from before, so it has to look at the journals again on the click.
    // With both empty it neither sends nor opens a message.
    state.databox.set("use_items_string", {});
    state.databox.set("msg_lvlSuccess", {});
    click(button);
    EXPECT_EQ(resender.calls.size(), 1U);
    EXPECT_EQ(frame.popups.top(), nullptr);
}

}  // namespace
}  // namespace drunvald
