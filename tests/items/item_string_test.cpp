#include "items/item_string.h"

#include <gtest/gtest.h>

namespace drunvald {
namespace {

Item read(std::string_view text) {
    return stringToItem(text).value();
}

TEST(ItemString, IsRewrittenByteForByte) {
    for (const char* text : {"YD817;YT1;YS1;YR3;YA2;YV10;YU2;ST4;HP12;YL1;", "YD_C570;YT12;YS1;YR7;YA6;YV60;YU0;YC2;",
                             "YD9;YT9;YR6;YA7;YV62;YU10;AR0;CR2.5;TA-3;YI101;YJ2;YO4;YP0.5;YL0;"}) {
        EXPECT_EQ(itemToString(read(text)), text);
    }
}

TEST(ItemString, TakesAnyOrderAndSpelledOutStatsAndTheFirstOfTwoFields) {
    EXPECT_EQ(itemToString(read("YL0;YA2;Armour12;YR3;YT2;YL1;YI101;HPnan;")), "YD0;YT2;YR3;YA2;YV10;YU0;AR12;YL0;");
}

TEST(ItemString, RefusesIdsOutsideTheCatalogue) {
    for (const char* text : {"", "nil", "YT16;YR1;YA1;", "YT2;YR9;YA1;", "YT2;YR1;YA0;", "YT1;YS4;YR1;YA1;",
                             "YT2.5;YR1;YA1;", "YT1e99;YR1;YA1;", "YT2;YR1;YA1"}) {
        EXPECT_FALSE(stringToItem(text)) << text;
    }
}

TEST(ItemString, ExpandsAndFormsStackableUids) {
    EXPECT_EQ(convUIDtoItemstring("_M354"), "YD_M354;YT14;YA4;YR5;YS5;");
    for (const char* uid : {"", "_C57", "_X570", "_C57;YL1"}) EXPECT_FALSE(convUIDtoItemstring(uid)) << uid;
    Item potion = read("YT12;YS1;YR7;YA6;");
    updateItemUID(potion);
    EXPECT_EQ(potion.uid, "_C570");
}

TEST(Item, BaseValueRoundsExactHalvesUp) {
    EXPECT_EQ(getItemBaseValue(read("YT2;YR6;YA3;")), 231);
    EXPECT_EQ(getItemBaseValue(read("YT2;YR6;YA6;")), 1675);
    EXPECT_EQ(getItemBaseValue(read("YT2;YR6;YA6;YM7;")), 7);
}

TEST(Item, FitsByPathAndLevel) {
    const Item forgottenMace = read("YT11;YS1;YR1;YA7;");
    EXPECT_TRUE(itemFitsGuardian(forgottenMace, GuardianPath::Fighter, 50));
    EXPECT_FALSE(itemFitsGuardian(forgottenMace, GuardianPath::Fighter, 49));
    EXPECT_FALSE(itemFitsGuardian(forgottenMace, GuardianPath::Magician));
}

}  // namespace
}  // namespace drunvald
