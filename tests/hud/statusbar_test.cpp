/*
 * Drives the Statusbar through its update call and checks the texts, the shared font size, the
 * flying coins, the pulse, the touches and the layout after a resize. The fixture hangs one battle
 * bar in the root, and tests that need other counters or a fresh state add further bars beside it.
 * An update takes a counter's id with optional value, pulse, gain and source; the texts change at
 * once, while coins and pulses run on the engine's clock and need ticks or waits. Expected times
 * and sizes are therefore measured against that clock, not against real time.
 */
#include "hud/statusbar.h"

#include <cstdlib>

#include "combat/sprites/arc_flight.h"
#include "engine/core/numbers.h"
#include "engine/stage/shape.h"
#include "tests/support/frame_test.h"

namespace drunvald {
namespace {

// The order matters to the touch test, which reaches the wave's record as counters[2].
std::vector<StatusbarItem> battleCounters(double waves = 10) {
    return {{.id = CounterId::Health, .value = 20, .fileName = "icons/health"},
            {.id = CounterId::Money, .value = 200, .fileName = "icons/coin"},
            {.id = CounterId::Wave, .value = 1, .fileName = "buttons/spawnbutton", .maximum = waves}};
}

std::vector<StatusbarItem> guardianCounters() {
    return {{.id = CounterId::Experience, .value = 35, .fileName = "icons/experience", .maximum = 100},
            {.id = CounterId::Level, .value = 1, .fileName = "icons/level"},
            {.id = CounterId::Diamonds, .value = 0, .fileName = "icons/diamond"}};
}

class StatusbarTest : public FrameTest {
protected:
    // The root owns the new bar, and earlier bars stay in place, so a test can compare two of
    // them.
    Statusbar& makeBar(std::vector<StatusbarItem> counters) {
        return engine.root.add<Statusbar>(frame, {.statusbar = std::move(counters)});
    }

    std::string shown(CounterId id) { return bar.findItemByID(id)->text->text(); }

    int visibleCoins() const {
        return static_cast<int>(std::ranges::count_if(bar.coins(), [](const Image* coin) { return coin->isVisible; }));
    }

    // Calling a member function from this initialiser works because the base class, with engine
    // and frame, is already complete.
    Statusbar& bar = makeBar(battleCounters());
};

// Numbers of five digits and more are shortened, 249.5 rounds up to 250, and a wave past its
// maximum reads "Last" instead of "11/10".
TEST_F(StatusbarTest, WritesCountersShortAndWavesAgainstTheirNumber) {
    struct Case {
        CounterId id;
        double value;
        std::string text;
    };
    for (const Case& c : {Case{CounterId::Money, 9999, "9999"},
                          {CounterId::Money, 12'345, "12K"},
                          {CounterId::Money, 10'000'000, "10M"},
                          {CounterId::Money, 249.5, "250"},
                          {CounterId::Wave, 3, "3/10"},
                          {CounterId::Wave, 10, "10/10"},
                          {CounterId::Wave, 11, "Last"}}) {
        bar.update({.id = c.id, .value = c.value});
        EXPECT_EQ(shown(c.id), c.text) << c.value;
    }
    Statusbar& guardian = makeBar(guardianCounters());
    EXPECT_EQ(guardian.findItemByID(CounterId::Experience)->text->text(), "35/100");
}

TEST_F(StatusbarTest, AnIdThatTheBarLacksOnlyRefreshesTheTexts) {
    Statusbar& town = makeBar(guardianCounters());
    StatusbarCounter& level = *town.findItemByID(CounterId::Level);
    level.value = 7;  // Hosts may write their records directly.
    // This bar has no wave counter, so value, pulse and gain are dropped and no sound plays. The
    // texts are still rewritten from the records, which is how the 7 written directly becomes
    // visible.
    town.update({.id = CounterId::Wave, .value = 5, .pulse = true, .gain = 40, .sourceId = CounterId::Level});
    EXPECT_EQ(level.text->text(), "7");
    town.update({});
    EXPECT_EQ(town.findItemByID(std::nullopt), nullptr);
    EXPECT_TRUE(fakes.audio.played.empty());

    // Three ways to send no coins follow: a source that this bar lacks and so offers no starting
    // place, a gain of zero, and no gain at all. The first two values are still taken over, hence
    // 310 at the end.
    bar.update({.id = CounterId::Money, .value = 300, .gain = 40, .sourceId = CounterId::Diamonds});
    bar.update({.id = CounterId::Money, .value = 310, .gain = 0, .sourceId = CounterId::Wave});
    bar.update({.id = CounterId::Money, .pulse = true});
    EXPECT_EQ(shown(CounterId::Money), "310") << "no value keeps the number";
    tick();
    EXPECT_EQ(visibleCoins(), 0);
    EXPECT_FALSE(bar.gainText().isVisible);
}

TEST_F(StatusbarTest, LongNumbersShrinkEveryCounterAlike) {
    const double start = bar.findItemByID(CounterId::Health)->text->fontSize();
    bar.update({.id = CounterId::Money, .value = 201});
    EXPECT_EQ(bar.findItemByID(CounterId::Money)->text->fontSize(), start);

    Statusbar& wide = makeBar(guardianCounters());
    wide.update({.id = CounterId::Level, .value = 12});
    StatusbarCounter& experience = *wide.findItemByID(CounterId::Experience);
    // The maximum is part of the text, so raising it in the record makes the next update lay out a
    // much longer string.
    experience.maximum = 9'999'999;
    wide.update({.id = CounterId::Experience, .value = 9'000'000});
    // Read from the level counter, whose own text "12" is short: it shrank because the experience
    // text did.
    const double shrunk = wide.findItemByID(CounterId::Level)->text->fontSize();
    EXPECT_LT(shrunk, start - 2);
    for (const StatusbarCounter& counter : wide.items()) {
        EXPECT_EQ(counter.text->fontSize(), shrunk);
        // The room for one text is a third of 80% of the bar's width, less 10 units and one and a
        // half icon widths. Half a unit is allowed for in the measured text.
        const double room = (wide.barWidth() * 0.8) / 3 - 10 - 1.5 * counter.image->width();
        EXPECT_LE(counter.text->width(), room + 0.5) << counter.text->text();
    }
    wide.update({.id = CounterId::Experience, .value = 5});
    EXPECT_EQ(experience.text->fontSize(), shrunk) << "it never grows back";
}

// The expected values fit one coin for every 4 of gain begun, 15 at the most, and a spacing of 200
// less 4 for each coin. A gain of 30 thus gives 8 coins, 200 - 32 = 168 apart; 57 gives 15 coins,
// 140 apart, and 400 stays at the same limit.
TEST_F(StatusbarTest, AGainShowsItselfAndSendsItsCoinsOneAfterAnother) {
    struct Case {
        double gain;
        int coins;
        double spacing;
    };
    for (const Case& c : {Case{1, 1, 196}, {4, 1, 196}, {30, 8, 168}, {57, 15, 140}, {400, 15, 140}}) {
        Statusbar& battle = makeBar(battleCounters());
        const StatusbarCounter& money = *battle.findItemByID(CounterId::Money);
        const StatusbarCounter& wave = *battle.findItemByID(CounterId::Wave);
        battle.update({.id = CounterId::Money, .value = 230, .gain = c.gain, .sourceId = CounterId::Wave});

        EXPECT_EQ(battle.gainText().text(), "+" + numberText(c.gain));
        EXPECT_EQ(battle.gainText().x, money.text->x);
        EXPECT_GT(battle.gainText().y, money.text->y);
        // The first coin waits on the icon of the source, here the wave, and ends on the money's
        // icon, as checked below.
        EXPECT_EQ(battle.coins()[0]->position(), wave.image->position());

        // Each coin shows in the first frame at or after its start.
        std::vector<double> starts(Statusbar::kCoinCount, -1);
        const double begin = engine.clock.now();
        // The longest series starts its last coin at 14 * 140 = 1960, so 4000 leaves time for it
        // to land and for the gain text to fade.
        for (double elapsed = 0; elapsed < 4000;) {
            for (int k = 0; k < Statusbar::kCoinCount; ++k) {
                // Just the first sighting is noted; -1 stays for a coin that never showed.
                if (battle.coins()[k]->isVisible && starts[k] < 0) starts[k] = elapsed;
            }
            tick();
            elapsed = engine.clock.now() - begin;
        }
        for (int k = 0; k < Statusbar::kCoinCount; ++k) {
            if (k >= c.coins) {
                EXPECT_LT(starts[k], 0) << c.gain << " sent coin " << k + 1;
                continue;
            }
            EXPECT_GE(starts[k], c.spacing * k) << c.gain << " coin " << k + 1;
            // A coin appears with a frame, not between two, so it may be seen a little late but
            // not early.
            EXPECT_LT(starts[k], c.spacing * k + 40) << c.gain << " coin " << k + 1;
            EXPECT_EQ(battle.coins()[k]->position(), money.image->position()) << "it landed on the money";
            EXPECT_FALSE(battle.coins()[k]->isVisible);
        }
        EXPECT_FALSE(battle.gainText().isVisible) << "the gain has faded";
        // Takes the finished bar off the stage before the next case adds its own.
        battle.remove();
    }
    // One sound for each of the five gains, no matter how many coins it sent.
    EXPECT_EQ(std::ranges::count(fakes.audio.played, "sounds/coin_multiple.mp3"), 5);
}

// The y axis points down. A level flight of 100 bows to -14 by default; the multiplier 3 and the
// inverter -1 turn that into -14 * 3 * -1 = 42, below the line. The sign must not depend on the
// direction, or coins flying left would leave the screen at the top.
TEST_F(StatusbarTest, CoinsBowBelowTheBarAndFreezeWhileTheBattleIsPaused) {
    const std::array<Vec2, 3> right = arcWaypoints({0, 0}, {.target = {100, 0}, .arcMultiplier = 3, .inverter = -1});
    EXPECT_NEAR(right[0].y, 33, 1e-9);
    EXPECT_NEAR(right[1].y, 42, 1e-9);
    EXPECT_NEAR(right[2].x, 75, 1e-9);
    const std::array<Vec2, 3> left = arcWaypoints({100, 0}, {.target = {0, 0}, .arcMultiplier = 3, .inverter = -1});
    EXPECT_NEAR(left[1].y, 42, 1e-9) << "below also for a flight to the left";
    const std::array<Vec2, 3> shot = arcWaypoints({0, 0}, {.target = {100, 0}});
    EXPECT_NEAR(shot[1].y, -14, 1e-9) << "a level shot bows upwards";

    bar.update({.id = CounterId::Money, .value = 210, .gain = 4, .sourceId = CounterId::Wave});
    const Image& coin = *bar.coins()[0];
    wait(150);
    EXPECT_GT(coin.y, 0);
    engine.transitions.pause(kFlightTag);
    const Vec2 frozen = coin.position();
    // Longer than the rest of the flight, which ends within 1000 once resumed, so a coin that
    // ignored the pause would have landed and vanished.
    wait(2000);
    EXPECT_EQ(coin.position(), frozen);
    EXPECT_TRUE(coin.isVisible);
    engine.transitions.resume(kFlightTag);
    wait(1000);
    EXPECT_FALSE(coin.isVisible);
}

// The pulse swings the icon's scale between 1 and about 0.8. A second pulse that began from the
// current, smaller scale would lose the normal size, so a restart first puts it back to 1, and so
// does stopping.
TEST_F(StatusbarTest, APulseRestartsFromTheNormalSizeAndRunsUntilTheHostStopsIt) {
    StatusbarCounter& wave = *bar.findItemByID(CounterId::Wave);
    bar.update({.id = CounterId::Wave, .value = 2, .pulse = true});
    wait(700);
    EXPECT_LT(wave.image->xScale, 0.95);
    bar.update({.id = CounterId::Wave, .value = 3, .pulse = true});
    EXPECT_EQ(wave.image->xScale, 1);
    wait(1000);
    EXPECT_NEAR(wave.image->xScale, 0.8, 0.02);
    // No duration ends the pulse: whoever asked for it must call stop.
    wait(5000);
    EXPECT_TRUE(wave.pulse.isRunning());
    wave.pulse.stop();
    EXPECT_EQ(wave.image->xScale, 1);
}

TEST_F(StatusbarTest, HangsFromTheTopEdgeAndHandsTheIconItsTouches) {
    int touches = 0;
    auto counters = battleCounters();
    Circle& ring = engine.root.add<Circle>(Vec2{}, 20.0);
    // The ring starts as a child of the root; the bar takes it over, centres it on the wave's icon
    // and keeps something drawn above it.
    counters[2].bgElement = ring;
    counters[2].onButtonPress = [&](const TouchEvent&) { return ++touches, true; };
    Statusbar& battle = makeBar(std::move(counters));
    const StatusbarCounter& wave = *battle.findItemByID(CounterId::Wave);

    EXPECT_NEAR(battle.contentBounds().yMin, 0, 1e-6);
    EXPECT_NEAR(battle.barWidth(), 0.43 * frame.screen.width(), 1e-9);
    EXPECT_EQ(ring.parent(), &battle);
    EXPECT_EQ(ring.position(), wave.image->position());
    EXPECT_TRUE(wave.image->isInside(battle) && ring.siblingAbove() != nullptr);

    click(*wave.image);
    EXPECT_EQ(touches, 2) << "the touch's beginning and end";

    // Hiding sends the bar to the bottom of the root's children and leaves isVisible true; showing
    // brings it back to the top.
    battle.hide();
    EXPECT_EQ(engine.root.bottomChild(), &battle);
    EXPECT_TRUE(battle.isVisible);
    battle.show();
    EXPECT_EQ(engine.root.topChild(), &battle);

    engine.window.reportChange({1600, 720}, WindowMode::Normal);
    tick();
    EXPECT_NEAR(battle.x, frame.screen.width() / 2, 1e-9);
}

// The world map and the battle stay when the window changes its shape, and so does their bar: at 4:3 it must not keep
// the width of 16:9 and run under the guardian's portrait and bars at the left.
TEST_F(StatusbarTest, AfterAResizeTheBarIsTheOneThatTheNewScreenWouldBuild) {
    // Positions come from separate floating-point calculations, so the edges are compared with a
    // small tolerance.
    const auto near = [](Bounds a, Bounds b) {
        return std::abs(a.xMin - b.xMin) < 1e-6 && std::abs(a.xMax - b.xMax) < 1e-6 &&
               std::abs(a.yMin - b.yMin) < 1e-6 && std::abs(a.yMax - b.yMax) < 1e-6;
    };
    for (const Size window : {Size{1024, 768}, Size{2560, 1080}, Size{1280, 720}}) {
        engine.window.reportChange(window, WindowMode::Normal);
        tick();
        // Built after the resize and the tick, the new bar takes its layout from the new screen
        // and serves as the expected result, which spares the test fixed coordinates. Matching
        // goes by counter id.
        const Statusbar& fresh = makeBar(battleCounters());
        EXPECT_TRUE(near(bar.barBounds(), fresh.barBounds())) << window.width << "x" << window.height;
        for (const StatusbarCounter& counter : fresh.items()) {
            const StatusbarCounter& resized = *bar.findItemByID(counter.id);
            EXPECT_TRUE(near(resized.image->contentBounds(), counter.image->contentBounds()))
                << window.width << "x" << window.height << ", counter " << int(counter.id);
        }
    }
}

}  // namespace
}  // namespace drunvald
