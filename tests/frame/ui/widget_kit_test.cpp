/*
 * Tests the smaller widgets and helpers: dropdown, up and down counter, pulse, wheel scrolling,
 * click marker, clock time, line reading and the memory report. The widgets are built on the
 * frame's root and worked by clicks, wheel events and waiting, and then their state, their
 * callbacks and the value they write to are compared. Dropdowns and the click marker read the
 * shared databox, so entries are set before the step that depends on them. Animations run on the
 * engine's clock, which the tests move with tick() and wait().
 */
#include <gmock/gmock.h>

#include "engine/core/log.h"
#include "engine/core/numbers.h"
#include "engine/render/renderer.h"
#include "frame/ui/click_indicator.h"
#include "frame/ui/dropdown.h"
#include "frame/ui/kit_utilities.h"
#include "frame/ui/up_down_counter.h"
#include "frame/ui/wheel_scroll_view.h"
#include "tests/support/frame_test.h"

namespace drunvald {
namespace {

class DropdownTest : public FrameTest {
protected:
    // The box may be null. The callback gets the value of the chosen entry, 1 or 2, and its result
    // decides whether the choice is accepted.
    Dropdown& makeDropdown(StorageBox* box, std::function<bool(const Value&)> onRelease = {}) {
        return engine.root.add<Dropdown>(frame, {.width = 200,
                                                 .position = {300, 100},
                                                 .box = box,
                                                 .boxKey = "autocastMode",
                                                 .defaultText = "Custom",
                                                 .list = {{"Manual", 1}, {"Automatic", 2}},
                                                 .onRelease = std::move(onRelease)});
    }

    std::vector<bool> shownEntries(const Dropdown& dropdown) const {
        std::vector<bool> shown;
        for (const auto& entry : dropdown.dropdownList()) shown.push_back(entry->isShown());
        return shown;
    }
};

TEST_F(DropdownTest, TheHeadShowsTheStoredEntryOrTheDefault) {
    // Without a box the head shows "Selection", even though a default text is given. "Custom" is
    // for a box whose value matches no entry, such as the 3 below.
    EXPECT_EQ(makeDropdown(nullptr).label()->text(), "Selection");
    state.databox.set("autocastMode", 3);
    Dropdown& unmatched = makeDropdown(&state.databox);
    EXPECT_EQ(unmatched.label()->text(), "Custom");

    state.databox.set("autocastMode", 2);
    EXPECT_EQ(makeDropdown(&state.databox).label()->text(), "Automatic");
    // This head was built while the box held 3; updateLabel() reads the box again and finds the 2.
    unmatched.updateLabel();
    EXPECT_EQ(unmatched.label()->text(), "Automatic");
}

TEST_F(DropdownTest, OpensDownwardsAndClosesAgain) {
    Dropdown& dropdown = makeDropdown(&state.databox);
    EXPECT_EQ(shownEntries(dropdown), (std::vector{false, false}));
    click(dropdown);
    EXPECT_TRUE(dropdown.isOpen());
    EXPECT_EQ(shownEntries(dropdown), (std::vector{true, true}));
    // The second entry lies 80 below the head at y 100, two rows of 40.
    EXPECT_EQ(dropdown.dropdownList()[1]->position(), (Vec2{300, 180}));
    click(dropdown);
    EXPECT_EQ(shownEntries(dropdown), (std::vector{false, false}));
}

TEST_F(DropdownTest, OnlyAnAcceptedChoiceIsStored) {
    bool accepts = false;
    std::vector<Value> asked;
    Dropdown& dropdown = makeDropdown(&state.databox, [&](const Value& boxId) {
        asked.push_back(boxId);
        return accepts;
    });
    click(dropdown);
    click(*dropdown.dropdownList()[1]);
    EXPECT_EQ(asked, std::vector<Value>{2});
    // A refused choice leaves everything as it was: nothing stored, the list open and the old
    // label. The callback captures accepts by reference, so the next click can be accepted.
    EXPECT_TRUE(state.databox["autocastMode"].isNull());
    EXPECT_TRUE(dropdown.isOpen());
    EXPECT_EQ(dropdown.label()->text(), "Custom");

    accepts = true;
    click(*dropdown.dropdownList()[1]);
    EXPECT_EQ(state.databox["autocastMode"], Value(2));
    EXPECT_EQ(dropdown.label()->text(), "Automatic");
    EXPECT_FALSE(dropdown.isOpen());
    EXPECT_EQ(shownEntries(dropdown), (std::vector{false, false}));
}

TEST_F(DropdownTest, WithoutABoxAChoiceIsNotEvenAsked) {
    int asked = 0;
    // The callback would accept if it were asked, so the list staying open shows that the choice
    // was dropped before that point.
    Dropdown& dropdown = makeDropdown(nullptr, [&](const Value&) { return ++asked > 0; });
    click(dropdown);
    click(*dropdown.dropdownList()[0]);
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(dropdown.isOpen());
}

class CounterTest : public FrameTest {};

TEST_F(CounterTest, StepsWithinItsBounds) {
    struct Case {
        Counter counter;
        bool up;
        double expected;
    };
    const Case cases[] = {
        {{.count = 0}, true, 0},                          // no maximum: never above 0
        {{.count = 1, .min = 1, .max = 5}, false, 1},     // at its minimum
        {{.count = 10, .step = 5, .max = 12}, true, 12},  // a step beyond the maximum stops there
        {{.count = 4, .step = 3, .max = 12}, false, 1},   // down by a step
        {{.count = 2, .step = 5, .max = 12}, false, 0},   // the minimum defaults to 0
    };
    for (const Case& c : cases) {
        // The group writes through a pointer, so it needs a counter that can change and not the
        // constant case. It is removed at the end of the round, before this copy goes out of
        // scope.
        Counter counter = c.counter;
        int updates = 0;
        UpDownCounter* group = newUpDownButtonGroup(
            engine.root, frame, {.position = {400, 300}, .updateGroup = [&] { ++updates; }}, &counter);
        ASSERT_NE(group, nullptr);
        click(c.up ? group->upButton() : group->downButton());
        EXPECT_EQ(counter.count, c.expected);
        EXPECT_EQ(group->label().text(), numberText(c.expected));
        // The update is reported even when the count was already at its limit and did not change.
        EXPECT_EQ(updates, 1);
        group->remove();
    }
}

TEST_F(CounterTest, LaysOutItsPartsAndListsItsButtons) {
    // Without a counter to work on, no group is made.
    EXPECT_EQ(newUpDownButtonGroup(engine.root, frame, {}, nullptr), nullptr);
    Counter counter{.count = 3};
    std::vector<Ref<Button>> visual;
    UpDownCounter& group =
        *newUpDownButtonGroup(engine.root, frame, {.width = 200, .height = 100, .visualButtons = &visual}, &counter);
    EXPECT_EQ(visual.size(), 2U);
    EXPECT_EQ(group.upButton().position(), (Vec2{-52, -26}));
    EXPECT_EQ(group.downButton().position(), (Vec2{-52, 26}));
    // The background is 148 wide around x 50, so it runs from -24 to 124 and leaves the left side
    // to the two buttons, which sit 26 above and below the middle.
    EXPECT_EQ(group.numberBG().size(), (Size{148, 48}));
    EXPECT_DOUBLE_EQ(group.numberBG().x, 50);
    EXPECT_EQ(group.label().text(), "3");
}

class PulseTest : public FrameTest {
protected:
    Rect& object = engine.root.add<Rect>(Vec2{100, 100}, square(20));
    Pulse pulse;
};

TEST_F(PulseTest, ACountedPulseEndsAfterItsHalfSwings) {
    int completions = 0;
    pulse.start(object, {.time = 250, .count = 2, .onComplete = [&] { ++completions; }});
    // In whole numbers 250 * 30 / 1000 is 7, and one more tick makes 8, about 267 ms, just past
    // the peak. Six further ticks reach about 467 ms, still short of the end at 500.
    constexpr int kTicksOfAHalfSwing = 250 * 30 / 1000 + 1;
    tick(kTicksOfAHalfSwing);
    EXPECT_GT(object.xScale, 1.15);
    tick(kTicksOfAHalfSwing - 2);
    EXPECT_EQ(completions, 0);
    EXPECT_LT(engine.clock.now(), 500);
    wait(500 - engine.clock.now());
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(pulse.isRunning());
    EXPECT_EQ(object.xScale, 1);
    // A finished pulse must not start swinging again.
    wait(500);
    EXPECT_EQ(object.xScale, 1);
}

TEST_F(PulseTest, ASecondPulseStartsFromTheScalesBeforeTheFirst) {
    object.setScale(2);
    pulse.start(object, {.time = 300});
    wait(100);
    EXPECT_GT(object.xScale, 2);
    pulse.start(object, {.time = 300, .factor = 0.8});
    // The restart puts the object back to 2 at once. The new factor applies to that, so the far
    // end is 2 * 0.8 = 1.6 and not a share of the enlarged scale.
    EXPECT_EQ(object.xScale, 2);
    wait(300);
    EXPECT_NEAR(object.yScale, 1.6, 1e-9);
    pulse.stop();
    EXPECT_EQ(object.yScale, 2);
}

TEST_F(PulseTest, AButtonPulsesWhatLiesOnItButNotItself) {
    auto& button = engine.root.add<Button>(frame, {.position = {300, 300}, .label = "Go"});
    button.startPulse({.time = 200});
    wait(200);
    // The button group keeps its scale, while its picture and label are each scaled to 1.2.
    EXPECT_EQ(button.xScale, 1);
    EXPECT_NEAR(button.defaultButton().xScale, 1.2, 1e-9);
    EXPECT_NEAR(button.label()->xScale, 1.2, 1e-9);
    button.stopPulse();
    EXPECT_EQ(button.label()->xScale, 1);
}

class WheelTest : public FrameTest {
protected:
    WheelScrollView& makeView(double contentHeight) {
        auto& view = engine.root.add<WheelScrollView>(
            ScrollView::Params{.position = {640, 360}, .size = {200, 100}, .scrollHeight = contentHeight});
        view.onScroll = [this](Vec2 position) { scrolledTo.push_back(position.y); };
        return view;
    }
    void turnWheel(double notches, int times = 1) {
        // Each notch is an event of its own, so the limits are applied after every step.
        for (int i = 0; i < times; ++i)
            engine.input.sendMouse({.action = MouseAction::Scroll, .position = {640, 360}, .scrollY = notches});
    }

    std::vector<double> scrolledTo;
};

TEST_F(WheelTest, StepsFiftyAndStopsAtBothEnds) {
    WheelScrollView& view = makeView(500);
    turnWheel(-1);
    EXPECT_EQ(view.contentPosition().y, 0);
    turnWheel(1);
    EXPECT_EQ(view.contentPosition().y, -50);
    turnWheel(1, 12);
    // The content is 400 taller than the view, and the end lies a twentieth of the view's 100
    // further on, at -405. Twelve steps of 50 from -50 would have gone well past it.
    EXPECT_EQ(view.contentPosition().y, -405);
    EXPECT_EQ(scrolledTo.back(), -405);
    // All 14 turns are reported, including those that could not move the content.
    EXPECT_EQ(scrolledTo.size(), 14U);
}

TEST_F(WheelTest, ShortContentStaysAtTheTop) {
    WheelScrollView& view = makeView(60);
    turnWheel(1, 3);
    EXPECT_EQ(view.contentPosition().y, 0);
}

TEST_F(WheelTest, ScrollsSidewaysWithoutACallbackWhenOnlyThatIsAllowed) {
    WheelScrollView& view = makeView(500);
    view.verticalScrollDisabled = true;
    view.setScrollWidth(400);
    turnWheel(1, 10);
    // The content is 200 wider than the view, plus a twentieth of its 200, which gives -210. Ten
    // steps would have made -500.
    EXPECT_EQ(view.contentPosition(), (Vec2{-210, 0}));
    EXPECT_TRUE(scrolledTo.empty());
}

TEST_F(WheelTest, TheWheelIsLeftToPlatformsThatScrollByThemselves) {
    // The platform is chosen before the view is made, so the view never sees another one.
    fakes.system.platform = Platform::Ios;
    WheelScrollView& view = makeView(500);
    turnWheel(1);
    EXPECT_EQ(view.contentPosition().y, 0);
}

class ClickIndicatorTest : public FrameTest {
protected:
    ClickIndicator& marker = engine.root.add<ClickIndicator>(frame);
    Group& map = engine.root.add<Group>();
};

TEST_F(ClickIndicatorTest, ShowsOnlyForPlayersWhoAskedForIt) {
    marker.click(map, {50, 60});
    EXPECT_FALSE(marker.isVisible);
    // Extending must not bring up a marker that the player has not asked for.
    marker.extendClickDuration();
    EXPECT_FALSE(marker.isVisible);

    state.databox.set("isDisplayCursorOn", true);
    marker.click(map, {50, 60}, 2);
    EXPECT_TRUE(marker.isShown());
    EXPECT_EQ(marker.parent(), &map);
    EXPECT_EQ(marker.position(), (Vec2{50, 60}));
    // The third argument divides the marker's size: 1 / 2 = 0.5. The pulse has to return to this
    // scale and not to 1.
    EXPECT_EQ(marker.xScale, 0.5);
    wait(520);
    EXPECT_FALSE(marker.isVisible);
    EXPECT_EQ(marker.xScale, 0.5);
}

TEST_F(ClickIndicatorTest, HoldingKeepsTheMarkerUp) {
    state.databox.set("isDisplayCursorOn", true);
    marker.click(map, {50, 60});
    wait(200);
    marker.extendClickDuration();
    // Back to two half-swings after the grow that runs: it is gone after 750 ms in place of 500.
    wait(500);
    // This is 700 ms after the click, and the next check comes at 800, on either side of the end
    // at 750.
    EXPECT_TRUE(marker.isVisible);
    wait(100);
    EXPECT_FALSE(marker.isVisible);
    EXPECT_EQ(marker.xScale, 1);

    // With no pulse running, extending shows the marker again. hide() then takes it away at once,
    // and its scale must still come out at 1.
    marker.extendClickDuration();
    EXPECT_TRUE(marker.isVisible);
    marker.hide();
    EXPECT_FALSE(marker.isVisible);
    wait(300);
    EXPECT_EQ(marker.xScale, 1);
}

TEST(KitUtilitiesTest, SecondsBecomeClockTime) {
    // 3725 is 3600 + 2 * 60 + 5. Minutes are what is left after whole hours, so 7200 gives 0, and
    // fractions stay in the seconds.
    const ClockTime time = secondsToTime(3725);
    EXPECT_EQ(time.hours, 1);
    EXPECT_EQ(time.minutes, 2);
    EXPECT_EQ(time.seconds, 5);
    EXPECT_DOUBLE_EQ(secondsToTime(59.5).seconds, 59.5);
    EXPECT_EQ(secondsToTime(7200).minutes, 0);
}

TEST(KitUtilitiesTest, LinesComeWithoutTheirEnds) {
    MemoryFolder folder;
    folder.files["notes.txt"] = "Version\r\n\t- first\n\nlast";
    // Both kinds of line end are cut off, while the tab and the empty line stay. The last line
    // counts without an end, and an end after it adds no empty line.
    EXPECT_EQ(lines_from(folder, "notes.txt"), (std::vector<std::string>{"Version", "\t- first", "", "last"}));
    folder.files["ends.txt"] = "a\n";
    EXPECT_EQ(lines_from(folder, "ends.txt"), std::vector<std::string>{"a"});
    EXPECT_TRUE(lines_from(folder, "missing.txt").empty());
}

class MemoryReportTest : public FrameTest {};

TEST_F(MemoryReportTest, ReportsTheResidentMemoryAndWhatTheRendererLoaded) {
    engine.root.add<Image>("images/buttons/play2.png", Size{300, 150}, Vec2{200, 200});
    // The picture has to be drawn once before the renderer has texture bytes to report.
    render();
    const std::size_t loaded = renderer().textureBytes();
    ASSERT_GT(loaded, 0U);
    ASSERT_EQ(engine.window.textureBytes(), loaded);

    std::vector<std::string> lines;
    Log log([&](std::string_view line) { lines.emplace_back(line); });
    EXPECT_TRUE(printMemUsage(log, engine.window));
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_THAT(lines[0], testing::MatchesRegex("Memory in use: [0-9]+\\.[0-9]{3} MB"));
    // The expected text uses the measured size, with 1048576 bytes to a megabyte and three
    // decimals.
    EXPECT_EQ(lines[1], fmt::format("Texture memory: {:.3f} MB", loaded / 1048576.0));
    EXPECT_GT(residentBytes(), 0U);
}

}  // namespace
}  // namespace drunvald
