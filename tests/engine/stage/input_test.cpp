/*
 * Sends touches, keys and text into the engine's input and checks which objects receive them and
 * in what order. Listeners write names into the fixture's notes, and their return value decides
 * whether an event goes on to whatever lies beneath. The later tests drive whole controls the same
 * way: a slider, a scroll view, a text input and an alert, each of which takes input away from the
 * objects around it. Squares at the origin are centred there, so a click at {} hits their middle.
 */
#include "engine/stage/native_alert.h"
#include "engine/stage/scroll_view.h"
#include "engine/stage/slider.h"
#include "engine/stage/text_input.h"
#include "tests/engine/stage/stage_fixture.h"

namespace drunvald {
namespace {

class InputTest : public StageTest {
protected:
    template <class T>
    T& listen(T& object, std::string name, bool handles = false) {
        // The name is noted before the answer is given, so listeners that let the tap pass leave a
        // trace too.
        object.onTap([=, this](const TapEvent&) { return notes.push_back(name), handles; });
        return object;
    }
    void press(std::string key, bool isCtrlDown = false) {
        engine.input.sendKey({.keyName = std::move(key), .isCtrlDown = isCtrlDown});
    }
};

TEST_F(InputTest, BoundsFollowAnchorsScalesAndRotations) {
    Group& group = root.add<Group>(Vec2{100, 100});
    group.setScale(2);
    Rect& bar = group.add<Rect>(Vec2{10, 0}, Size{40, 10});
    bar.setAnchor(0, 0);
    // The bar starts at 10 in the group, which is 100 + 2 * 10 = 120, and is 2 * 40 = 80 wide, so
    // it ends at 200.
    EXPECT_EQ(bar.contentBounds(), (Bounds{120, 100, 200, 120}));

    // Turned about its top left corner, the bar hangs down and to the left: from 0 to 10 across
    // and 0 to 40 down within the group, hence xMin 100 and yMax 100 + 2 * 40 = 180. The hidden
    // square of 900 must not widen the group's bounds.
    bar.rotation = 90;
    group.add<Rect>(Vec2{}, square(900)).isVisible = false;
    EXPECT_NEAR(group.contentBounds().xMin, 100, 1e-9);
    EXPECT_NEAR(group.contentBounds().yMax, 180, 1e-9);
    EXPECT_NEAR(distance(bar.contentToLocal(bar.localToContent({3, 4})), {3, 4}), 0, 1e-9);
}

TEST_F(InputTest, InputGoesFromTheTopDownUntilItIsHandled) {
    // Later objects lie on top, so this first one is beneath "floor", which handles the tap and
    // ends its way.
    listen(root.add<Rect>(Vec2{}, square(100)), "never");
    listen(root.add<Rect>(Vec2{}, square(100)), "floor", true);
    Group& group = listen(root.add<Group>(), "group");
    // A transparent fill still takes taps, an invisible object does not, and one with alpha 0 does
    // when isHitTestable is set.
    listen(group.add<Rect>(Vec2{}, square(100), kTransparent), "clear");
    listen(group.add<Rect>(Vec2{}, square(100)), "hidden").isVisible = false;
    Rect& ghost = listen(group.add<Rect>(Vec2{}, square(100)), "ghost");
    ghost.alpha = 0;
    ghost.isHitTestable = true;
    // The container clips hits as well as drawing: it reaches 5 units from the origin, so (20, 20)
    // misses the larger square inside it.
    listen(root.add<Container>(Vec2{}, square(10)).add<Rect>(Vec2{}, square(100)), "clipped");

    click({20, 20});
    EXPECT_EQ(notes, (Notes{"ghost", "clear", "group", "floor"}));
}

TEST_F(InputTest, ATouchSentFromAListenerLeavesTheOuterOneOnItsWay) {
    const auto noteTouch = [this](Rect& rect, std::string name) {
        rect.onTouch([=, this](const TouchEvent& touch) {
            if (touch.phase == TouchPhase::Began) notes.push_back(name);
            return true;
        });
    };
    noteTouch(root.add<Rect>(Vec2{}, square(100)), "floor");
    noteTouch(root.add<Rect>(Vec2{500, 500}, square(100)), "far");
    root.add<Rect>(Vec2{}, square(100)).onTouch([this](const TouchEvent& touch) {
        // Sends a second finger while the first is still being delivered. The nested touch runs to
        // its end, so "far" is noted first, and the outer one must then still find "floor".
        if (touch.phase == TouchPhase::Began && touch.id == 0) engine.input.sendTouch(TouchPhase::Began, {500, 500}, 1);
        return false;
    });
    engine.input.sendTouch(TouchPhase::Began, {});
    EXPECT_EQ(notes, (Notes{"far", "floor"}));
}

TEST_F(InputTest, ATapFallsNeitherThroughWhatClosedNorOnWhatOpened) {
    listen(root.add<Rect>(Vec2{}, square(100)), "behind");
    Rect& button = root.add<Rect>(Vec2{}, square(100));
    button.onTouch([&](const TouchEvent& touch) {
        if (touch.phase != TouchPhase::Ended) return true;
        // Once the press ends, the button is gone and "opened" lies in its place. A tap given to
        // whatever is now under the finger would note "opened" or "behind".
        button.remove();
        listen(root.add<Rect>(Vec2{}, square(100)), "opened");
        return true;
    });
    click({});
    EXPECT_TRUE(notes.empty());
}

TEST_F(InputTest, ASliderKeepsItsTouchWhereverItGoes) {
    std::vector<int> values;
    root.add<Slider>({.position = {300, 300},
                      .size = {240, 40},
                      .sheet = {.frameSize = square(8), .frameCount = 5},
                      .onChange = [&](int value) { values.push_back(value); },
                      .onRelease = [&](int value) { values.push_back(-value); }});
    engine.input.sendTouch(TouchPhase::Began, {250, 300});
    // Far outside the slider the touch still counts and the value stops at 100. After the release
    // the focus must be free again.
    engine.input.sendTouch(TouchPhase::Moved, {900, 800});
    engine.input.sendTouch(TouchPhase::Ended, {900, 800});
    EXPECT_EQ(values, (std::vector{25, 100, -100}));
    EXPECT_EQ(engine.input.focus(), nullptr);
}

TEST_F(InputTest, AScrollViewIsDraggedGlidesAndStopsAtItsEdge) {
    auto& view = root.add<ScrollView>({.position = {300, 300}, .size = square(200), .horizontalScrollDisabled = true});
    listen(view.content().add<Rect>(Vec2{200, 200}, square(400)), "row");

    engine.input.sendTouch(TouchPhase::Began, {300, 380});
    // Moves 20 left and 80 up; with horizontal scrolling disabled, just the 80 counts.
    engine.input.sendTouch(TouchPhase::Moved, {280, 300});
    tick();
    EXPECT_EQ(view.contentPosition(), (Vec2{0, -80}));
    engine.input.sendTouch(TouchPhase::Ended, {280, 300});
    tick(60);
    // The content is 400 high in a view of 200, so its position can go no further than -200, where
    // the glide has to stop. The drag must not count as a tap on the row either.
    EXPECT_EQ(view.contentPosition(), (Vec2{0, -200}));
    EXPECT_TRUE(notes.empty());
}

TEST_F(InputTest, TypingStaysInTheFocusedInput) {
    engine.input.keys.add(root, [&](const KeyEvent& key) { return notes.push_back(key.keyName), true; });
    Group& form = root.add<Group>();
    TextInput& input = form.add<TextInput>();
    input.takeKeyboard();

    // A key press by itself writes nothing; letters arrive through sendText. The press must not
    // reach the root's listener while the input has the keyboard.
    press("w");
    engine.input.sendText("Grüße Я");
    // Removes the whole letter, although it takes two bytes in UTF-8.
    press("deleteBack");
    // Of the pasted text "ab" is left: the line break, the invalid byte and the emoji are dropped.
    host.clipboard = "a\n\xff😀b";
    press("v", true);
    press("escape");
    EXPECT_EQ(input.text(), "Grüße ab");

    // Hiding the form, not the input itself, is enough to give up the keyboard by the next frame,
    // and "w" then reaches the root.
    form.isVisible = false;
    tick();
    press("w");
    EXPECT_EQ(notes, (Notes{"escape", "w"}));
}

TEST_F(InputTest, AnAlertTakesAllInputUntilItIsAnswered) {
    listen(root.add<Rect>(Vec2{}, square(100)), "game");
    engine.overlay.add<NativeAlert>({.message = "Leave?", .buttons = {"Yes", "No"}, .onChoice = [&](int choice) {
                                         notes.push_back(std::to_string(choice));
                                     }});
    click({});
    // Moves from the first button to the second, which enter then chooses. Choices count from 1,
    // hence "2". The click before the answer leaves no note, the one after it reaches the game.
    press("right");
    press("enter");
    click({});
    EXPECT_EQ(notes, (Notes{"2", "game"}));
}

}  // namespace
}  // namespace drunvald
