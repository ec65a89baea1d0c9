/*
 * Checks which figures the info bar writes, when it comes in front of its siblings and how its
 * texts shrink to fit. Figures reach the bar in two ways: directly through update() with a fake
 * guardian, or by selecting a board element, which goes through the overlay. Whether the bar is in
 * front is read from its place among the root's children.
 */
#include <fmt/format.h>

#include "board/stage/tower.h"
#include "tests/hud/overlay_fixture.h"

namespace drunvald {
namespace {

/// The guardian as the info bar sees it.
struct FakeFigure final : InfobarSubject {
    bool isFocused() const override { return focused; }
    InfobarFigures infobarFigures() const override { return figures; }

    bool focused = true;
    InfobarFigures figures{.minDamage = 12, .maxDamage = 23, .attackInterval = 2};
    Lifetime life;
};

class InfobarTest : public OverlayTest {
protected:
    InfobarTest() {
        // Made before any makeOverlay() call, because the overlay is given this pointer when it is
        // built. Added first, the bar starts as the bottom child.
        infobar = &engine.root.add<Infobar>(frame, scene, Infobar::Params{});
        engine.root.add<Group>();  // Another widget, which the bar comes in front of.
    }
    const std::string& attackText() const { return infobar->attack().text->text(); }
    const std::string& speedText() const { return infobar->attackSpeed().text->text(); }
    bool inFront() const { return engine.root.topChild() == infobar; }

    FakeFigure guardianFigure;
};

TEST_F(InfobarTest, StandsAtTheBottomHiddenUntilSomethingIsFocused) {
    const Bounds bar = infobar->contentBounds();
    EXPECT_NEAR(bar.width(), 0.3 * frame.screen.width(), 1);
    EXPECT_NEAR(bar.yMax, frame.screen.height(), 1);
    EXPECT_EQ(engine.root.bottomChild(), infobar);
    // These are the texts before the first update, not figures of any subject.
    EXPECT_EQ(attackText(), "1");
    EXPECT_EQ(speedText(), "0");
}

TEST_F(InfobarTest, TheGuardiansDamageRangeAndAttacksPerSecond) {
    infobar->update(guardianFigure, guardianFigure.life);
    EXPECT_EQ(attackText(), "12.0-23.0");
    // One attack every 2 seconds is 1 / 2 = 0.50 per second.
    EXPECT_EQ(speedText(), "0.50");
    EXPECT_TRUE(infobar->attack().icon->isVisible && infobar->attackSpeed().icon->isVisible);
    EXPECT_TRUE(inFront());
}

TEST_F(InfobarTest, AnElementWithoutNumbersShowsEmptyTextsWithoutIcons) {
    makeOverlay({"o"}, {});
    select(1, 1);
    EXPECT_EQ(attackText(), "");
    EXPECT_EQ(speedText(), "");
    EXPECT_FALSE(infobar->attack().icon->isVisible);
    EXPECT_FALSE(infobar->attackSpeed().icon->isVisible);
}

TEST_F(InfobarTest, WhilePausedTheTextsChangeButTheBarStaysBehind) {
    // The bar was given this scene as its pause state.
    scene.paused = true;
    infobar->update(guardianFigure, guardianFigure.life);
    EXPECT_EQ(attackText(), "12.0-23.0");
    EXPECT_EQ(engine.root.bottomChild(), infobar);
}

TEST_F(InfobarTest, ATowerStaysShownWhenTheGuardianLosesTheFocus) {
    makeOverlay({"oo"}, {{{1, 1}, 1001}});
    select(1, 1);
    const TowerStats& stats = at(1, 1).asTower()->stats();
    const std::string towerText = fmt::format("{:.1f}-{:.1f}", stats.minDamage, stats.maxDamage);
    EXPECT_EQ(attackText(), towerText);
    // Despite its name, Attackspeed is treated as an interval: 0.5 would be shown as 2.00.
    EXPECT_EQ(speedText(), fmt::format("{:.2f}", 1 / stats.Attackspeed));

    guardianFigure.focused = false;
    // The selected tower still has the focus, so an update from an unfocused guardian must neither
    // replace its figures nor send the bar back.
    infobar->update(guardianFigure, guardianFigure.life);
    EXPECT_EQ(attackText(), towerText);
    EXPECT_TRUE(inFront());

    board->deselectElement();
    EXPECT_EQ(engine.root.bottomChild(), infobar) << "what it showed has lost the focus";
}

TEST_F(InfobarTest, ALongTextShrinksBothOnlyWhenTheFitIsFarOff) {
    infobar->update(guardianFigure, guardianFigure.life);
    const double start = infobar->attack().text->fontSize();
    // Both numbers have 14 digits before the decimal point, far too wide for the starting size.
    guardianFigure.figures = {.minDamage = 12345678901234, .maxDamage = 98765432109876, .attackInterval = 0.25};
    infobar->update(guardianFigure, guardianFigure.life);
    const double shrunk = infobar->attack().text->fontSize();
    EXPECT_LT(shrunk, start - 5);
    EXPECT_DOUBLE_EQ(infobar->attackSpeed().text->fontSize(), shrunk) << "both texts share the size";
    EXPECT_LE(infobar->attack().text->contentBounds().xMax, infobar->attackSpeed().icon->contentBounds().xMin);

    // One digit fewer makes the text a single character shorter, too little to change the font
    // size again. This keeps the text from flickering between sizes as figures change.
    guardianFigure.figures.maxDamage = 9876543210987;
    infobar->update(guardianFigure, guardianFigure.life);
    EXPECT_DOUBLE_EQ(infobar->attack().text->fontSize(), shrunk) << "a small change leaves the size";
}

}  // namespace
}  // namespace drunvald
