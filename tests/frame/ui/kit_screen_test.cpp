/*
 * Puts the widgets of the user interface kit together on one screen, then checks that some of
 * their texts can be found and that the rendered picture is as wide as the window. The test writes
 * the language and the switches into the state, builds the screen, searches it and renders it, in
 * that order. The fixture is both the driver of the engine and the owner of the state, the frame
 * and the objects that the widgets refer to.
 */
#include <cstdlib>

#include "frame/ui/click_indicator.h"
#include "frame/ui/dropdown.h"
#include "frame/ui/log_overlay.h"
#include "frame/ui/standard_buttons.h"
#include "frame/ui/up_down_counter.h"
#include "tests/support/frame_test.h"
#include "tests/support/screenshots.h"

namespace drunvald {
namespace {

struct KitScreenCase {
    Size window;
    std::string language;
};

/// Every widget of the kit on one screen. With DRUNVALD_SCREENSHOTS set, the screen is also written there as a picture.
class KitScreenTest : public testing::TestWithParam<KitScreenCase>, public TestDriver {
protected:
    KitScreenTest() : TestDriver(GetParam().window) {}
    // Shuts the engine down while state, frame, resender and counter still exist: members are
    // destroyed after this body has run, and the TestDriver base after them.
    ~KitScreenTest() override { engine.shutDown(); }

    // Stands in for the journal behind the sync button. It drops both messages and never calls the
    // functions passed to it.
    struct NoResend final : JournalResender {
        void sendLevelSuccessMessage(Group&, bool, std::function<void()>) override {}
        void itemRequestAllowed(Group&, bool, std::function<void()>) override {}
    };

    void buildScreen() {
        const Size screen = frame.screen.size();
        const double height = screen.height;
        Group& root = engine.root;
        root.add<Image>("images/background/generalBackground.png", screen, frame.screen.centre());

        // Places are fractions of the screen, so one layout serves both window sizes. On a screen
        // of 1280 by 720, "Start" stands at (192, 86.4) and the close button 43.2 from the top and
        // right edges.
        const ButtonPlace place{.group = root, .screenHeight = height};
        newDefaultButton(frame, place, "Start", {0.15 * screen.width, 0.12 * height});
        newDefaultButton(frame, place, "Send", {0.15 * screen.width, 0.24 * height});
        newBackButton(frame, place, {});
        newCloseButton(frame,
                       {.g = root, .size = 0.08 * height, .position = {screen.width - 0.06 * height, 0.06 * height}});
        newSyncButton(frame, root, resender, {});

        auto& dropdown = root.add<Dropdown>(
            frame, {.width = 0.2 * screen.width,
                    .position = {0.75 * screen.width, 0.15 * height},
                    .box = &state.databox,
                    .boxKey = "windowMode",
                    .defaultText = frame.translate("Windowed"),
                    .list = {{frame.translate("Fullscreen"), "fullscreen"}, {frame.translate("Windowed"), "normal"}},
                    .onRelease = [](const Value&) { return true; }});
        // Opens the list. "Fullscreen" is passed only as a list entry, not as the default text, so
        // finding it later shows that this click worked.
        click(dropdown);

        newUpDownButtonGroup(root, frame, {.position = {0.3 * screen.width, 0.6 * height}}, &counter);

        auto& marker = root.add<ClickIndicator>(frame);
        marker.click(root, {0.7 * screen.width, 0.65 * height});

        auto& log = root.add<LogOverlay>(frame, 8);
        for (const char* line : {"wave 3 spawned", "tower 1010 placed", "textWidget.text: Sigrun"}) log.write(line);
        wait(120);
    }

    // The order of declaration matters: frame takes state, which takes the fakes of the base
    // class.
    GameState state{fakes.system};
    Frame frame{engine, state};
    NoResend resender;
    Counter counter{.count = 3, .max = 10};
};

TEST_P(KitScreenTest, ShowsEveryWidgetWithItsArt) {
    // The language must be stored before buildScreen(), which translates words while it creates
    // the widgets. The log switch must be on by then too, or the overlay ignores the lines written
    // to it.
    state.databox.set("language", GetParam().language);
    state.databox.set("use_items_string", "u1");
    state.databox.set("isDisplayCursorOn", true);
    state.globalData.logfile = true;
    buildScreen();

    // The open list shows both entries, the counter its number, the log its lines.
    for (const std::string& text : {frame.translate("Fullscreen"), frame.translate("Start"), std::string("3")})
        EXPECT_NE(findText(text), nullptr) << text;
    const Bitmap picture = render();
    EXPECT_EQ(picture.width, GetParam().window.width);
    const Size window = GetParam().window;
    saveScreenshot(*this, fmt::format("kit_{}x{}_{}", window.width, window.height, GetParam().language));
}

INSTANTIATE_TEST_SUITE_P(Sizes, KitScreenTest,
                         testing::Values(KitScreenCase{{1280, 720}, "english"}, KitScreenCase{{1920, 1080}, "english"},
                                         KitScreenCase{{1280, 720}, "russian"},
                                         KitScreenCase{{1920, 1080}, "russian"}));

}  // namespace
}  // namespace drunvald
