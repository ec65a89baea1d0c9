/*
 * Renders the Statusbar over a battlefield in two window sizes and two languages, checks that the
 * numbers keep clear of their neighbours, and saves screenshots to look at. The parameter's size
 * goes to the test driver and its language into the databox before a test body adds a bar. The
 * battlefield is laid first and the bar added after it, and time passes on the clock before the
 * first measurement. One overlap check and one naming scheme serve both tests.
 */
#include <gtest/gtest.h>

#include "engine/core/numbers.h"
#include "engine/stage/image.h"
#include "hud/statusbar.h"
#include "tests/support/battlefield_backdrop.h"
#include "tests/support/screenshots.h"

namespace drunvald {
namespace {

struct SceneCase {
    Size pixels;
    std::string_view language;
};

/// A stretch of battlefield under the bar, in the window sizes and languages that players use.
class StatusbarSceneTest : public testing::TestWithParam<SceneCase>, public TestDriver {
protected:
    // The body runs after the members below are built, so the language reaches a finished state
    // but still comes before the bar.
    StatusbarSceneTest() : TestDriver(GetParam().pixels) { state.databox.set("language", GetParam().language); }
    // A derived destructor's body runs before its members are destroyed, so the engine shuts down
    // while state and frame still exist.
    ~StatusbarSceneTest() override { engine.shutDown(); }

    // Width and language tell the four cases apart, as in "statusbar_battle_1280_english".
    std::string shotName(std::string_view what) const {
        return std::string(what) + "_" + std::to_string(toInt(GetParam().pixels.width)) + "_" +
               std::string(GetParam().language);
    }

    /// Each number ends before the next counter's icon, and the last one inside the bar.
    static void expectTextsFit(const Statusbar& bar) {
        const auto& items = bar.items();
        for (std::size_t i = 0; i < items.size(); ++i) {
            const double end = items[i].text->contentBounds().xMax;
            const double limit =
                i + 1 < items.size() ? items[i + 1].image->contentBounds().xMin : bar.contentBounds().xMax;
            EXPECT_LT(end, limit) << items[i].text->text();
        }
    }

    GameState state{fakes.system};
    Frame frame{engine, state};
};

TEST_P(StatusbarSceneTest, TheBattlesBarStandsOnTheTopEdgeWithRoomForItsNumbers) {
    layBattlefield(engine.root, frame.screen.size());
    Statusbar& bar = engine.root.add<Statusbar>(
        frame, {.statusbar = {{.id = CounterId::Health, .value = 20, .fileName = "icons/health"},
                              {.id = CounterId::Money, .value = 1480, .fileName = "icons/coin"},
                              {.id = CounterId::Wave, .value = 3, .fileName = "buttons/spawnbutton", .maximum = 10}}});
    // A gain of 30 sends its coins 168 apart on the clock, so after a wait of 250 the second has
    // started and the shot catches the gain under way.
    bar.update({.id = CounterId::Money, .value = 1510, .gain = 30, .sourceId = CounterId::Wave});
    wait(250);
    expectTextsFit(bar);
    const Bitmap shot = render();
    // Converts stage units to pixels, so that the sample lies 2 units below the top edge in both
    // window sizes.
    const double pixelsPerUnit = shot.width / frame.screen.width();
    const Pixel edge = shot.at(shot.width / 2, toInt(2 * pixelsPerUnit));
    EXPECT_LT(edge.g, 90) << "the bar's dark frame, not the grass, touches the top edge";
    saveScreenshot(*this, shotName("statusbar_battle"));

    // Texts are rewritten inside update, so the fit can be measured without a tick. The wave of 11
    // lies past its maximum of 10.
    bar.update({.id = CounterId::Money, .value = 12'345'678});
    bar.update({.id = CounterId::Wave, .value = 11});
    expectTextsFit(bar);
    saveScreenshot(*this, shotName("statusbar_battle_long"));
}

TEST_P(StatusbarSceneTest, TheGuardiansBarFitsLongNumbers) {
    layBattlefield(engine.root, frame.screen.size());
    Statusbar& bar = engine.root.add<Statusbar>(
        frame,
        {.statusbar =
             {{.id = CounterId::Experience, .value = 9'400'000, .fileName = "icons/experience", .maximum = 9'999'999},
              {.id = CounterId::Level, .value = 47, .fileName = "icons/level"},
              {.id = CounterId::Diamonds, .value = 123'456, .fileName = "icons/diamond"}},
         .xOffset = 0.05 * frame.screen.width()});
    tick();
    expectTextsFit(bar);
    saveScreenshot(*this, shotName("statusbar_guardian"));
}

INSTANTIATE_TEST_SUITE_P(Windows, StatusbarSceneTest,
                         testing::Values(SceneCase{{1280, 720}, "english"}, SceneCase{{1920, 1080}, "english"},
                                         SceneCase{{1280, 720}, "russian"}, SceneCase{{1920, 1080}, "russian"}));

}  // namespace
}  // namespace drunvald
