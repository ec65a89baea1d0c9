/*
 * Checks how a touch or right click on the battle becomes a walk, a cast, a camera pan or a tower
 * selection. The tests send raw phases or clicks and then read FakeGuardian::moves, the camera and
 * the board's current element. Distance, duration, the two right-button settings and an open
 * selection decide the outcome. A touch on a tower goes to the tower first and falls through to
 * the map layer if it is too far out, turns into a drag or has an item on the cursor. The last
 * tests cover a guardian that throws and the delays before the input starts to listen.
 */
#include <gmock/gmock.h>

#include "tests/battle/input/battle_input_fixture.h"

namespace drunvald {
namespace {

// Halves go up on both sides of zero: 12.5 becomes 13 and -2.5 becomes -2, where std::round would
// give -3.
Vec2 rounded(Vec2 point) {
    return {std::floor(point.x + 0.5), std::floor(point.y + 0.5)};
}

class TouchLayerTest : public BattleInputTest {
protected:
    void SetUp() override {
        // With this setting off, a plain tap walks the guardian. Tests about the right button
        // store their own value later, as it is read for each gesture.
        state.databox.set("moveOnrightClick", false);
        makeBattle();
        settle();
    }

    /// A touch from `from` that ends at `to` after `held` ms.
    void swipe(Vec2 from, Vec2 to, double held = 0) {
        touch(TouchPhase::Began, from);
        // The time passes between the touch's start and its first move, so it counts towards how
        // long the finger was held.
        if (held > 0) wait(held);
        touch(TouchPhase::Moved, to);
        touch(TouchPhase::Ended, to);
        tick();
    }
    // Only the press carries the secondary button; by the time of the release it is no longer
    // down.
    void rightClick(Vec2 at) {
        engine.input.sendMouse({.action = MouseAction::Down, .position = at, .isSecondaryButtonDown = true});
        engine.input.sendMouse({.action = MouseAction::Up, .position = at});
        tick();
    }
    FakeGuardian& hero = controls.hero;
};

// The way is the sum of both axes, not the straight line: 30 + 19 = 49 still walks, while 30 + 25
// = 55 does not, though it is only 39 in a straight line. The time limit lies above 400 ms and no
// higher than 500 ms.
TEST_F(TouchLayerTest, AShortTouchWalksTheGuardianToTheRoundedMapPoint) {
    struct Case {
        const char* name;
        Vec2 moved;
        double held;
        bool walks;
    };
    const std::vector<Case> cases{
        {"still", {}, 0, true},
        {"49 units, both axes added", {30, 19}, 0, true},
        {"30 across and 25 down", {30, 25}, 0, false},
        {"held 500 ms", {}, 500, false},
        {"held 400 ms", {}, 400, true},
    };
    // The zoom goes to 1.6 first, so that a screen point and its map point clearly differ. The
    // start is looked up afterwards because it is a screen point.
    zoom->wheel(-1, std::nullopt);
    zoom->applyRequest();
    const Vec2 start = openGround();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        hero.moves.clear();
        const Vec2 end = start + test.moved;
        // The expected target is taken before the gesture, while the camera is still where the
        // touch finds it.
        const Vec2 mapPoint = rounded(mapAt(end));
        swipe(start, end, test.held);
        if (!test.walks) {
            EXPECT_TRUE(hero.moves.empty());
            continue;
        }
        ASSERT_EQ(hero.moves.size(), 1u);
        EXPECT_EQ(hero.moves[0].point, mapPoint);
        EXPECT_FALSE(hero.moves[0].order.noMove);
        EXPECT_FALSE(hero.moves[0].order.ignoreCursor);
    }
    // The three walking cases each report one move to the controls, and the two refused ones none.
    EXPECT_EQ(controls.guardianMoved, 3);
}

TEST_F(TouchLayerTest, TheRightButtonSettingsDecideWhatATapAndARightClickDo) {
    struct Case {
        bool moveOnRightClick, spellOnRightClick;
        std::optional<MoveOrder> tap, rightClick;
    };
    // With one setting on, both gestures still reach the guardian but with different orders, one
    // to walk and one with noMove. With both on, the right click does everything and the tap sends
    // nothing, which an empty optional stands for.
    const std::vector<Case> cases{
        {false, false, MoveOrder{}, std::nullopt},
        {true, false, MoveOrder{.noMove = true}, MoveOrder{.noMove = false, .ignoreCursor = true}},
        {false, true, MoveOrder{.ignoreCursor = true}, MoveOrder{.noMove = true, .ignoreCursor = false}},
        {true, true, std::nullopt, MoveOrder{}},
    };
    const Vec2 at = openGround();
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.moveOnRightClick << test.spellOnRightClick);
        state.databox.set("moveOnrightClick", test.moveOnRightClick);
        state.databox.set("spellOnrightClick", test.spellOnRightClick);
        for (const auto& [order, gesture] : {std::pair{test.tap, 0}, std::pair{test.rightClick, 1}}) {
            hero.moves.clear();
            gesture == 0 ? click(at) : rightClick(at);
            if (!order) {
                EXPECT_TRUE(hero.moves.empty()) << gesture;
                continue;
            }
            ASSERT_EQ(hero.moves.size(), 1u) << gesture;
            EXPECT_EQ(hero.moves[0].order.noMove, order->noMove) << gesture;
            EXPECT_EQ(hero.moves[0].order.ignoreCursor, order->ignoreCursor) << gesture;
        }
    }
}

// The camera goes against the finger, divided by the zoom: at 1.5, a way of -90, 30 moves it by
// 60, -20 to 360, 180. The way adds up to 120, too long for a tap, so the release does not walk.
TEST_F(TouchLayerTest, ADragPansTheCameraByTheFingersWayOverTheZoom) {
    map->moveCamera({300, 200}, true);
    const Vec2 start = openGround(3);
    touch(TouchPhase::Began, start);
    touch(TouchPhase::Moved, start + Vec2{-90, 30});
    EXPECT_EQ(map->camera.position, (Vec2{300 + 90 / zoom->zoomFactor(), 200 - 30 / zoom->zoomFactor()}));
    touch(TouchPhase::Ended, start + Vec2{-90, 30});
    tick();
    EXPECT_TRUE(hero.moves.empty());
}

// The first click is taken by the tower and never reaches the map layer. The second closes the
// selection and goes out with noMove, so moveTo returns false and no guardian move is reported.
// With nothing selected, the third one walks.
TEST_F(TouchLayerTest, ATapThatClosedASelectionCastsButDoesNotWalkAndTheNextOneWalks) {
    Tower& tower = buildTower();
    click(onScreen(tower.position()));
    ASSERT_EQ(board->currentElement(), &tower);
    EXPECT_TRUE(hero.moves.empty());

    const Vec2 ground = openGround();
    click(ground);
    EXPECT_EQ(board->currentElement(), nullptr);
    ASSERT_EQ(hero.moves.size(), 1u);
    EXPECT_TRUE(hero.moves[0].order.noMove);
    EXPECT_EQ(controls.guardianMoved, 0);

    click(ground);
    ASSERT_EQ(hero.moves.size(), 2u);
    EXPECT_FALSE(hero.moves[1].order.noMove);
    EXPECT_EQ(controls.guardianMoved, 1);
    ASSERT_FALSE(editor.touches.empty());
    EXPECT_EQ(editor.touches.back().first, rounded(mapAt(ground)));
}

// Unlike a tap, a right click does not spend itself on closing the selection: the order it sends
// has noMove off.
TEST_F(TouchLayerTest, ARightClickClosesTheSelectionAndWalksInTheSameClick) {
    state.databox.set("moveOnrightClick", true);
    Tower& tower = buildTower();
    board->selectElement(tower);
    rightClick(openGround());
    EXPECT_EQ(board->currentElement(), nullptr);
    ASSERT_EQ(hero.moves.size(), 1u);
    EXPECT_FALSE(hero.moves[0].order.noMove);
    EXPECT_EQ(controls.guardianMoved, 1);
}

// A cell is 82 * 1.5 = 123 units wide on screen. A click 0.45 of that from the centre, about 55
// units, is still inside the cell but misses the tower, while 0.35, about 43 units, hits it. With
// an item on the cursor even the centre goes to the map. The move count grows from step to step,
// as it is not cleared in between.
TEST_F(TouchLayerTest, ATouchNearATowersEdgeOrWithAnAbilityOnTheCursorFallsThroughToTheMap) {
    Tower& tower = buildTower();
    const Vec2 centre = onScreen(tower.position());
    const double block = kCell * zoom->zoomFactor();

    click(centre + Vec2{0.45 * block, 0});
    EXPECT_EQ(board->currentElement(), nullptr);
    EXPECT_EQ(hero.moves.size(), 1u);

    hero.itemOnCursor = true;
    click(centre);
    EXPECT_EQ(board->currentElement(), nullptr);
    EXPECT_EQ(hero.moves.size(), 2u);

    hero.itemOnCursor = false;
    click(centre + Vec2{0.35 * block, 0});
    EXPECT_EQ(board->currentElement(), &tower);
}

// The tower allows 20 units on each axis by itself, so 20, 20 still selects it and 21, 0 does not.
TEST_F(TouchLayerTest, ADragThatStartsOnATowerPansAndEndsAsATapOfTheMap) {
    Tower& tower = buildTower();
    map->moveCamera({200, 100}, true);
    const Vec2 start = onScreen(tower.position());

    swipe(start, start + Vec2{20, 20});
    EXPECT_EQ(board->currentElement(), &tower) << "20 units on each axis is still a tap of the tower";
    // The selection has to be closed and the noted moves dropped, or the next touch would start as
    // one that closes a selection.
    board->deselectElement();
    tick();
    hero.moves.clear();

    touch(TouchPhase::Began, start);
    touch(TouchPhase::Moved, start + Vec2{21, 0});
    EXPECT_LE(map->camera.position.x, 200 - 21) << "the camera follows the finger";
    EXPECT_EQ(map->camera.position.y, 100);
    // The whole way of 21 units is too far for the tower but short enough for the map layer, so
    // the release counts as a tap there.
    touch(TouchPhase::Ended, start + Vec2{21, 0});
    tick();
    EXPECT_EQ(board->currentElement(), nullptr);
    EXPECT_EQ(hero.moves.size(), 1u) << "the touch layer took the touch over and saw a tap";
}

TEST_F(TouchLayerTest, AFailingTapAsksWhetherToLeaveAndLeavesForTheMapAndAFailingRightClickIsAnError) {
    // Only moveTo fails. The other answers describe a guardian who is alive and has an empty
    // cursor, so that the gesture gets as far as the walk.
    struct Failing final : InputGuardian {
        bool isAlive() const override { return true; }
        bool hasItemOnCursor() const override { return false; }
        bool moveTo(Vec2, MoveOrder) override { throw std::runtime_error("no path search"); }
        std::optional<Vec2> joystickDirection() const override { return {}; }
        void setJoystickDirection(std::optional<Vec2>) override {}
        void select(bool) override {}
        bool hasAbilityWheel() const override { return true; }
        bool hasItemBar() const override { return true; }
        void useAbilityShortcut(int) override {}
        void useItemShortcut(int) override {}
        void refreshAmmunition() override {}
        bool releaseSpellOnMouse() override { return false; }
    };
    // Passes the board and the way to the world map on to the usual fake and hands out the failing
    // guardian. It keeps a reference, so the inner controls must outlive it.
    struct FailingControls final : BattleControls {
        explicit FailingControls(FakeControls& inner) : base(inner) {}
        bool isAlive() const override { return true; }
        bool isPaused() const override { return false; }
        void setIsPaused(bool, bool, bool) override {}
        InputGuardian* guardian() override { return &failing; }
        Board* board() override { return base.board(); }
        void nextWave() override {}
        void showPauseMenu() override {}
        void changeMonsterSpeed() override {}
        void monsterSpeedChanged(double) override {}
        void showInfobar(bool) override {}
        void openSettings() override {}
        void toggleIngameChat() override {}
        void leaveToWorldMap() override { base.leaveToWorldMap(); }
        FakeControls& base;
        Failing failing;
    };
    engine.scenes.define("battle", [](Group& parent) -> Scene& { return parent.add<Scene>(); });
    engine.scenes.gotoScene("battle");
    tick();
    FailingControls failingControls(controls);
    // This layer is a second one beside the input's own. It is brought to the front so that it
    // gets the touches before the layer that holds the working guardian.
    TouchLayer& layer = gameGroup.add<TouchLayer>(TouchLayer::Services{frame, failingControls, *zoom, *map});
    layer.toFront();
    wait(100);
    state.databox.set("moveOnrightClick", true);
    rightClick(openGround());
    // Taking the errors also empties the log, so the later check counts only what the tap adds.
    EXPECT_THAT(fakes.log.takeErrors(), testing::ElementsAre(testing::HasSubstr("A right click on the map failed")));
    EXPECT_EQ(frame.popups.top(), nullptr) << "a right click only walks, so there is nothing to leave";

    state.databox.set("moveOnrightClick", false);
    // The tap fails in the same moveTo, but here the player is shown a message as well as the
    // error being logged.
    click(openGround());
    EXPECT_EQ(fakes.log.takeErrors().size(), 1u);
    const std::vector<std::string> texts = shownTexts();
    EXPECT_TRUE(std::ranges::any_of(texts, [](const std::string& text) { return text.starts_with("Error G007"); }))
        << testing::PrintToString(texts);
}

// Uses the plain fixture, because the derived ones settle first and would hide the delays. Before
// the first delay a tap is lost. After it the map takes taps, but z does nothing and the watcher
// is null. Waiting for the difference of the two delays brings the clock to the late one, and both
// are there.
TEST_F(BattleInputTest, TheLayerTakesTouchesASecondAfterItIsMadeAndTheWatcherAndKeysAfterTwo) {
    makeBattle();
    state.databox.set("moveOnrightClick", false);
    click(openGround());
    EXPECT_TRUE(controls.hero.moves.empty());
    wait(BattleInput::kTouchDelay);
    click(openGround());
    EXPECT_EQ(controls.hero.moves.size(), 1u);
    EXPECT_EQ(input->touchWatcher(), nullptr);
    pressKey("z");
    EXPECT_EQ(controls.wavesCalled, 0);
    wait(BattleInput::kLateDelay - BattleInput::kTouchDelay);
    EXPECT_NE(input->touchWatcher(), nullptr);
    pressKey("z");
    EXPECT_EQ(controls.wavesCalled, 1);
}

}  // namespace
}  // namespace drunvald
