/*
 * Tests how the screen, the popup stack, shades, wheel scrolling and pulses behave on a bare
 * stage. The fixture builds a Screen and a PopupStack on the inherited engine, and the tests hang
 * objects on root and then drive them with a window change, clicks, wheel events or ticks.
 * Callbacks made by note() append a name to the shared notes list, so one comparison checks both
 * how often and in which order they ran.
 */
#include "frame/ui/popup.h"
#include "frame/ui/pulse.h"
#include "frame/ui/wheel_scroll_view.h"
#include "tests/engine/stage/stage_fixture.h"

namespace drunvald {
namespace {

class ScreenTest : public StageTest {
protected:
    void widenWindow() { engine.window.reportChange({1600, 960}, WindowMode::Normal); }

    Popup& showPopup(const std::string& name) {
        auto& popup = root.add<Popup>(screen, popups);
        popup.add<Rect>(Vec2{}, square(200));
        popup.closesOnTapOutside = true;
        popup.onClose = note(name);
        popup.show();
        return popup;
    }

    Screen screen{engine};
    PopupStack popups{engine.input};
};

TEST_F(ScreenTest, AResizeKeepsObjectsAndPopupsInTheirPlaces) {
    // The new screen is 1600 wide, so 1560 keeps the corner rect 40 from the right edge. The rect
    // at 2000 is beyond even the wider screen and must not move, while the one as large as the
    // screen has to grow with it.
    auto& corner = root.add<Rect>(Vec2{1240, 40}, square(10));
    auto& offScreen = root.add<Rect>(Vec2{2000, 480}, square(10));
    auto& background = root.add<Rect>(screen.centre(), screen.size());
    for (Rect* rect : {&corner, &offScreen, &background}) screen.keepInPlace(*rect);
    // The popup is not handed to keepInPlace, yet it has to follow the centre.
    const Popup& popup = showPopup("popup");

    widenWindow();
    EXPECT_EQ(corner.position(), (Vec2{1560, 40}));
    EXPECT_EQ(offScreen.position(), (Vec2{2000, 480}));
    EXPECT_EQ(background.contentBounds(), (Bounds{0, 0, 1600, 960}));
    EXPECT_EQ(popup.position(), (Vec2{800, 480}));
}

/// A window laid out in shares of a 16:9 screen shrinks into a 4:3 one and keeps its place beside the centre, in those
/// shares; back on 16:9 it is as it was.
TEST_F(ScreenTest, AWindowThatKeepsItsShareShrinksAndStaysBesideTheCentre) {
    auto& window = root.add<Rect>(screen.centre() + Vec2{100, -50}, Size{800, 600});
    screen.keepShare(window);
    const Size before = screen.size();
    engine.window.reportChange({1024, 768}, WindowMode::Normal);
    // The offset from the centre has to shrink by the same factor as the size, so 100 becomes 100
    // * scale.
    const double scale = screen.width() / before.width;
    EXPECT_NEAR(window.xScale, scale, 1e-9);
    EXPECT_NEAR(window.x, screen.centre().x + 100 * scale, 1e-9);
    EXPECT_NEAR(window.y, screen.centre().y - 50 * scale, 1e-9);
    EXPECT_LE(window.contentBounds().xMax, screen.width());

    engine.window.reportChange({1280, 720}, WindowMode::Normal);
    EXPECT_EQ(window.xScale, 1);
    EXPECT_EQ(window.position(), (screen.centre() + Vec2{100, -50}));
}

TEST_F(ScreenTest, OverscanShrinksTheScenesAndCanBeUndone) {
    const Group& stage = engine.scenes.stage();
    screen.compensateOverscan(2);
    // A tenth less in size leaves a twentieth on each side, 64 of 1280 and 48 of 960, which keeps
    // the stage centred.
    EXPECT_DOUBLE_EQ(stage.xScale, 0.9);
    EXPECT_EQ(stage.position(), (Vec2{64, 48}));
    EXPECT_EQ(root.childCount(), 2);

    screen.compensateOverscan(0);
    EXPECT_EQ(stage.xScale, 1);
    EXPECT_EQ(root.childCount(), 1);
}

TEST_F(ScreenTest, TheDeselectKeyClosesPopupsFromTheTopButNoneThatMustBeAnswered) {
    Popup& terms = showPopup("terms");
    terms.closesOnDeselectKey = false;
    showPopup("first");
    showPopup("second");
    // Removing a popup is not closing it: its name must stay out of notes, and the first key press
    // must find "second" on top.
    showPopup("removed").remove();
    popups.emptied.add(screen, note("emptied"));

    EXPECT_TRUE(popups.closeLastPopup());
    EXPECT_TRUE(popups.closeLastPopup());
    EXPECT_TRUE(popups.closeLastPopup()) << "the key stops at the question";
    EXPECT_TRUE(popups.topRefusesKeys());
    EXPECT_EQ(popups.top(), &terms);
    // hide() works even on a popup that refuses the key. It empties the stack, and emptied is
    // called before the popup's own onClose.
    terms.hide();
    EXPECT_FALSE(popups.closeLastPopup());
    EXPECT_EQ(notes, (Notes{"second", "first", "emptied", "terms"}));
    tick(10);
    EXPECT_EQ(root.childCount(), 1) << "a shade stayed behind";
}

TEST_F(ScreenTest, AShadeBlocksWhatIsBehindAndReportsAGestureOnce) {
    root.add<Rect>(screen.centre(), screen.size()).onTouch([this](const TouchEvent&) {
        notes.push_back("behind");
        return true;
    });
    root.add<Shade>(screen, {.onTap = note("shade")});
    click({10, 10});
    EXPECT_EQ(notes, Notes{"shade"});

    showPopup("popup");
    // The centre lies on the popup's 200 by 200 body, so this click closes nothing; the one at 10,
    // 10 falls outside and does. The older shade beneath may hear neither.
    click(screen.centre());
    EXPECT_EQ(notes, Notes{"shade"});
    click({10, 10});
    EXPECT_EQ(notes, (Notes{"shade", "popup"}));
}

TEST_F(ScreenTest, AShadeCoversTheScreenWhateverItsLayerIsScaledOrMovedBy) {
    struct Case {
        double scale;
        Vec2 offset;
    };
    // A map layer zoomed far out, one zoomed in and moved, and a plain one.
    for (const Case& layer : {Case{0.25, {-300, -200}}, Case{3, {500, 100}}, Case{1, {}}}) {
        auto& group = root.add<Group>();
        group.setScale(layer.scale);
        group.setPosition(layer.offset);
        const Shade& shade = group.add<Shade>(screen, {});
        // These bounds are in screen units, so the shade has to undo its layer's scale: at 0.25 it
        // must be 8 screens wide inside the layer to cover 2.
        const Bounds covered = shade.contentBounds();
        EXPECT_LE(covered.xMin, 0) << layer.scale;
        EXPECT_LE(covered.yMin, 0) << layer.scale;
        EXPECT_GE(covered.xMax, screen.width()) << layer.scale;
        EXPECT_GE(covered.yMax, screen.height()) << layer.scale;
        // Twice the screen, as the shade is asked for, and no more: it must not grow with the zoom.
        EXPECT_NEAR(covered.width(), 2 * screen.width(), 1e-6) << layer.scale;
        group.remove();
    }
}

TEST_F(ScreenTest, TheWheelStopsAtTheEndsAndLeavesShortContentAlone) {
    auto& view = root.add<WheelScrollView>({.position = {100, 100}, .size = square(200), .scrollHeight = 260});
    const auto turn = [&](double notches) {
        engine.input.sendMouse({.action = MouseAction::Scroll, .position = {100, 100}, .scrollY = notches});
        return view.contentPosition().y;
    };
    EXPECT_EQ(turn(-1), 0);
    EXPECT_EQ(turn(1), -50);
    // The content is 60 taller than the view, but the end lies a further 10 on, a twentieth of the
    // view's 200. A full step would have reached -100.
    EXPECT_EQ(turn(1), -70);
    view.setScrollHeight(100);
    EXPECT_EQ(turn(1), 0);
}

TEST_F(ScreenTest, ARestartedPulseEndsAtTheFirstScale) {
    auto& marker = root.add<Rect>(Vec2{}, square(10));
    marker.setScale(2);
    Pulse pulse;
    pulse.start(marker, {});
    tick(5);
    EXPECT_GT(marker.xScale, 2);

    // The restart comes while the marker is enlarged. It has to end at the 2 from before the first
    // pulse, not at the scale of that moment.
    pulse.start(marker, {.count = 2, .onComplete = note("done")});
    tick(14);
    EXPECT_TRUE(notes.empty());
    tick(2);
    EXPECT_EQ(notes, Notes{"done"});
    EXPECT_DOUBLE_EQ(marker.xScale, 2);
}

}  // namespace
}  // namespace drunvald
