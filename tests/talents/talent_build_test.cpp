/*
 * Checks the talent rules without a screen: buying, summary text, filling an adventure from a
 * summary, and reset prices. Builds are made directly or read back from an adventure's box, so
 * rule and storage must agree on levels.
 */
#include "talents/talent_build.h"

#include <gtest/gtest.h>

#include "frame/state/storage_box.h"
#include "tests/fakes/fake_system.h"

namespace drunvald {
namespace {

/// Buys until the rules refuse; gives the levels bought.
int buyAll(TalentBuild& build, std::string_view talent, int totalPoints = 100) {
    // totalPoints is the whole budget, levels already bought included: with 10 spent, a budget of
    // 14 buys 4 more.
    int bought = 0;
    while (build.buy(talent, totalPoints)) ++bought;
    return bought;
}

TEST(Talents, FollowRequirementsRowsMaximaAndPoints) {
    TalentBuild build(GuardianPath::Builder);
    EXPECT_EQ(buyAll(build, "Quality Work"), 10);
    EXPECT_EQ(buyAll(build, "Efficiency"), 0) << "a requirement replaces the row rule";
    EXPECT_EQ(buyAll(build, "Empty"), 0);
    EXPECT_EQ(buyAll(build, "Aerodynamic", 14), 4);
    EXPECT_EQ(buyAll(build, "Stun Bomb"), 0) << "points in another sub-path do not count";
    EXPECT_EQ(buyAll(build, "Aerodynamic"), 1);
    EXPECT_EQ(buyAll(build, "Stun Bomb"), 10);
    EXPECT_EQ(build.summary(),
              R"({"s1":{"i1":[0,10,0],"i2":[0,0,0],"i3":[0,0]},"s2":{"i1":[0,5,0],"i2":[10,0,0],"i3":[0,0,0]}})");
}

TEST(Talents, APartialSummaryFillsTheAdventure) {
    FakeSystem outside;
    StorageBox adventure(outside.system, "advbox1");
    adventure.set("guardianPath", "Builder");
    // The fourth entry, 9, has no talent in the row and is dropped, so the points are 3 + 0 + 2 =
    // 5. A zero leaves its talent unset.
    updateTalentsBySummary(adventure, Value::object({{"s2", Value::object({{"i1", Value::array({3, 0, 2, 9})}})}}));
    EXPECT_EQ(adventure["Auto Turret"].intOr(0), 2);
    EXPECT_EQ(adventure["usedTalentPoints"].intOr(0), 5);
    EXPECT_TRUE(adventure["Research Specialization"].isSet());
    EXPECT_TRUE(adventure["Aerodynamic"].isNull());
    EXPECT_EQ(TalentBuild::stored(GuardianPath::Builder, adventure).level("Enhanced Explosives"), 3);
}

TEST(Talents, ATieGoesToTheFirstSubPath) {
    EXPECT_EQ(TalentBuild(GuardianPath::Magician).specialization().name, "Arcane");
}

TEST(Talents, ResetsGetDearerUpToACap) {
    // At level 1, 5 + 7 = 12 is held at 10; at level 12, (5 + 2) * 12 = 84.
    EXPECT_EQ(getTalentResetCosts(1, 7), 10);
    EXPECT_EQ(getTalentResetCosts(12, 2), 84);
}

}  // namespace
}  // namespace drunvald
