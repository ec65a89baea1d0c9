/*
 * Checks how guardian stats become the texts of the stat panel, without an engine or a screen. A
 * test fills a StatFigure by hand, has statRows build the rows of one tab and looks them up by
 * label, because the path and the bonuses decide which rows exist. Rounding, the hit chance table
 * and the tooltip texts are then checked through their own functions.
 */
#include "guardian/menu/stat_rows.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace drunvald {
namespace {

std::vector<std::string> labels(const std::vector<StatPanelRow>& rows) {
    std::vector<std::string> keys;
    keys.reserve(rows.size());
    for (const StatPanelRow& row : rows) keys.push_back(row.labelKey);
    return keys;
}

// The pointer leads into the vector passed in, so that vector must outlive its use. With a
// temporary, the result is good only until the end of the same statement.
const StatPanelRow* find(const std::vector<StatPanelRow>& rows, std::string_view label) {
    const auto found = std::ranges::find(rows, label, &StatPanelRow::labelKey);
    return found == rows.end() ? nullptr : &*found;
}

TEST(StatRowsTest, ValuesAreScaledRoundedAndMarkedAsTheirTabsSay) {
    struct Case {
        StatTab tab;
        const char* label;
        std::function<void(GuardianStats&)> set;
        const char* value;
    };
    // The scales differ from row to row. An Attackspeed of 0.5 shows 1 / 0.5 = 2.00, and 0 shows
    // 1.00. Crit is a fraction, so 0.0525 becomes 5.25 and rounds to 5.3%, while Crit-Multiplier
    // already holds a percentage. Constr.-Speed is added to 100, so 12.5 gives 112.5%.
    const Case cases[] = {
        {StatTab::Offense, "Attackspeed", [](GuardianStats& s) { s.Attackspeed = 0.5; }, "2.00"},
        {StatTab::Offense, "Attackspeed", [](GuardianStats& s) { s.Attackspeed = 0; }, "1.00"},
        {StatTab::Offense, "Base Damage", [](GuardianStats& s) { s.minDamage = 7, s.maxDamage = 13; }, "7 - 13"},
        {StatTab::Offense, "Crit", [](GuardianStats& s) { s.crit = 0.0525; }, "5.3%"},
        {StatTab::Offense, "Crit-Multiplier", [](GuardianStats& s) { s.critMultiplier = 150; }, "150.0%"},
        {StatTab::Offense, "CD-Reduction", [](GuardianStats& s) { s.cooldownReduction = 0.1234; }, "12.34%"},
        {StatTab::Defense, "HP", [](GuardianStats& s) { s.maxHp = 349.5; }, "350"},
        {StatTab::Defense, "Block-Dmg-Red.", [](GuardianStats& s) { s.blockvalue = 0.6; }, "60.0%"},
        {StatTab::Defense, "Cold-Res.", [](GuardianStats& s) { s.frost_res = 0.2; }, "20.0%"},
        {StatTab::Tower, "Constr.-Speed", [](GuardianStats& s) { s.constructionSpeed = 0; }, "100.0%"},
        {StatTab::Tower, "Constr.-Speed", [](GuardianStats& s) { s.constructionSpeed = 12.5; }, "112.5%"},
        {StatTab::Tower, "Tower-Cost", [](GuardianStats& s) { s.costMultiplier = 1; }, "100.0%"},
        {StatTab::Tower, "Tower-Quality", [](GuardianStats& s) { s.towers.towerQuality = 1.08; }, "108.0%"},
        {StatTab::Tower, "Refund", [](GuardianStats& s) { s.refundMultiplier = 0.63; }, "63.0%"},
        {StatTab::Other, "Movespeed", [](GuardianStats& s) { s.movespeed = 1.1; }, "110%"},
        {StatTab::Other, "Item-Rarity", [](GuardianStats& s) { s.itemRarity = 1.256; }, "126%"},
    };
    for (const Case& c : cases) {
        // A fresh figure for each case, so no value set by an earlier one can leak in.
        StatFigure figure;
        c.set(figure.stats);
        const std::vector<StatPanelRow> rows = statRows(c.tab, figure);
        const StatPanelRow* row = find(rows, c.label);
        // Stops here if the row is missing, as the next line dereferences the pointer.
        ASSERT_TRUE(row) << c.label;
        EXPECT_EQ(row->value, c.value) << c.label;
    }
}

TEST(StatRowsTest, ThePathChoosesTheFirstRowsOfTheLastTab) {
    const std::vector<std::string> common = {"Movespeed", "Item-Quantity", "Item-Rarity"};
    // Builds the last tab for a path, checks that the common rows close it, cuts them off and
    // returns what stands before them.
    const auto pathRows = [&common](std::optional<GuardianPath> path, double spellCooldown = 0) {
        StatFigure figure{.path = path};
        figure.stats.spellCDreduction = spellCooldown;
        std::vector<std::string> rows = labels(statRows(StatTab::Other, figure));
        // Compared from the back, because the number of rows in front varies with the path.
        EXPECT_TRUE(std::equal(common.rbegin(), common.rend(), rows.rbegin())) << rows.size();
        rows.resize(rows.size() - common.size());
        return rows;
    };
    EXPECT_EQ(pathRows(GuardianPath::Fighter), std::vector<std::string>{"Execution-Dmg."});
    EXPECT_EQ(pathRows(GuardianPath::Builder),
              (std::vector<std::string>{"Expl.-Quality", "Throw-Speed", "Energy-Regen."}));
    EXPECT_EQ(pathRows(GuardianPath::Magician).size(), 5u);
    // The bonus adds a row after the Magician's usual five. The same bonus leaves the Fighter's
    // rows unchanged, as checked next.
    EXPECT_EQ(pathRows(GuardianPath::Magician, 0.1).back(), "Spell-CD-Red.");
    EXPECT_EQ(pathRows(GuardianPath::Fighter, 0.1), std::vector<std::string>{"Execution-Dmg."});
    EXPECT_TRUE(pathRows(std::nullopt).empty());
}

TEST(StatRowsTest, BonusRowsShowOnlyWhileTheBonusIsAboveNothing) {
    StatFigure figure{.path = GuardianPath::Magician};
    // Captures the figure by reference and builds the rows anew on each call, so it reflects the
    // stats as they are at that moment.
    const auto shows = [&figure](StatTab tab, std::string_view label) {
        return find(statRows(tab, figure), label) != nullptr;
    };
    for (const char* label : {"Arcane-Pen.", "Cold-Pen.", "Fire-Pen.", "Basic-Spell-CD-Red."}) {
        EXPECT_FALSE(shows(StatTab::Other, label)) << label;
    }
    EXPECT_FALSE(shows(StatTab::Defense, "Thorns"));
    EXPECT_FALSE(shows(StatTab::Other, "Spell-CD-Red."));

    GuardianStats& s = figure.stats;
    s.thorns = 12, s.arcane_res_Pen = 0.05, s.frost_res_Pen = 0.1, s.fire_res_Pen = 0.15, s.basic_spell_CD = 0.2;
    s.spellCDreduction = 0.03;
    const std::vector<StatPanelRow> other = statRows(StatTab::Other, figure);
    // Penetration and Basic-Spell-CD-Red. are shown without decimals, 0.05 as 5%, while
    // Spell-CD-Red. keeps one, 0.03 as 3.0%.
    EXPECT_EQ(find(other, "Arcane-Pen.")->value, "5%");
    EXPECT_EQ(find(other, "Fire-Pen.")->value, "15%");
    EXPECT_EQ(find(other, "Basic-Spell-CD-Red.")->value, "20%");
    EXPECT_EQ(find(other, "Spell-CD-Red.")->value, "3.0%");
    EXPECT_EQ(find(statRows(StatTab::Defense, figure), "Thorns")->value, "12");
    // Thorns is inserted as the third row and not added at the end.
    EXPECT_EQ(labels(statRows(StatTab::Defense, figure))[2], "Thorns");
}

TEST(StatRowsTest, HalvesRoundUpAndNoValueIsNegativeZero) {
    // Both 2.25 and 0.5 are exact in binary, so they are true halves: rounding half to even would
    // give 2.2 and 0 in place of 2.3 and 1.
    EXPECT_EQ(statValueText(2.25, 1), "2.3");
    EXPECT_EQ(statValueText(0.5, 0), "1");
    // -0.01 rounds to zero at one decimal, and the minus sign must go with it. The flag adds the
    // percent sign without multiplying, as 95.1 stays 95.1%.
    EXPECT_EQ(statValueText(-0.01, 1, true), "0.0%");
    EXPECT_EQ(statValueText(95.1, 1, true), "95.1%");
}

TEST(StatRowsTest, TheHitChanceTableStartsAtTheLastSureStep) {
    // Six lines in steps of ten, from the guardian's own level 10 up to 60. The chance falls by
    // one point a level, from 95.1 to 45.1.
    const std::vector<HitChanceLine> low = hitChanceTable(10, 1);
    ASSERT_EQ(low.size(), 6u);
    EXPECT_EQ(low.front().monsterLevel, 10);
    EXPECT_NEAR(low.front().chance, 95.1, 1e-9);
    EXPECT_EQ(low.back().monsterLevel, 60);
    EXPECT_NEAR(low.back().chance, 45.1, 1e-9);

    // Much accuracy hits monsters ten levels above for certain, so the table begins there.
    const std::vector<HitChanceLine> sure = hitChanceTable(50, 1000);
    EXPECT_EQ(sure.front().monsterLevel, 60);
    EXPECT_NEAR(sure.front().chance, 100, 1e-9);
    // At one point a level, 95 here means that the line before would reach 105, but it is held at
    // 100. That makes level 60 the last sure step.
    EXPECT_NEAR(sure[1].chance, 95, 1e-9);
}

TEST(StatRowsTest, DescriptionsComeFromTheirKeysOrSayThereIsNone) {
    // Wraps a key in angle brackets in place of a translation, so the expected texts show which
    // parts were looked up and which were used as they are.
    const Translate translate = [](std::string_view key) { return "<" + std::string(key) + ">"; };
    StatFigure figure{.level = 10};
    figure.stats.accuracy = 1;
    const std::vector<StatPanelRow> tower = statRows(StatTab::Tower, figure);
    // Refund has no description of its own, so its bare label is followed by the general notice.
    EXPECT_EQ(statDescription(*find(tower, "Refund"), figure, translate), "Refund<tooltip_x_hasNoDesc>");
    // The description key need not match the label: Tower-Cost is explained under Efficiency_desc.
    EXPECT_EQ(statDescription(*find(tower, "Tower-Cost"), figure, translate), "<Efficiency_desc>");
    const std::vector<StatPanelRow> offense = statRows(StatTab::Offense, figure);
    // Accuracy alone appends the hit chances here. Level 10 with an accuracy of 1 gives the same
    // six lines as the first table in the test above.
    EXPECT_EQ(statDescription(*find(offense, "Accuracy"), figure, translate),
              "<Accuracy_desc>\n\n<Acc_VS_M_Lvl>\n"
              "\n10:   95.1%\n20:   85.1%\n30:   75.1%\n40:   65.1%\n50:   55.1%\n60:   45.1%");
}

}  // namespace
}  // namespace drunvald
