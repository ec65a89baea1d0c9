/*
 * Drives a progress bar and a countdown ring by ticks of the stage, so that a wait of many seconds
 * passes at once. Both are started with `goTo`, given a target and a time in milliseconds; the bar
 * is judged by its fraction and its completions, the ring by its sprite's frame. The ring's
 * fixture builds on the bar's to share `passSeconds`.
 */
#include "board/progress/countdown_ring.h"
#include "board/progress/progress_bar.h"
#include "tests/engine/stage/stage_fixture.h"

namespace drunvald {
namespace {

class ProgressBarTest : public StageTest {
protected:
    // Thirty ticks make a second, so 5 seconds are 150 ticks.
    void passSeconds(double seconds) {
        for (int frame = 0; frame < seconds * 30; ++frame) tick();
    }

    int completions = 0;
    ProgressBar& bar = root.add<ProgressBar>({.onComplete = [this] { ++completions; }});
};

TEST_F(ProgressBarTest, AReductionTakesAShareOfWhatIsLeft) {
    bar.goTo(1, 10000);
    passSeconds(5);
    bar.reduceByPercent(10);
    EXPECT_NEAR(bar.fraction(), 0.55, 0.005);
    passSeconds(4.4);
    EXPECT_EQ(completions, 0);
    passSeconds(0.2);
    EXPECT_EQ(completions, 1);

    bar.reduceByPercent(10);
    passSeconds(1);
    EXPECT_EQ(completions, 1);
}

TEST_F(ProgressBarTest, APauseHoldsTheFillAndAResetDropsIt) {
    bar.goTo(1, 2000);
    passSeconds(1);
    bar.pause();
    passSeconds(3);
    EXPECT_NEAR(bar.fraction(), 0.5, 0.02);
    bar.resume();
    // The reset comes after the resume, so it is the reset alone that keeps the bar at 0 and
    // uncompleted.
    bar.reset();
    passSeconds(3);
    EXPECT_EQ(bar.fraction(), 0);
    EXPECT_EQ(completions, 0);
}

class CountdownRingTest : public ProgressBarTest {
protected:
    // Declared before the ring, which is handed it during construction.
    SpriteCatalogue sprites;
    CountdownRing& ring = root.add<CountdownRing>(sprites, 20.0);
};

// The ring has 48 frames: 45 of 90 seconds bring it to about 24, and it stops on 48. The second
// run has 1 second left when it is paused, so 1.1 seconds after the resume fill it.
TEST_F(CountdownRingTest, ClosesOverTheWaitAndStartsAgainFromEmpty) {
    EXPECT_EQ(ring.sprite().contentBounds().size().width, 40);
    ring.goTo(1, 90000);
    passSeconds(45);
    EXPECT_NEAR(ring.sprite().frame(), 24, 1);
    passSeconds(44);
    EXPECT_TRUE(ring.sprite().isPlaying());
    passSeconds(2);
    EXPECT_FALSE(ring.sprite().isPlaying());
    EXPECT_EQ(ring.sprite().frame(), 48);

    ring.goTo(1, 2000);
    EXPECT_EQ(ring.sprite().frame(), 1);
    passSeconds(1);
    ring.pause();
    const int held = ring.sprite().frame();
    passSeconds(5);
    EXPECT_EQ(ring.sprite().frame(), held);
    ring.resume();
    passSeconds(1.1);
    EXPECT_EQ(ring.sprite().frame(), 48);
}

// A reset must not bring a hidden ring back into view.
TEST_F(CountdownRingTest, AWaitOfNoTimeShowsTheRingFull) {
    ring.goTo(1, 0);
    passSeconds(1);
    EXPECT_EQ(ring.sprite().frame(), 48);
    ring.setVisible(false);
    ring.reset();
    EXPECT_FALSE(ring.getIsVisible());
}

}  // namespace
}  // namespace drunvald
