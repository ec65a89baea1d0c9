/*
 * Plays a gamepad, a keyboard and a television remote against the frame's controller and checks
 * which button is selected, pressed and highlighted. Tests add buttons through the fixture, hand
 * the list to the controller and then send keys or axis values through the engine's input. Buttons
 * are told apart by their positions: the selection is read as a position, and a release records
 * the position of its button. The last test walks through a whole menu in two languages and saves
 * a screenshot of each.
 */
#include "frame/ui/controller.h"

#include "engine/stage/image.h"
#include "engine/stage/shape.h"
#include "frame/ui/button.h"
#include "tests/support/frame_test.h"
#include "tests/support/screenshots.h"

namespace drunvald {
namespace {

// Tests that need a stranger use id 8, so an event from this pad cannot be mistaken for one from
// the other device.
constexpr InputDevice kPad{.id = 7, .type = InputDeviceType::Gamepad};

class ControllerTest : public FrameTest {
protected:
    // Position and release handler in the given parameters are overwritten, so a caller sets only
    // size, shape and the like. The button is also added to the list that the tests pass to the
    // controller.
    Button& addButton(Vec2 position, Button::Params params = {}) {
        params.position = position;
        params.onRelease = [this, position] { presses.push_back(position); };
        Button& button = engine.root.add<Button>(frame, std::move(params));
        buttons.emplace_back(button);
        return button;
    }

    void padKey(std::string name) {
        // The name is copied here because the release event below still needs it and then takes it
        // over.
        engine.input.sendKey({.keyName = name, .device = kPad});
        engine.input.sendKey({.keyName = std::move(name), .phase = KeyPhase::Up, .device = kPad});
        tick();
    }

    // Axis 1 is the left stick's horizontal and 2 its vertical, 4 is the right stick's vertical,
    // and 5 is a trigger.
    void stick(int axis, double value, InputDevice device = kPad) {
        engine.input.sendAxis({.axis = axis, .normalizedValue = value, .device = device});
        tick();
    }

    Vec2 selected() const {
        const Button* button = controller.activeVisualButton();
        // No button in these tests stands at (-1, -1), so this position means that nothing is
        // selected.
        return button ? button->position() : Vec2{-1, -1};
    }

    Controller& controller = frame.controller;
    std::vector<Ref<Button>> buttons;
    std::vector<Vec2> presses;
};

TEST_F(ControllerTest, MovesToTheNearestButtonAlongTheAxisThenInStraightLine) {
    for (const Vec2 position : {Vec2{100, 100}, {200, 100}, {200, 300}, {100, 450}, {320, 450}, {450, 250}}) {
        addButton(position);
    }
    controller.setVisualButtons(buttons);
    // With a button already selected, the pad's first key moves at once.
    controller.selectVisualButton(0);

    padKey("right");
    EXPECT_EQ(selected(), (Vec2{200, 100})) << "of two at the same axis distance, the nearer one";
    // From (200, 100) the button at (450, 250) is 150 lower and the one at (200, 300) is 200
    // lower, though the second is nearer in a straight line.
    padKey("down");
    EXPECT_EQ(selected(), (Vec2{450, 250})) << "the smallest axis distance wins over a nearer button";
    padKey("down");
    EXPECT_EQ(selected(), (Vec2{200, 300}));
    // Both lower buttons are 150 down, so the straight line decides: one is 100 to the side, the
    // other 120.
    padKey("down");
    EXPECT_EQ(selected(), (Vec2{100, 450}));
    // The button at (320, 450) is at the same height and therefore not below.
    padKey("down");
    EXPECT_EQ(selected(), (Vec2{100, 450})) << "nothing lies strictly below";
    padKey("left");
    EXPECT_EQ(selected(), (Vec2{100, 450}));
    // The button at (200, 300) is 150 higher and the one at (450, 250) is 200 higher, so the first
    // wins.
    padKey("up");
    EXPECT_EQ(selected(), (Vec2{200, 300}));
}

TEST_F(ControllerTest, SkipsHiddenButtonsAndThoseThatAreGone) {
    addButton({100, 100}).isVisible = false;
    addButton({200, 100});
    addButton({300, 100});
    addButton({400, 100});
    // The button is removed while the list still refers to it, so the controller is handed a
    // reference to something that is gone.
    buttons[2]->remove();
    controller.setVisualButtons(buttons);

    engine.input.sendKey({.keyName = "right"});
    EXPECT_EQ(selected(), (Vec2{400, 100})) << "a motion key first selects the first visible button, then moves";
    engine.input.sendKey({.keyName = "left"});
    EXPECT_EQ(selected(), (Vec2{200, 100}));
    // The only button further left is the hidden one at (100, 100), so the selection stays.
    engine.input.sendKey({.keyName = "left"});
    EXPECT_EQ(selected(), (Vec2{200, 100}));
}

TEST_F(ControllerTest, TheActionKeyPressesTheSelectedButtonOnceThroughTheInput) {
    Group& panel = engine.root.add<Group>(Vec2{300, 200});
    Button& inside = panel.add<Button>(frame, Button::Params{.position = {50, 20}, .onRelease = [this] {
                                                                 // A made-up position, so that this press cannot be
                                                                 // confused with one recorded by addButton.
                                                                 presses.push_back({-50, -20});
                                                             }});
    controller.setVisualButtons({inside});
    padKey("buttonA");
    EXPECT_TRUE(presses.empty()) << "the device's first key only makes it active, with no button selected";

    // The pad is active by now, so the next key presses the button instead of only waking the pad.
    controller.setVisualButtons({inside});
    padKey("buttonA");
    // The key went down and up again, and that gives one press, not two.
    EXPECT_EQ(presses, (std::vector<Vec2>{{-50, -20}}));

    // What covers the button takes the touch, as it would take a finger's.
    auto& cover = engine.root.add<Rect>(Vec2{350, 220}, Size{200, 100}, kTransparent);
    // The cover stands at the button's place on the stage, 300 + 50 and 200 + 20. The press is
    // sent as a touch at that point, so the cover takes it and the count stays at 1.
    cover.swallowTouches();
    engine.input.sendKey({.keyName = "enter"});
    EXPECT_EQ(presses.size(), 1U);
}

TEST_F(ControllerTest, ShowsThePulseAndOutlineOfTheSelectionAndTakesThemAway) {
    Button& square = addButton({100, 100}, {.size = {80, 40}});
    Button& round = addButton({300, 100}, {.size = {60, 60}, .isRound = true});
    addButton({500, 100});
    controller.setVisualButtons(buttons);
    controller.selectVisualButton(square);

    auto* outline = dynamic_cast<Rect*>(square.siblingBelow());
    ASSERT_NE(outline, nullptr) << "the outline lies directly behind the button";
    // The outline is a fifth larger than the button: 80 by 40 becomes 96 by 48, and the round
    // button's radius of 30 becomes 36 below.
    EXPECT_EQ(outline->size(), (Size{96, 48}));
    EXPECT_EQ(outline->cornerRadius, 10);
    EXPECT_EQ(outline->alpha, 0.2);
    // Half a second into the pulse the button is about at its largest. The tolerance allows for
    // the frame on which the wait ends.
    wait(500);
    EXPECT_NEAR(square.xScale, 1.05, 0.01);
    square.setPosition({120, 90});
    tick();
    EXPECT_EQ(outline->position(), (Vec2{120, 90})) << "the outline follows the button";

    controller.selectVisualButton(round);
    // The scale must return to exactly 1, or a button left in the middle of its pulse would stay
    // enlarged.
    EXPECT_EQ(square.xScale, 1);
    EXPECT_FALSE(outline->exists());
    auto* circle = dynamic_cast<Circle*>(round.siblingBelow());
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->radius, 36);

    round.remove();
    EXPECT_FALSE(circle->exists()) << "the highlight goes with its button";
    EXPECT_EQ(controller.activeVisualButton(), nullptr);
    // Called when the selected button no longer exists; the test passes by getting through it.
    controller.deselectVisualButton();
}

TEST_F(ControllerTest, FollowsTheDeviceFromItsFirstEventToItsDisconnection) {
    addButton({100, 100});
    addButton({200, 100});
    controller.setVisualButtons(buttons);
    EXPECT_FALSE(controller.isActive());

    engine.input.sendDeviceChange(kPad);
    wait(10);
    EXPECT_EQ(controller.devices().size(), 1U);
    // Far from a full swing, yet enough to make the pad active and select the first button.
    stick(1, 0.2);
    EXPECT_TRUE(controller.isActive());
    EXPECT_EQ(selected(), (Vec2{100, 100}));

    // A full swing would move the selection to the second button if this device were heard.
    stick(1, 1, {.id = 8, .type = InputDeviceType::Joystick});
    EXPECT_EQ(selected(), (Vec2{100, 100})) << "another device is not heard";

    // Losing the other device changes nothing; only the loss of the active one ends the control
    // and clears the selection.
    engine.input.sendDeviceChange({.id = 8, .type = InputDeviceType::Gamepad, .isConnected = false});
    EXPECT_TRUE(controller.isActive());
    engine.input.sendDeviceChange({.id = 7, .type = InputDeviceType::Gamepad, .isConnected = false});
    EXPECT_FALSE(controller.isActive());
    EXPECT_EQ(controller.activeVisualButton(), nullptr);
    EXPECT_EQ(dynamic_cast<Shape*>(buttons[0]->siblingBelow()), nullptr) << "the outline went with the selection";
}

TEST_F(ControllerTest, OnlyFullAxisSwingsMoveButEveryValueReachesTheHooks) {
    addButton({100, 100});
    addButton({200, 100});
    addButton({200, 300});
    controller.setVisualButtons(buttons);
    std::vector<std::pair<ControlAxis, double>> motions, rotations;
    controller.onMotion = [&](ControlAxis axis, double value) { motions.emplace_back(axis, value); };
    controller.onRotation = [&](ControlAxis axis, double value) { rotations.emplace_back(axis, value); };

    // The first event makes the pad active and selects the first button without moving on, but its
    // value still reaches the motion hook.
    stick(1, 0.7);
    EXPECT_EQ(selected(), (Vec2{100, 100}));
    stick(1, 1);
    EXPECT_EQ(selected(), (Vec2{200, 100}));
    // A positive value on the vertical axis leads downwards, to the larger y.
    stick(2, 1);
    EXPECT_EQ(selected(), (Vec2{200, 300}));
    stick(4, -1);
    stick(5, 1);
    EXPECT_EQ(selected(), (Vec2{200, 300})) << "the right stick turns, and the triggers are not navigation";

    using Moves = std::vector<std::pair<ControlAxis, double>>;
    // The list has all three left stick values, including the 0.7 that moved nothing. The
    // trigger's value is in neither list.
    EXPECT_EQ(motions, (Moves{{ControlAxis::X, 0.7}, {ControlAxis::X, 1}, {ControlAxis::Y, 1}}));
    EXPECT_EQ(rotations, (Moves{{ControlAxis::Y, -1}}));
}

TEST_F(ControllerTest, TellsTheScreenOfEveryKeyAndConsumesNone) {
    std::vector<std::pair<std::string, std::optional<ControlKind>>> heard;
    controller.onKey = [&](const std::string& name, std::optional<ControlKind> kind) {
        heard.emplace_back(name, kind);
    };
    int laterListener = 0;
    // The comma expression counts the event and returns false, so this listener does not consume
    // it either.
    engine.input.keys.add(engine.root, [&](const KeyEvent&) { return ++laterListener, false; });

    for (const char* name : {"escape", "buttonB", "left", "numPadEnter", "q"}) pressKey(name);
    using Heard = std::vector<std::pair<std::string, std::optional<ControlKind>>>;
    // Five entries for five keys: the hook hears a key once, while the later listener counts its
    // press and its release. A key without a role is still reported, with no kind.
    EXPECT_EQ(heard, (Heard{{"escape", ControlKind::Pause},
                            {"buttonB", ControlKind::Pause},
                            {"left", ControlKind::Motion},
                            {"numPadEnter", ControlKind::Action},
                            {"q", std::nullopt}}));
    EXPECT_EQ(laterListener, 10) << "presses and releases alike go on";
}

class TvControllerTest : public ControllerTest {
protected:
    // The base fixture and its frame are already built when this runs, so their controller did not
    // start on this platform.
    TvControllerTest() { fakes.system.platform = Platform::TvOs; }
};

TEST_F(TvControllerTest, OnlyTheRemotesAxesMove) {
    std::optional<Controller> remote;
    // Built here, after the platform was changed, so that it behaves as on a television from the
    // start.
    remote.emplace(frame);
    addButton({100, 100});
    addButton({200, 100});
    remote->setVisualButtons(buttons);
    remote->selectVisualButton(0);

    engine.input.sendKey({.keyName = "right"});
    // An arrow key, which moves the selection on other platforms, leaves it where it is.
    EXPECT_EQ(remote->activeVisualButton(), buttons[0].get());
    stick(1, 1);
    EXPECT_EQ(remote->activeVisualButton(), buttons[1].get());

    engine.input.sendDeviceChange(kPad);
    wait(100);
    EXPECT_TRUE(remote->devices().empty()) << "the remote's device list is read after half a second";
    // Together with the 100 before, this makes 600 milliseconds, past the half second.
    wait(500);
    EXPECT_EQ(remote->devices().size(), 1U);
}

/// A menu of buttons as a controller player sees it, with the selection marked.
TEST_F(ControllerTest, MarksTheSelectionOnAScreenOfButtons) {
    for (const std::string_view language : {"english", "russian"}) {
        state.databox.set("language", language);
        // The buttons of the previous language went with their screen, so the list starts afresh.
        buttons.clear();
        Group& screen = engine.root.add<Group>();
        const Size size = frame.screen.size();
        screen.add<Image>("images/background/generalBackground.png", size, frame.screen.centre());
        for (int row = 0; row < 2; ++row) {
            // The two wide buttons stand at 35 and 50 percent of the height, above the row of
            // icons at 75 percent.
            Button& wide = screen.add<Button>(frame, {.position = {size.width / 2, size.height * (0.35 + 0.15 * row)},
                                                      .size = {320, 90},
                                                      .defaultFile = "images/buttons/play2.png",
                                                      .overFile = "images/buttons/play2-over.png",
                                                      .label = frame.translate("Cancel"),
                                                      .fontSize = 36,
                                                      .onRelease = [] {}});
            buttons.emplace_back(wide);
        }
        int column = 0;
        for (const char* icon : {"settings", "language", "music_on", "sounds_on", "credits"}) {
            // Five icons stand at 30, 40, 50, 60 and 70 percent of the width.
            const double x = size.width * (0.3 + 0.1 * column++);
            buttons.emplace_back(
                screen.add<Button>(frame, {.position = {x, size.height * 0.75},
                                           .size = square(100),
                                           .defaultFile = std::string("images/buttons/") + icon + ".png",
                                           .isRound = true,
                                           .onRelease = [] {}}));
        }
        controller.setVisualButtons(buttons);
        // In the first round this key wakes the pad. In the second the pad is already active, and
        // a press does no harm because the handlers on this screen are empty.
        padKey(language == "english" ? "buttonY" : "buttonA");
        padKey(language == "english" ? "down" : "up");
        // The comma joins three moves under the one condition, so all three happen for Russian
        // only, and the two pictures show different selections.
        if (language == "russian") padKey("down"), padKey("down"), padKey("right");
        wait(400);
        ASSERT_NE(controller.activeVisualButton(), nullptr);
        EXPECT_NE(dynamic_cast<Shape*>(controller.activeVisualButton()->siblingBelow()), nullptr);
        saveScreenshot(*this, "controller_selection_" + std::string(language));
        // The controller lets go of the list before the screen and its buttons are removed.
        controller.setVisualButtons({});
        screen.remove();
    }
}

}  // namespace
}  // namespace drunvald
