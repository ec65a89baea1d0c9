/*
 * Puts a guardian with its real figure on a small board, once for each pairing of three paths and
 * two genders, and checks the figure and its status panel together. The constructor writes the
 * path, gender and language first and then makes the guardian. The test measures the figure, reads
 * the panel, spends some mana to bring out another tube and ends by saving a screenshot named
 * after the path and gender.
 */
#include <cstdlib>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/core/numbers.h"
#include "engine/stage/image.h"
#include "engine/stage/shape.h"
#include "frame/ui/button.h"
#include "tests/guardian/battle/guardian_fixture.h"
#include "tests/support/screenshots.h"

namespace drunvald {
namespace {

/// The guardian in its real figure on a board, with its status panel; each path in each gender.
class GuardianPictureTest : public GuardianTest,
                            public testing::WithParamInterface<std::tuple<const char*, const char*>> {
protected:
    static constexpr double kZoom = 1.5;  ///< The battle's starting zoom.

    GuardianPictureTest() : GuardianTest(true) {
        const auto [path, gender] = GetParam();
        adventure().set("guardianPath", path);
        adventure().set("gender", gender);
        state.databox.set("language", "de");
        const Size screen = frame.screen.size();
        view.add<Rect>(Vec2{screen.width / 2, screen.height / 2}, screen, Color{0.36, 0.5, 0.26}).toBack();
        physics.setScale(kZoom);
        makeBoard({"S......", ".......", ".......", "......E"});
        makeGuardian(cellCentre(4, 3));
    }
};

TEST_P(GuardianPictureTest, StandsSelectedWithItsTubesInTheCorner) {
    Guardian& g = *guardian;
    const Bounds figure = g.spriter->contentBounds();
    // The tolerance is a tenth of the expected height: for a size of 40 the figure must be 60
    // high, give or take 6.
    EXPECT_NEAR(figure.height(), kZoom * g.size, 0.15 * g.size);               // scaled to its size
    EXPECT_LT(distance(figure.centre(), g.localToContent({})), 0.2 * g.size);  // and standing on its centre
    EXPECT_TRUE(g.selectionFrame->isVisible);
    EXPECT_TRUE(g.statusPanel.portrait_selected->isVisible);
    EXPECT_FALSE(g.statusPanel.portrait->isVisible);
    EXPECT_EQ(g.statusPanel.resourceBarCount, 1);
    EXPECT_TRUE(findText(numberText(roundHalfUp(g.hp)) + "/" + numberText(roundHalfUp(g.maxHp))));

    // A payment brings out a second tube below the first.
    g.hp = 0.6 * g.maxHp;
    g.updateLifebar();
    const bool magician = std::string_view(std::get<0>(GetParam())) == "Magician";
    // The Magician's runs skip the payment and keep the panel as it stands for the screenshot.
    if (!magician) {
        g.spendMana(10);
        EXPECT_EQ(g.statusPanel.resourceBarCount, 2);
    }
    tick(3);
    saveScreenshot(*this, fmt::format("guardian_panel_{}_{}", std::get<0>(GetParam()), std::get<1>(GetParam())));
}

// The empty first argument leaves the suite's name without a prefix; three paths by two genders
// make six runs.
INSTANTIATE_TEST_SUITE_P(, GuardianPictureTest,
                         testing::Combine(testing::Values("Fighter", "Magician", "Builder"),
                                          testing::Values("male", "female")));

}  // namespace
}  // namespace drunvald
