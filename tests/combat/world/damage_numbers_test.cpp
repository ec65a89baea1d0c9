#include "combat/world/damage_numbers.h"

#include "engine/stage/text.h"
#include "tests/combat/world/battlefield_fixture.h"

namespace drunvald {
namespace {

/// The floating numbers of one unit, each hit's number read off the groups that the unit holds.
class DamageNumbersTest : public BattlefieldTest {
protected:
    static constexpr double kSize = 48;

    void hit(double damage) { numbers.show(field, {.damage = damage}, kSize); }
    /// The number groups over the unit, in the order they were made.
    std::vector<Group*> groups() const {
        std::vector<Group*> found;
        for (DisplayObject& child : unit) {
            if (auto* group = dynamic_cast<Group*>(&child)) found.push_back(group);
        }
        return found;
    }
    static std::string textOf(Group& group) { return dynamic_cast<Text*>(group.topChild())->text(); }
    /// Milliseconds until the group has risen and is hidden.
    double riseTime(Group& group) {
        double waited = 0;
        for (; group.isVisible && waited < 2000; waited += kFrameTime) tick();
        return waited;
    }

    Dummy& unit = ally({200, 200});
    DamageNumbers numbers{unit};
};

// Three quick hits on a fresh unit: the first two make a group each, the third finds no third group and shows
// nothing, and the fourth takes the first group again.
TEST_F(DamageNumbersTest, AFreshUnitShowsTwoOfThreeQuickHitsAndThenReusesItsFirstGroup) {
    hit(11);
    hit(22);
    ASSERT_EQ(groups().size(), 2U);
    // A number is shown on top of the others, so the groups are told apart by their texts.
    Group& first = *groups()[0];
    Group& second = *groups()[1];
    hit(33);
    ASSERT_EQ(groups().size(), 2U);
    EXPECT_EQ(textOf(first), "11");
    EXPECT_EQ(textOf(second), "22");
    hit(44);
    ASSERT_EQ(groups().size(), 2U);
    EXPECT_EQ(textOf(first), "44");
    EXPECT_EQ(textOf(second), "22");
    EXPECT_TRUE(first.isVisible);
    EXPECT_EQ(first.alpha, 1);
}

// The first number rises in 650 ms. Every group made and every number under way shortens the rise by 25 ms, and a
// rise cut short by a reuse is never given back, down to 100 ms.
TEST_F(DamageNumbersTest, TheRiseShortensWithTheNumbersUnderWayDownToATenthOfASecond) {
    constexpr double kSlack = kFrameTime + 1;
    hit(5);
    Group& first = *groups()[0];
    EXPECT_NEAR(riseTime(first), 650, kSlack);
    EXPECT_NEAR(first.y, -0.4 * kSize, 1e-9);
    EXPECT_NEAR(first.alpha, 0.4, 1e-9);
    hit(5);  // a second group, with the first one's making still counted
    ASSERT_EQ(groups().size(), 2U);
    EXPECT_NEAR(riseTime(*groups()[1]), 625, kSlack);

    for (int quick = 0; quick < 40; ++quick) hit(5);
    tick(60);  // every rise has ended
    hit(5);
    const std::vector<Group*> shown = groups();
    const auto rising = std::ranges::find_if(shown, [](const Group* group) { return group->isVisible; });
    ASSERT_NE(rising, shown.end());
    EXPECT_NEAR(riseTime(**rising), 100, kSlack);
}

TEST_F(DamageNumbersTest, NothingShowsOffScreenOrWhileTheBattleSavesFrames) {
    host.screen = Bounds::around({0, 0}, {100, 100});
    hit(5);
    EXPECT_TRUE(groups().empty());
    host.screen.reset();
    field.display.fps_mode = true;
    hit(5);
    EXPECT_TRUE(groups().empty());
}

}  // namespace
}  // namespace drunvald
