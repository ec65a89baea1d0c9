/*
 * Checks the logic behind the talent popup without opening one: what a sheet shows, allows and
 * stores. A test writes levels into the box, builds a sheet from it with a path and a point total,
 * and asks for texts, colours or purchases. Purchases change the sheet, while save and markPending
 * write to a box. The last two tests cover the free functions that decide whether a reset may be
 * sent and what its reply means.
 */
#include "talents/ui/talent_sheet.h"

#include "engine/system/http_client.h"
#include "frame/state/texts.h"
#include "tests/support/frame_test.h"

namespace drunvald {
namespace {

class TalentSheetTest : public FrameTest {
protected:
    // The expected texts below are written out in English, so the language must not depend on a
    // default.
    TalentSheetTest() { state.databox.set("language", "english"); }

    StorageBox& box() { return state.advbox.slot(1); }
    // The sheet takes its levels from slot 1, so a test fills the box first.
    TalentSheet sheet(GuardianPath path, int points, std::map<std::string_view, double> bonus = {}) {
        return TalentSheet({.path = path, .points = points, .itemBonus = std::move(bonus)}, box());
    }
    // Looks through all sub-paths and throws on an unknown name, so a misspelt talent fails the
    // test. The reference points into the sheet's cells, so the sheet must outlive it.
    const TalentCell& cell(const TalentSheet& sheet, std::string_view name) {
        for (const TalentSubPath& subPath : sheet.subPaths()) {
            for (const TalentCell& c : subPath.cells) {
                if (c.name == name) return c;
            }
        }
        throw std::logic_error("no such talent");
    }

    const Texts& texts = state.texts;
};

TEST_F(TalentSheetTest, ABonusFromGearFollowsTheLevel) {
    box().set("Frost Rune Specialization", 2);
    // One bonus is whole and one is a fraction, to show that 0.5 changes neither the level text
    // nor the description.
    const TalentSheet frost = sheet(GuardianPath::Magician, 10, {{"Frost Rune Specialization", 3}, {"Icenova", 0.5}});
    const TalentCell& rune = cell(frost, "Frost Rune Specialization");
    EXPECT_EQ(frost.levelText(rune), "2+3");
    EXPECT_EQ(frost.descriptionText(rune, texts),
              texts.translate("Frost_Rune_Specialization_description") + "\n\nLevel: 2/10 (+3)");
    EXPECT_EQ(frost.levelText(cell(frost, "Icenova")), "0") << "a bonus below 1 is not shown";
    EXPECT_EQ(frost.descriptionText(cell(frost, "Icenova"), texts),
              texts.translate("Icenova_description") + "\n\nLevel: 0/10");
}

// Utility holds 5 + 2 + 5 = 12 points and 8 of the 20 are left, so points never decide a colour
// here.
TEST_F(TalentSheetTest, ColoursAndRequirementsFollowTheRules) {
    box().set("Quality Work", 5);
    box().set("Speedy Builder", 2);
    box().set("Recycling", 5);
    const TalentSheet builder = sheet(GuardianPath::Builder, 20);
    struct Case {
        std::string_view talent;
        LevelColour colour;
        std::optional<std::string> requirement;
    };
    // Recycling stands at its highest level, hence Standard. Talent requirements end each line
    // with a break and the row rule does not. Clockwork lists Quality Work too, though its level 5
    // is reached: the text names all requirements while one is unmet.
    const std::vector<Case> cases = {
        {"Speedy Builder", LevelColour::Available, std::nullopt},
        {"Recycling", LevelColour::Standard, std::nullopt},
        // Its own requirement stands in for the row rule, though Utility holds 12 points.
        {"Efficiency", LevelColour::Unavailable, "Required:\nSpeedy Builder level 5\n"},
        {"Clockwork", LevelColour::Unavailable, "Required:\nEfficiency level 1\nQuality Work level 5\n"},
        {"Extra Materials", LevelColour::Available, std::nullopt},
        {"Stasis", LevelColour::Available, std::nullopt},
        // Points in Utility do not count for Research.
        {"Stun Bomb", LevelColour::Unavailable, "Required:\n5 points in Research"},
    };
    for (const Case& c : cases) {
        const TalentCell& talent = cell(builder, c.talent);
        // Stun Bomb is the one case from Research, index 1; the others lie in Utility.
        const TalentSubPath& subPath = builder.subPaths()[c.talent == "Stun Bomb" ? 1 : 0];
        EXPECT_EQ(builder.levelColour(subPath, talent), c.colour) << c.talent;
        EXPECT_EQ(builder.requirementText(talent, texts), c.requirement) << c.talent;
        EXPECT_EQ(builder.showsUpgrade(talent), !c.requirement.has_value()) << c.talent;
    }
}

// 4 + 3 = 7 points open row 2, which needs 5, and leave row 3 shut, which needs 10.
TEST_F(TalentSheetTest, ARowNeedsFivePointsAPreviousRow) {
    box().set("Speedy Builder", 4);
    box().set("Quality Work", 3);
    const TalentSheet builder = sheet(GuardianPath::Builder, 20);
    EXPECT_EQ(builder.requirementText(cell(builder, "Extra Materials"), texts), "Required:\n10 points in Utility");
    EXPECT_FALSE(builder.isAvailable(cell(builder, "Extra Materials")));
    EXPECT_TRUE(builder.isAvailable(cell(builder, "Stasis")));
}

TEST_F(TalentSheetTest, BuyingStopsAtTheLastPointAndAtTheHighestLevel) {
    box().set("guardianLevel", 4);
    box().set("Speedy Builder", 3);
    // The points come from the guardian's level, 4, with test mode off.
    TalentSheet builder = sheet(GuardianPath::Builder, TalentSheet::pointsOf(box(), false));
    EXPECT_EQ(builder.pointsSpent(), 3);
    EXPECT_EQ(builder.pointsLeft(), 1);
    EXPECT_FALSE(builder.upgrade()) << "nothing is selected";
    ASSERT_TRUE(builder.select("Recycling"));
    EXPECT_TRUE(builder.upgrade());
    EXPECT_FALSE(builder.upgrade());
    EXPECT_EQ(builder.pointsSpent(), 4);
    EXPECT_EQ(builder.pointsLeft(), 0);

    box().set("Recycling", 5);
    // Only 8 of 100 points are used, so the refusal below comes from the level limit. The upgrade
    // button still shows, because it goes by requirements and not by the limit.
    TalentSheet full = sheet(GuardianPath::Builder, 100);
    ASSERT_TRUE(full.select("Recycling"));
    EXPECT_TRUE(full.showsUpgrade(*full.selected()));
    EXPECT_FALSE(full.upgrade()) << "the highest level is reached";
    EXPECT_EQ(full.build().level("Recycling"), 5);

    EXPECT_FALSE(full.select("Turret Damage")) << "a talent of another sub-path";
    EXPECT_FALSE(full.select("Empty"));
    EXPECT_EQ(TalentSheet::pointsOf(box(), true), TalentSheet::kTestModePoints);
    // Clears the level; a guardian without one counts as level 1.
    box().set("guardianLevel", {});
    EXPECT_EQ(TalentSheet::pointsOf(box(), false), 1);
}

// 2 points against 5 spent give -3. The balance is not raised to 0, so buying has to refuse
// negative values as well as zero.
TEST_F(TalentSheetTest, MorePointsThanLevelsLeaveANegativeBalanceAndBuyNothing) {
    box().set("guardianLevel", 2);
    box().set("Manaflow", 5);
    TalentSheet magician = sheet(GuardianPath::Magician, 2);
    EXPECT_EQ(magician.pointsLeft(), -3);
    ASSERT_TRUE(magician.select("Arcane Studies"));
    EXPECT_FALSE(magician.upgrade());
}

// Goes through three states of the box: current levels already confirmed, an outdated allocation
// waiting, and a confirmed summary that is an object.
TEST_F(TalentSheetTest, APendingAllocationIsAlwaysTheCurrentOne) {
    box().set("Speedy Builder", 2);
    const TalentSheet builder = sheet(GuardianPath::Builder, 10);
    const std::string current = builder.summaryMessage();
    EXPECT_EQ(
        current,
        R"( SUMMARY {"s1":{"i1":[2,0,0],"i2":[0,0,0],"i3":[0,0]},"s2":{"i1":[0,0,0],"i2":[0,0,0],"i3":[0,0,0]}} E)");

    box().set("talentsummary", current);
    builder.markPending(box());
    EXPECT_TRUE(box()["unprocessedTalentsummary"].isNull()) << "the server holds these levels already";

    // A reset was marked, then the same levels were bought again before anything reached the server.
    box().set("unprocessedTalentsummary",
              TalentSheet({.path = GuardianPath::Builder}, StorageBox(fakes.system, "x")).summaryMessage());
    // The confirmed text still equals the current levels, yet the waiting zero allocation has to
    // be replaced, or it would be the one sent.
    builder.markPending(box());
    EXPECT_EQ(box()["unprocessedTalentsummary"].toText(), current);

    // After a sync the confirmed summary is the server's object, which no text equals.
    box().set("unprocessedTalentsummary", {});
    box().set("talentsummary", Value::object());
    builder.markPending(box());
    EXPECT_EQ(box()["unprocessedTalentsummary"].toText(), current);
}

TEST_F(TalentSheetTest, SavingWritesEveryLevelTheFlagsAndThePoints) {
    box().set("Frozen Bones", 3);
    box().set("Combustion", 3);
    // A leftover flag from another allocation: saving must write false as well as true, or two
    // specializations would be set.
    box().set("Arcane Specialization", true);
    // Fire and Frost hold 3 points each, so the tie decides the flag and the total is 6.
    sheet(GuardianPath::Magician, 10).save(box());
    EXPECT_EQ(box()["Manaflow"], Value(0)) << "an unlearnt talent is stored as 0";
    EXPECT_EQ(box()["Frozen Bones"], Value(3));
    EXPECT_EQ(box()["Arcane Specialization"], Value(false));
    EXPECT_EQ(box()["Fire Specialization"], Value(true)) << "a tie goes to the earlier sub-path";
    EXPECT_EQ(box()["Frost Specialization"], Value(false));
    EXPECT_EQ(box()["usedTalentPoints"], Value(6));
    EXPECT_TRUE(box()["Empty"].isNull());
}

// Arguments are points spent, cost, diamonds and whether a reset is out. The checks run in that
// order: with 4 diamonds and a reset out, the answer is still NotEnoughDiamonds. A balance equal
// to the cost is enough.
TEST_F(TalentSheetTest, ResetIsSentOnlyWithPointsDiamondsAndNoneOut) {
    EXPECT_EQ(checkReset(0, 5, 100, false), ResetCheck::NothingSpent);
    EXPECT_EQ(checkReset(3, 5, 5, false), ResetCheck::Send);
    EXPECT_EQ(checkReset(3, 5, 4, false), ResetCheck::NotEnoughDiamonds);
    EXPECT_EQ(checkReset(3, 5, 4, true), ResetCheck::NotEnoughDiamonds);
    EXPECT_EQ(checkReset(3, 5, 50, true), ResetCheck::Pending);
}

TEST_F(TalentSheetTest, ResetRepliesEndAsTheServerSays) {
    struct Case {
        HttpReply reply;
        bool isStillPending;
        std::optional<double> newBalance;
        std::optional<std::string> alert;
    };
    // With 50 diamonds and a cost of 5 the game expects 45, so 45 passes silently and 40 is taken
    // over with an alert. An empty newBalance means the reply brought no balance. A bare RESET
    // ends the reset without an alert, and DuplicateReq is the one reply that keeps it pending.
    const std::vector<Case> cases = {
        {{.status = 200, .text = "RESET MN45;"}, false, 45, std::nullopt},
        {{.status = 200, .text = "RESET MN40;"},
         false,
         40,
         "The server counts other diamonds than the game:\n40\n<-->\n45"},
        {{.status = 200, .text = "RESET"}, false, std::nullopt, std::nullopt},
        {{.status = 200, .text = "DuplicateReq"}, true, std::nullopt, std::nullopt},
        {{.status = 200, .text = "NOK"}, false, std::nullopt, "NOK"},
        {{.status = 500, .text = "down"}, false, std::nullopt, "Network Error:\nnetworkRequest\n500\ndown"},
        {{.text = "", .isError = true}, false, std::nullopt, "Network error! Please try again."},
    };
    for (const Case& c : cases) {
        const ResetOutcome outcome = readResetReply(c.reply, 50, 5, texts);
        EXPECT_EQ(outcome.isStillPending, c.isStillPending) << c.reply.text;
        EXPECT_EQ(outcome.newBalance, c.newBalance) << c.reply.text;
        EXPECT_EQ(outcome.alert, c.alert) << c.reply.text;
    }
}

}  // namespace
}  // namespace drunvald
