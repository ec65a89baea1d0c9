/*
 * Runs the engine frame by frame and checks everything that depends on time: timers, transitions,
 * sprites and scene changes. A tick is a thirtieth of a second, so 3 ticks make 100 ms, and most
 * expected numbers follow from that. Callbacks write into the fixture's notes, whose order shows
 * the order of events. Much of the code is about lifetimes: what an object started has to end with
 * it, and Ref variables, which turn empty when their object is gone, make that visible.
 */
#include "engine/stage/sprite.h"
#include "tests/engine/stage/stage_fixture.h"

namespace drunvald {
namespace {

using TimeTest = StageTest;

TEST_F(TimeTest, TimersFireInOrderOfDueTimeAndKeepTheirRate) {
    root.after(30, note("late"));
    // Both timers are due within the first frame of 33 ms, and the one due earlier goes first
    // although it was added second. A timer of 0 started inside a callback waits for the next
    // tick, otherwise a callback that kept starting such timers would never let the frame end.
    root.after(10, [&] {
        notes.push_back("early");
        root.after(0, note("next frame"));
    });
    tick();
    EXPECT_EQ(notes, (Notes{"early", "late"}));

    int beats = 0;
    root.every(50, [&] { ++beats; });
    tick(10 * kFramesPerSecond);
    // 50 ms is one and a half frames. Each beat must be counted from when the last was due:
    // counted from the frame in which it fired, a beat would take two frames and 10 seconds would
    // hold 150.
    EXPECT_EQ(beats, 200);
}

TEST_F(TimeTest, APausedTimerKeepsWhatIsLeft) {
    Timer timer = root.after(1000, note("rang"));
    tick(12);
    // 12 frames are 400 ms, which leaves 600. The 100 frames of the pause cost nothing, 17 more
    // bring 567 ms, and the 18th completes the 600.
    EXPECT_NEAR(timer.pause(), 600, 1e-6);
    tick(100);
    timer.resume();
    tick(17);
    EXPECT_TRUE(notes.empty());
    tick();
    EXPECT_EQ(notes.size(), 1U);
    EXPECT_FALSE(timer.isPending());
}

TEST_F(TimeTest, WhatAnObjectStartedEndsWithItEvenInsideItsOwnCallback) {
    Group& popup = root.add<Group>();
    Rect& button = popup.add<Rect>(Vec2{}, square(10));
    button.onRemove(button, note("removed"));
    // Removes the button's parent from within the button's own timer, then goes on using the
    // button, so its memory has to last until the callback returns. A timer started at that point
    // must not stay pending.
    button.after(10, [&] {
        popup.remove();
        button.after(0, note("started after removal"));
        button.x = 5;
    });
    // Due in the same tick as the first timer, yet it must not fire, as the button is gone by
    // then.
    button.after(20, note("timer"));
    button.transitionTo({.time = 100, .x = 50, .onComplete = note("transition")});
    engine.enterFrame.add(button, note("frame"));
    const Ref<Rect> ref = button;

    tick(10);
    // "frame" is missing as well, because timers fire before the frame listeners within a tick.
    EXPECT_EQ(notes, Notes{"removed"});
    EXPECT_FALSE(ref);
    EXPECT_EQ(engine.timers.pendingCount() + engine.transitions.pendingCount(), 0);
}

TEST_F(TimeTest, AnObjectMayRemoveItselfOrItsParentFromAnyOfItsCallbacks) {
    // Each case builds a popup with one victim, and has one of the victim's callbacks remove it or the popup. Whatever
    // the victim does after its removal must be harmless; the sanitizers watch the memory.
    using Setup = std::function<DisplayObject&(Group & popup, const std::function<void()>& gone)>;
    // A setup returns its victim and calls gone right after the removal. The callbacks hold gone
    // as a copy, since the parameter ends with the setup. The victim and the popup are captured by
    // reference, which refers to the objects themselves and so stays valid after the setup
    // returns.
    const std::pair<std::string, Setup> cases[] = {
        {"tap",
         [](Group& popup, auto gone) -> DisplayObject& {
             Rect& victim = popup.add<Rect>(Vec2{}, square(100));
             victim.onTap([&victim, gone](const TapEvent&) {
                 victim.remove();
                 gone();
                 // A listener added to an object that is already removed, while its tap is still
                 // being delivered.
                 victim.onTap([](const TapEvent&) { return true; });
                 return true;
             });
             return victim;
         }},
        {"touch",
         [](Group& popup, auto gone) -> DisplayObject& {
             Rect& victim = popup.add<Rect>(Vec2{}, square(100));
             victim.onTouch([&popup, gone](const TouchEvent&) { return popup.remove(), gone(), true; });
             return victim;
         }},
        {"mouse",
         [](Group& popup, auto gone) -> DisplayObject& {
             Rect& victim = popup.add<Rect>(Vec2{}, square(100));
             victim.onMouse([&popup, gone](const MouseEvent&) { return popup.remove(), gone(), true; });
             return victim;
         }},
        {"start",
         [](Group& popup, auto gone) -> DisplayObject& {
             Rect& victim = popup.add<Rect>(Vec2{}, square(10));
             // The delay puts onStart into a later tick than the call, so the removal happens
             // while transitions are being advanced.
             victim.transitionTo({.time = 100, .delay = 50, .x = 9, .onStart = [&victim, gone] {
                                      victim.remove();
                                      gone();
                                  }});
             return victim;
         }},
        {"step",
         [](Group& popup, auto gone) -> DisplayObject& {
             Rect& victim = popup.add<Rect>(Vec2{}, square(10));
             victim.transitionTo({.time = 100, .x = 9, .onStep = [&popup, gone](double) {
                                      popup.remove();
                                      gone();
                                  }});
             return victim;
         }},
        {"complete",
         [](Group& popup, auto gone) -> DisplayObject& {
             Rect& victim = popup.add<Rect>(Vec2{}, square(10));
             victim.transitionTo({.time = 100, .x = 9, .onComplete = [&victim, gone] {
                                      victim.remove();
                                      gone();
                                      // Starts a transition on the removed victim from the end of
                                      // its last one; it must not be left among the pending ones
                                      // counted at the end.
                                      victim.transitionTo({.time = 0, .x = 1});
                                  }});
             return victim;
         }},
        {"repeating timer",
         [](Group& popup, auto gone) -> DisplayObject& {
             Rect& victim = popup.add<Rect>(Vec2{}, square(10));
             // The timer is removed with its owner before it could be set for its next beat, so
             // gone runs once.
             victim.every(50, [&victim, gone] { victim.remove(), gone(); });
             return victim;
         }},
        {"frame",
         [](Group& popup, auto gone) -> DisplayObject& {
             Rect& victim = popup.add<Rect>(Vec2{}, square(10));
             victim.engine().enterFrame.add(victim, [&popup, gone] { popup.remove(), gone(); });
             return victim;
         }},
        {"sprite ended",
         [](Group& popup, auto gone) -> DisplayObject& {
             Sprite& victim = popup.add<Sprite>(ImageSheet{.frameSize = square(10), .frameCount = 2},
                                                std::vector{SpriteSequence{.count = 2, .loopCount = 1}});
             // Two frames played once, so the sprite ends by itself within the ten ticks. Playing
             // it again after its removal must not bring a second end.
             victim.ended.add(victim, [&victim, gone] {
                 victim.remove();
                 gone();
                 victim.play();
             });
             victim.play();
             return victim;
         }},
        {"removal",
         [](Group& popup, auto gone) -> DisplayObject& {
             Rect& victim = popup.add<Rect>(Vec2{}, square(10));
             // A removal inside a removal: the timer removes the victim, whose listener removes
             // the popup that holds it. The victim is then reached from both sides, but its
             // listener may run just once.
             victim.onRemove(popup, [&popup, gone] { popup.remove(), gone(); });
             victim.after(20, [&victim] { victim.remove(); });
             return victim;
         }},
    };
    for (const auto& [name, setup] : cases) {
        int removals = 0;
        Group& popup = root.add<Group>();
        const Ref<DisplayObject> victim = setup(popup, [&removals] { ++removals; });
        const Ref<Group> parent = popup;
        // Every case gets the same treatment: a mouse move, a click and ten ticks. Those 333 ms
        // cover the longest wait among them, a delay of 50 and a transition of 100.
        engine.input.sendMouse({.action = MouseAction::Move, .position = {}});
        click({});
        tick(10);
        EXPECT_FALSE(victim) << name;
        EXPECT_EQ(removals, 1) << name;
        // Where the victim removed just itself, the popup is still there and has to go before the
        // count of root's children below.
        if (parent) parent->remove();
        tick();
    }
    EXPECT_EQ(root.childCount(), 1);  // The scenes' stage.
    EXPECT_EQ(engine.timers.pendingCount() + engine.transitions.pendingCount(), 0);
}

TEST_F(TimeTest, ATransitionReadsItsStartAfterTheDelayAndEndsExactly) {
    Rect& box = root.add<Rect>(Vec2{}, square(10));
    box.transitionTo({.time = 1000, .delay = 500, .x = 400, .onComplete = note("done")});
    tick(10);
    // Moves the box during the delay, which lasts 15 frames. After 30 frames the transition is
    // half done, from 100 to 400, hence 250; a start read at the call would give 200.
    box.x = 100;
    tick(20);
    EXPECT_NEAR(box.x, 250, 1e-6);
    tick(15);
    // Compared exactly: the last step sets the target itself and not a sum that comes close to it.
    EXPECT_EQ(box.x, 400);
    EXPECT_EQ(notes, Notes{"done"});
}

TEST_F(TimeTest, AChainOfLegsKeepsItsPace) {
    Rect& walker = root.add<Rect>(Vec2{}, square(10));
    std::function<void()> nextLeg = [&] {
        // A leg of 110 ms is 3.3 frames long, so it ends between two frames. The next must start
        // from that moment and from the exact end position. If legs waited for the frame, each
        // would take 4 of them, and 300 frames would reach 825 instead of 1000.
        walker.transitionTo({.time = 110, .x = walker.x + 11, .onComplete = nextLeg});
    };
    nextLeg();
    tick(10 * kFramesPerSecond);
    EXPECT_NEAR(walker.x, 1000, 1e-6);
}

TEST_F(TimeTest, ATagReachesOnlyTheTransitionsThatExist) {
    Rect& early = root.add<Rect>(Vec2{}, square(10));
    Rect& late = root.add<Rect>(Vec2{}, square(10));
    early.transitionTo({.time = 1000, .x = 300, .tag = "board", .onCancel = note("cancelled")});
    tick(3);
    engine.transitions.pause("board");
    // Started after the pause and with the same tag, so it runs: 10 after 3 frames. The early one
    // stays at 30, its value after 100 of 1000 ms.
    late.transitionTo({.time = 100, .x = 10, .tag = "board"});
    tick(3);
    EXPECT_NEAR(early.x, 30, 1e-6);
    EXPECT_EQ(late.x, 10);

    engine.transitions.resume("board");
    // One more frame after the resume adds 10, so the time spent paused was not made up for.
    tick();
    engine.transitions.cancel("board");
    // A cancelled transition leaves the object where it was, at 40, and reports it once.
    tick();
    EXPECT_NEAR(early.x, 40, 1e-6);
    EXPECT_EQ(notes, Notes{"cancelled"});
}

TEST_F(TimeTest, SpritesPlayTheirSequences) {
    const struct {
        SpriteSequence sequence;
        std::vector<int> sheetFrames;
        bool ends;
    } cases[] = {
        {{.start = 2, .count = 3}, {3, 4, 2, 3, 4}, false},
        {{.count = 2, .time = 4 * kFrameTime, .loopCount = 1}, {1, 2, 2, 2, 2}, true},
        {{.frames = {4, 1, 3}, .loopCount = 1, .bounce = true}, {1, 3, 1, 4, 4}, true},
    };
    for (const auto& [sequence, sheetFrames, ends] : cases) {
        notes.clear();
        Sprite& sprite = root.add<Sprite>(ImageSheet{.frameSize = square(10), .frameCount = 4}, std::vector{sequence});
        sprite.ended.add(sprite, note("ended"));
        sprite.play();
        for (const int frame : sheetFrames) {
            tick();
            // The frames lie below one another in the sheet, so the lower edge of frame n is at n
            // * 10.
            EXPECT_EQ(sprite.source().yMax, frame * 10);
        }
        EXPECT_EQ(notes.size(), ends ? 1U : 0U);
    }
}

// Notes its name with each step of a scene's life. It refers to the caller's list, which has to
// outlive the scenes; StageTest declares its notes before the engine and so destroys them after
// it.
class NotingScene : public Scene {
public:
    NotingScene(Group& parent, std::vector<std::string>& notes) : Scene(parent), notes_(notes) {}

private:
    void create() override { notes_.push_back(name() + " create"); }
    void willShow() override { notes_.push_back(name() + " willShow"); }
    void didShow() override { notes_.push_back(name() + " didShow"); }
    void willHide() override { notes_.push_back(name() + " willHide"); }
    void didHide() override { notes_.push_back(name() + " didHide"); }

    std::vector<std::string>& notes_;
};

TEST_F(TimeTest, ScenesChangeInOrderAndTakeNoInputMeanwhile) {
    engine.scenes.define<NotingScene>("map", notes);
    engine.scenes.define<NotingScene>("town", notes);
    engine.scenes.gotoScene("map");
    tick();
    const Ref<Scene> map = engine.scenes.current();
    map->add<Rect>(Vec2{}, square(5000)).onTap([&](const TapEvent&) { return notes.emplace_back("tap"), true; });
    // Forgets the steps of the first scene, which leaves just those of the change.
    notes.clear();

    engine.scenes.gotoScene("town", {.params = 7, .effect = SceneEffect::SlideLeft, .time = 300});
    tick(5);
    // Cancels all transitions in the middle of the slide, 167 of 300 ms in. The change must still
    // finish, with the new scene at x 0. The click that follows falls on the old scene's large
    // square, yet notes nothing while scenes change.
    engine.transitions.cancelAll();
    click({10, 10});
    tick(5);
    EXPECT_EQ(notes, (Notes{"map willHide", "town create", "town willShow", "map didHide", "town didShow"}));
    EXPECT_FALSE(map);
    EXPECT_EQ(engine.scenes.current()->x, 0);
    EXPECT_EQ(*engine.scenes.current()->params<int>(), 7);
    EXPECT_EQ(engine.scenes.previousName(), "map");
}

/// As a loading scene does, to build a new instance of the scene that it was entered from.
TEST_F(TimeTest, TheSceneBeingLeftHidesForGoodWhenItIsRemoved) {
    engine.scenes.define<NotingScene>("map", notes);
    engine.scenes.define<NotingScene>("town", notes);
    engine.scenes.gotoScene("map");
    tick();
    const Ref<Scene> map = engine.scenes.current();
    notes.clear();

    engine.scenes.gotoScene("town", {.effect = SceneEffect::SlideLeft, .time = 300});
    tick();
    // Removed during its own slide, the old scene is gone at once and gets its didHide now. The
    // rest of the slide must neither touch it nor report didHide again, and the new scene still
    // arrives at x 0.
    engine.scenes.removeScene("map");
    EXPECT_FALSE(map);
    tick(10);
    EXPECT_EQ(notes, (Notes{"map willHide", "town create", "town willShow", "map didHide", "town didShow"}));
    EXPECT_EQ(engine.scenes.current()->x, 0);
}

}  // namespace
}  // namespace drunvald
