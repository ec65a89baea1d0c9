/*
 * Sends touches and mouse events through the engine's input and checks what the buttons and a
 * question popup do with them. The fixture's button stands at (100, 100) and counts its releases,
 * so a test can tell a press that took from one that was refused.
 */
#include "frame/ui/alert_popup.h"
#include "tests/support/frame_test.h"

namespace drunvald {
namespace {

class ButtonTest : public FrameTest {
protected:
    void drag(Vec2 from, Vec2 to) {
        engine.input.sendTouch(TouchPhase::Began, from);
        engine.input.sendTouch(TouchPhase::Moved, to);
        engine.input.sendTouch(TouchPhase::Ended, to);
    }

    int releases = 0;
    Button& button = engine.root.add<Button>(frame, {.position = {100, 100}, .onRelease = [this] { ++releases; }});
};

TEST_F(ButtonTest, ReleasesOnlyWhenEnabledAndPressedWellInsideWithoutADrag) {
    // 24 points left of the button's position misses and 22 hits; a drag of 11 points cancels the
    // press and one of 10 does not.
    click(Vec2{76, 100});
    drag({100, 100}, {111, 100});
    EXPECT_EQ(releases, 0);

    click(Vec2{78, 100});
    drag({100, 100}, {110, 100});
    EXPECT_EQ(releases, 2);

    button.setEnabled(false);
    click(button);
    EXPECT_EQ(releases, 2);
}

TEST_F(ButtonTest, LooksDisabledAfterTheHoverEnds) {
    engine.input.sendMouse({.position = {100, 100}});
    EXPECT_EQ(button.defaultButton().exposure, 0.4);
    button.setEnabled(false);
    // The mouse has not moved, so the new look comes from disabling alone. The ticks give the
    // ending hover time to overwrite it, which must not happen.
    tick(2);
    EXPECT_EQ(button.defaultButton().exposure, -0.5);
}

TEST_F(ButtonTest, JoinedLabelsShareTheSmallestSize) {
    auto& brief = engine.root.add<Button>(frame, {.label = "A", .fontSize = 20});
    auto& wordy = engine.root.add<Button>(frame, {.label = "A rather long label", .fontSize = 20});
    brief.addLabelDependency(wordy);
    wordy.setLabel("B");
    // Both labels are a single letter by now, yet they keep the smaller size that the long label
    // needed.
    EXPECT_LT(brief.label()->fontSize(), 20);
    EXPECT_EQ(brief.label()->fontSize(), wordy.label()->fontSize());
}

TEST_F(ButtonTest, AQuestionReportsItsAnswerAndCloses) {
    std::string answers;
    for (const std::string_view label : {"OK", "Cancel"}) {
        auto& question = engine.root.add<AlertPopup>(frame, {.alertText = "Leave current Stage?",
                                                             .onButtonYes = [&] { answers += "yes "; },
                                                             .onButtonOK = [&] { answers += "ok "; },
                                                             .onButtonNO = [&] { answers += "no "; }});
        question.show();
        click(label);
        EXPECT_EQ(frame.popups.top(), nullptr);
    }
    // OK runs the yes handler, not the OK handler, when both are given.
    EXPECT_EQ(answers, "yes no ");
}

}  // namespace
}  // namespace drunvald
