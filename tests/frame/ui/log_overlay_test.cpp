/*
 * Checks the on-screen log: when it takes lines, how many it keeps, and which widgets write to it.
 * The lines live in the frame and not in an overlay, so overlays share them and creating a new one
 * empties them. The switch in the global data decides whether written lines count, and the last
 * test separates its value at frame start-up from its value later on.
 */
#include "frame/ui/log_overlay.h"

#include "frame/ui/alert_popup.h"
#include "frame/ui/text_field.h"
#include "tests/support/frame_test.h"

namespace drunvald {
namespace {

class LogOverlayTest : public FrameTest {
protected:
    LogOverlay& makeLog(int limit) { return engine.root.add<LogOverlay>(frame, limit); }
    // Builds the text the overlay should show, with a line break before each line and so also
    // before the first. linesText(3, 4) gives "\nline 3\nline 4".
    static std::string linesText(int from, int to) {
        std::string text;
        for (int line = from; line <= to; ++line) text += "\nline " + std::to_string(line);
        return text;
    }
};

TEST_F(LogOverlayTest, IgnoresEverythingWhileTheSwitchIsOff) {
    LogOverlay& log = makeLog(8);
    log.write("spawned");
    EXPECT_FALSE(log.isVisible);
    // The heading stays until a line is accepted; after that the text consists of the lines alone.
    EXPECT_EQ(log.text(), "Logfile Test: ");
    EXPECT_TRUE(frame.logLines.empty());
}

TEST_F(LogOverlayTest, KeepsTheNewestLinesInFrontOfEverything) {
    state.globalData.logfile = true;
    LogOverlay& log = makeLog(8);
    EXPECT_TRUE(log.isShown());
    auto& later = engine.root.add<Rect>(Vec2{}, square(10));
    for (int line = 1; line <= 9; ++line) log.write("line " + std::to_string(line));
    EXPECT_EQ(log.text(), linesText(2, 9));
    EXPECT_EQ(engine.root.topChild(), &log);
    EXPECT_NE(engine.root.topChild(), &later);

    int texts = 0;
    // The same text is held by four children, white at the bottom and coloured on top. The cast to
    // a reference throws if a child is anything but a Text.
    for (const DisplayObject& child : log) {
        const auto& text = dynamic_cast<const Text&>(child);
        EXPECT_EQ(text.text(), linesText(2, 9));
        ++texts;
    }
    EXPECT_EQ(texts, 4);
    EXPECT_EQ(log.bottomChild()->fillColor, kWhite);
    EXPECT_EQ(log.topChild()->fillColor, (Color{1, 0, 0}));
}

TEST_F(LogOverlayTest, ANewOverlayStartsTheSharedLinesAfresh) {
    state.globalData.logfile = true;
    LogOverlay& first = makeLog(30);
    first.write("line 1");
    first.write("line 2");
    LogOverlay& second = makeLog(25);
    EXPECT_TRUE(frame.logLines.empty());
    first.write("line 3");
    EXPECT_EQ(first.text(), linesText(3, 3));
    second.write("line 4");
    EXPECT_EQ(second.text(), linesText(3, 4));
}

/// With the switch on at start-up, the text fields and the popups' shades tell the scene's log what they do; with it
/// off they tell nothing, even to a log that would show it.
TEST_F(LogOverlayTest, TheFieldsAndShadesWriteToTheScenesLogWhileTheWidgetsLog) {
    for (const bool logging : {true, false}) {
        state.globalData.logfile = logging;
        // initialize() has to run between the two assignments: the widgets follow the switch as it
        // stood then, while the overlay created below finds it on in both rounds.
        frame.initialize();
        state.globalData.logfile = true;
        openGameScene(logging ? "logging" : "quiet");
        auto& scene = dynamic_cast<GameScene&>(*engine.scenes.current());
        scene.logOutput = scene.add<LogOverlay>(frame, 25);
        auto& field = scene.add<TextField>(frame, {.position = {640, 100}, .size = {300, 30}, .placeholder = "Name"});
        click(field);
        type("Bo");
        auto& popup = scene.add<AlertPopup>(frame, {.alertText = "Over"});
        popup.show();
        // Moves the mouse while the popup is open; its position must reach the global data in both
        // rounds.
        engine.input.sendMouse({.action = MouseAction::Move, .position = {20, 700}});
        popup.hide();
        wait(300);

        const std::deque<std::string> expected{"textfieldGroup:setActive()", "textListener - setActive",
                                               "textListener - setActive",   "set placeholder Name invisible",
                                               "textWidget.text: Bo",        "New Shade created",
                                               "Try to hide Shade",          "Removing shade object"};
        // The second round can expect an empty list because its new overlay has cleared the lines
        // of the first.
        EXPECT_EQ(frame.logLines, logging ? expected : std::deque<std::string>{}) << logging;
        EXPECT_EQ(state.globalData.mouse, (Vec2{20, 700}));
    }
}

}  // namespace
}  // namespace drunvald
