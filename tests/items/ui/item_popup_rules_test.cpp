/*
 * Checks the calculations behind the item popup without opening one: the stat columns, the
 * comparison with worn gear, the text of a void item and the choice of a sale count. Items are
 * parsed from text, turned into rows or figures, and compared with the exact strings to be shown.
 * Labels and values are separate columns, so their line breaks have to agree.
 */
#include "items/ui/item_popup_rules.h"

#include <gtest/gtest.h>

#include "items/item_string.h"

namespace drunvald {
namespace {

Item read(std::string_view text) {
    return stringToItem(text).value();
}

// shownStats gives indices into allItemStats. Rows stay in that order, which both value columns
// rely on.
std::vector<StatRow> rowsOf(const Item& item) {
    std::vector<StatRow> rows;
    for (size_t stat : shownStats(item)) rows.push_back(makeStatRow(stat, std::string(allItemStats()[stat].name)));
    return rows;
}

TEST(ItemPopupStats, ValuesKeepOneDecimalAndTheManaMultiplierStandsALineLower) {
    const Item item = read("YD1;YT9;YR4;YA1;YU2;AR12;DM12.5;ST3.04;HP0;MM115;");
    const std::vector<StatRow> rows = rowsOf(item);
    ASSERT_EQ(rows.size(), 5U) << "a stat of 0 has its row too";
    // 3.04 rounds to 3 without a trailing zero. MM115 shows what lies above 100, so 15 %, after an
    // extra line break.
    EXPECT_EQ(statValuesColumn(item, rows, {}), "12\n12.5\n3\n0\n\n15 %\n");
    EXPECT_EQ(statValuesColumn(item, rows, "1"), "12\n12.5\n3\n0\n\n15 %\n1");
    // The multiplier gains nothing from upgrades: its line of the bonus column stays empty.
    EXPECT_EQ(statBonusColumn(item, rows), "+ 2.4\n+ 2.5\n+ 2\n+ 2\n\n\n");
    EXPECT_EQ(statBonusColumn(read("YD1;YT9;YR4;YA1;CR4;"), rowsOf(read("YD1;YT9;YR4;YA1;CR4;"))), "\n");
}

TEST(ItemPopupStats, LabelsLongerThanThirtyBytesBreakAndLowerTheirValues) {
    const struct {
        std::string name, label;
        bool twoLines;
    } cases[] = {
        {"Twenty-eight letters long ab", "Twenty-eight letters long ab: ", false},
        {"Twenty-nine letters long abcd", "Twenty-nine\nletters long abcd: ", true},
        {"Abcdefghijklmnopqrstuvwxyzabcd", "Abcdefghijklmnopqrstuvwxyzabcd:\n", true},
        {"Life_Regen.", "Life-Regen.: ", false},
    };
    for (const auto& c : cases) {
        const StatRow row = makeStatRow(0, c.name);
        EXPECT_EQ(row.label, c.label) << c.name;
        EXPECT_EQ(row.twoLines, c.twoLines) << c.name;
    }
    const Item item = read("YD1;YT9;YR4;YA1;YU1;AR12;");
    const std::vector rows{makeStatRow(0, cases[1].name)};
    // A label of two lines puts an empty line before its value in both columns, so the figures
    // stand beside the label's second line.
    EXPECT_EQ(statValuesColumn(item, rows, {}), "\n12\n");
    EXPECT_EQ(statBonusColumn(item, rows), "\n+ 1.2\n");
}

TEST(ItemPopupComparison, WeighsTheItemAgainstTheWornGearNowAndAtItsHighestUpgrade) {
    EquipmentTotals worn;
    // Against 40 worn damage, DM10 is 25 %. At YU2 it counts as 12, so 30 %, and at +5 as 15, so
    // 37.5 % for both items.
    worn.itemStats["Damage"] = 40;
    for (const auto& [text, now] :
         {std::pair{"YD1;YT11;YS1;YR4;YA1;DM10;", "+25.0%"}, {"YD1;YT11;YS1;YR4;YA1;YU2;DM10;", "+30.0%"}}) {
        const WorthComparison worth = compareWithWornGear(read(text), worn);
        EXPECT_EQ(comparisonFigure(worth.current[WorthComparison::kOffense], worth.guardian[WorthComparison::kOffense]),
                  now);
        EXPECT_EQ(comparisonFigure(worth.maximum[WorthComparison::kOffense], worth.guardian[WorthComparison::kOffense]),
                  "+37.5%");
        EXPECT_EQ(comparisonFigure(worth.current[WorthComparison::kTower], worth.guardian[WorthComparison::kTower]),
                  "-")
            << "nothing worn counts for the towers";
    }
    const WorthComparison empty = compareWithWornGear(read("YD1;YT9;YR4;YA1;"), worn);
    EXPECT_EQ(empty.current, (std::array<double, 3>{}));
    // A gain of nothing over a real total is "+0.0%". The dash is kept for a worn total of 0,
    // where there is no ratio.
    EXPECT_EQ(comparisonFigure(0, 80), "+0.0%");
}

TEST(ItemPopupTexts, AVoidTextTakesTheItemsValueAndTheBounds) {
    // The value comes from YP and replaces each xxVALxx. Without YP the marks stay in the text,
    // while the bounds are filled in from the arguments.
    const std::string text = "Ignores xxVALxx% of fire resistance (xxMinVALxx-xxMaxVALxx), xxVALxx!";
    EXPECT_EQ(fillVoidText(text, read("YD1;YT9;YR5;YA1;YO1;YP21;"), 15, 25),
              "Ignores 21% of fire resistance (15-25), 21!");
    EXPECT_EQ(fillVoidText(text, read("YD1;YT9;YR5;YA1;"), 15, 25),
              "Ignores xxVALxx% of fire resistance (15-25), xxVALxx!");
    EXPECT_EQ(fillVoidText("Plain", read("YD1;YT9;YR5;YA1;"), 1, 2), "Plain");
}

TEST(ItemPopupSale, AnItemWithoutUidIsDestroyedAndTheSpinnerChoosesTheCount) {
    EXPECT_TRUE(isDestroyOnly(read("YT9;YR4;YA1;")));
    EXPECT_TRUE(isDestroyOnly(read("YD0;YT9;YR4;YA1;")));
    EXPECT_FALSE(isDestroyOnly(read("YD5;YT9;YR4;YA1;")));
    const Item stack = read("YD_C060;YT12;YS1;YR7;YA1;YC10;");
    // The spinner's choice comes first, then the stack's full count, then 1 for an item without
    // YC.
    EXPECT_EQ(chosenCount(stack, 3), 3);
    EXPECT_EQ(chosenCount(stack, {}), 10);
    EXPECT_EQ(chosenCount(read("YD5;YT9;YR4;YA1;"), {}), 1);
}

}  // namespace
}  // namespace drunvald
