/*
 * Checks that the placement's onRebuilt callback, in place once GameServices is built, updates the
 * current scene if it is a PlacementScreen and leaves other scenes alone.
 */
#include "app/game_services.h"

#include "online/ui/online_scene.h"
#include "tests/support/frame_test.h"

namespace drunvald {
namespace {

/// A screen that counts how often it was asked to show the placement again.
class CountingScreen final : public Scene, public PlacementScreen {
public:
    CountingScreen(Group& parent, int& updates) : Scene(parent), updates_(updates) {}
    void update() override { ++updates_; }

private:
    // Refers to the test's own counter, which can still be read after the scene has been replaced.
    int& updates_;
};

TEST_F(FrameTest, ARebuiltPlacementRedrawsTheCurrentSceneWhenItShowsThePlacement) {
    GameServices services(engine, frame);
    int updates = 0;
    engine.scenes.define("showing",
                         [&updates](Group& parent) -> Scene& { return parent.add<CountingScreen>(updates); });
    engine.scenes.define("plain", [](Group& parent) -> Scene& { return parent.add<Scene>(); });
    ASSERT_TRUE(services.account.placement.onRebuilt);

    engine.scenes.gotoScene("showing");
    tick();
    services.account.placement.onRebuilt();
    EXPECT_EQ(updates, 1);

    engine.scenes.gotoScene("plain");
    tick(3);
    services.account.placement.onRebuilt();
    // Still 1: the plain scene has no placement to redraw, and the scene left behind is not
    // updated either.
    EXPECT_EQ(updates, 1);
}

}  // namespace
}  // namespace drunvald
