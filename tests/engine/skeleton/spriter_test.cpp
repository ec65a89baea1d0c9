/*
 * Plays a small animation written out in Spriter's XML and checks where the hand ends up, which
 * part is shown and which events arrive. The Skeleton fixture puts the XML and two pictures into
 * the driver's fake files, loads a factory from them and adds one figure to the stage. Part swaps
 * are made on the factory and reach a figure when it is next set to a sequence; time passes
 * through the driver. The picture sizes differ, so a figure's width tells which part it wears.
 */
#include "engine/skeleton/spriter.h"

#include <gtest/gtest.h>

#include "engine/stage/image.h"
#include "tests/support/test_driver.h"

namespace drunvald {
namespace {

/// A hand, 100 units out on an arm that makes a quarter turn and comes back.
constexpr const char* kWaving = R"(<spriter_data>
  <folder><file name="hand.png" pivot_x="0.5" pivot_y="0.5"/></folder>
  <entity><animation name="wave" length="1000">
    <mainline>
      <key><bone_ref timeline="0"/><object_ref parent="0" timeline="1" z_index="0"/></key>
      <key time="500"><bone_ref timeline="0" key="1"/><object_ref parent="0" timeline="1" z_index="0"/></key>
    </mainline>
    <timeline object_type="bone"><key><bone/></key><key time="500" spin="-1"><bone angle="90"/></key></timeline>
    <timeline><key><object folder="0" file="0" x="100"/></key></timeline>
  </animation>
  <animation name="broken" length="100"><mainline><key><object_ref timeline="7" z_index="1e99"/></key></mainline></animation>
  </entity></spriter_data>)";

struct Skeleton : testing::Test {
    Skeleton() {
        auto& files = driver.fakes.resources.files;
        files["figure/waving.scml"] = kWaving;
        files["figure/hand.png"] = encodePng(Bitmap(2, 2));
        files["figure/glove.png"] = encodePng(Bitmap(8, 8));
        factory = SpriterFactory::load(driver.fakes.resources, "figure/waving.scml", driver.fakes.log);
        figure = &driver.engine.root.add<Spriter>(factory, 1);
    }

    // The hand is the figure's one visible part, so the middle of the bounds is the hand's
    // position.
    void expectHandAt(Vec2 expected) const { EXPECT_LT(distance(figure->contentBounds().centre(), expected), 0.1); }

    TestDriver driver;
    std::shared_ptr<SpriterFactory> factory;
    Spriter* figure = nullptr;
};

TEST_F(Skeleton, PartsFollowTheirBonesRoundTheLoop) {
    expectHandAt({100, 0});
    figure->play();
    driver.wait(500);
    expectHandAt({0, -100});
    // Ten frames are 333 ms, which brings the time to 833, two thirds of the way back: 30 degrees,
    // or (86.6, -50).
    driver.tick(10);
    expectHandAt({86.6, -50});
    // Ten more frames wrap round to 167, a third of the way out and again 30 degrees. The same
    // place with x negated therefore shows the mirroring alone.
    figure->invertXscale();
    driver.tick(10);
    expectHandAt({-86.6, -50});
}

TEST_F(Skeleton, ATimedPassEndsOnceAndStaysEnded) {
    std::vector<SpriterPhase> phases;
    figure->events.add(*figure, [&](SpriterPhase phase) { phases.push_back(phase); });
    // An unknown name falls back to an animation that is there. Its 1000 ms squeezed into 500
    // gives a factor of 2, times the game speed of 1.5 makes 3. A pass thus lasts 333 ms, or ten
    // frames.
    figure->setSequence("unknown", {.looping = false, .duration = 500, .gameSpeed = 1.5});
    EXPECT_EQ(figure->timeScale, 3);
    figure->play();
    driver.tick(9);
    EXPECT_TRUE(figure->isPlaying());
    driver.tick();
    // Playing a pass that has ended must not start it again, or a second Began would be noted.
    figure->play();
    driver.tick(5);
    EXPECT_EQ(phases, (std::vector{SpriterPhase::Began, SpriterPhase::Ended}));
}

TEST_F(Skeleton, ASwappedPartShowsAtTheNextRedraw) {
    // The swap alone leaves the figure as it is, at width 2; setting the sequence, even the same
    // one, rebuilds its parts.
    factory->replaceParts("hand.png", "glove.png");
    EXPECT_EQ(figure->width(), 2);
    figure->setSequence("wave", {});
    EXPECT_EQ(figure->width(), 8);
}

// A part can be handed to a builder of its own, such as the animation of a weapon's look; only a picture of its own
// is swapped, never a piece of an atlas.
TEST_F(Skeleton, ASwapCanBuildThePartAndTakesPicturesOfTheirOwnOnly) {
    int built = 0;
    factory->replaceParts("hand.png", "torch", [&built](Group& part) -> DisplayObject& {
        // Counts calls, as the builder should run once for the one part in the pose. It adds its
        // picture by full path, while the plain swap names a file beside the animation.
        ++built;
        return part.add<Image>("figure/glove.png");
    });
    figure->setSequence("wave", {});
    EXPECT_EQ(built, 1);
    EXPECT_EQ(figure->width(), 8);

    auto& files = driver.fakes.resources.files;
    std::string atlas = kWaving;
    // The same animation with its file marked as a piece of an atlas: the swap is then ignored and
    // the width stays 2.
    atlas.replace(atlas.find("<file "), 6, "<file type=\"atlas_image\" ");
    files["figure/atlas.scml"] = atlas;
    const auto fromAtlas = SpriterFactory::load(driver.fakes.resources, "figure/atlas.scml", driver.fakes.log);
    Spriter& other = driver.engine.root.add<Spriter>(fromAtlas, 1);
    fromAtlas->replaceParts("hand.png", "glove.png");
    other.setSequence("wave", {});
    EXPECT_EQ(other.width(), 2);
}

// A tint shows the current animation's first pose again, and the figure plays on from there.
TEST_F(Skeleton, ATintStartsTheAnimationAgain) {
    figure->play();
    driver.wait(500);
    expectHandAt({0, -100});
    const Color gold{0.848, 0.686, 0.216};
    figure->setFillColor(gold);
    EXPECT_EQ(figure->fillColor, gold);
    EXPECT_EQ(figure->time(), 0);
    expectHandAt({100, 0});
    EXPECT_TRUE(figure->isPlaying());
    // Half a second from time 0 raises the arm again; had the old time been kept, the hand would
    // be back at (100, 0).
    driver.wait(500);
    expectHandAt({0, -100});
}

TEST_F(Skeleton, DamagedDataShowsNothing) {
    figure->setSequence("broken", {});
    EXPECT_EQ(figure->width(), 0);
    // Loading a missing file still gives a factory from which a figure can be made and played. The
    // whole test may log one error, however many frames pass.
    driver.engine.root.add<Spriter>(SpriterFactory::load(driver.fakes.resources, "none.scml", driver.fakes.log)).play();
    driver.tick(5);
    EXPECT_EQ(driver.fakes.log.takeErrors().size(), 1U);
}

TEST(KeyCurve, FollowsItsPoints) {
    EXPECT_DOUBLE_EQ(KeyCurve{}.progress(0.3), 0.3);
    // With both inner points at 0 the cubic curve is t * t * t, so 0.5 gives 0.125. The extra
    // parentheses keep the macro from splitting its arguments at the comma inside the braces.
    EXPECT_DOUBLE_EQ((KeyCurve{{0, 0}}).progress(0.5), 0.125);
    // An instant key holds its value until the next key comes, even at 0.99 of the way.
    EXPECT_EQ(KeyCurve{.isInstant = true}.progress(0.99), 0);
}

}  // namespace
}  // namespace drunvald
