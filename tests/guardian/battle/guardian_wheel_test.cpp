#include "guardian/guardian_wheel.h"

#include <gtest/gtest.h>

#include "tests/guardian/battle/guardian_fixture.h"

namespace drunvald {
namespace {

struct NoKeys final : KeyCapture {
    void capture(std::string) override {}
    std::optional<std::string> capturing() const override { return std::nullopt; }
    void dropCapture() override {}
};

struct EmptyBag final : ConsumablePicker {
    bool consumablesAvailable() override { return false; }
    void chooseConsumable(const std::string&, std::function<void()>) override {}
    void showItemPopup(const Item&, const std::string&, std::function<void()>) override {}
};

/// The real wheel and bar beside a battle's guardian, as the scene makes them.
class GuardianWheelTest : public GuardianTest {
protected:
    GuardianWheelTest() {
        makeBoard({"S......E", "........"});
        makeGuardian(cellCentre(3, 2));
        overlays = std::make_unique<GuardianWheel>(*guardian, GuardianWheel::Services{frame, view, keys, bag});
    }
    // The overlays go first, while the guardian, the keys and the bag they were made with are
    // still there.
    ~GuardianWheelTest() override { overlays.reset(); }

    // Looks the wheel up anew at each call, because updateAbilities replaces it; a reference kept
    // across that call would be to the old wheel. The name hides the fixture's own wheel.
    AbilityWheel& wheel() { return *overlays->wheel(); }

    NoKeys keys;
    EmptyBag bag;
    std::unique_ptr<GuardianWheel> overlays;
};

TEST_F(GuardianWheelTest, TheWheelAndTheBarFollowTheFocus) {
    EXPECT_EQ(guardian->abilityOverlay, overlays.get());
    EXPECT_TRUE(wheel().isVisible);  // the guardian was focused before they came
    EXPECT_TRUE(overlays->bar()->isVisible);
    EXPECT_TRUE(guardian->spells()->buttons());
    guardian->deselect();
    EXPECT_FALSE(wheel().isVisible);
    EXPECT_FALSE(overlays->bar()->isVisible);
    guardian->select();
    EXPECT_TRUE(wheel().isVisible);
}

// The old pointer is only compared after the rebuild, never followed.
TEST_F(GuardianWheelTest, ANewAbilityListGivesAWheelBuiltAfreshThatStillShows) {
    const AbilityWheel* before = overlays->wheel();
    guardian->updateAbilities();
    ASSERT_TRUE(overlays->wheel());
    EXPECT_NE(overlays->wheel(), before);
    EXPECT_TRUE(wheel().isVisible);
    EXPECT_TRUE(guardian->spells()->buttons());
}

TEST_F(GuardianWheelTest, AnAutocastSwitchedOnMakesTheGuardianLookForTargets) {
    EXPECT_FALSE(guardian->hasAutocast);
    overlays->autocastSwitchedOn();
    EXPECT_TRUE(guardian->hasAutocast);
}

}  // namespace
}  // namespace drunvald
