/*
 * Checks the text form of items in both directions: what stringToItem accepts, fills in or
 * refuses, and what itemToString writes back. Broken and hostile texts go through itemStringHolds,
 * the check in the fuzz folder. The last tests cover short uids, base values and which guardian an
 * item fits.
 */
#include "items/item_string.h"

#include <gtest/gtest.h>

#include "tests/fuzz/item_string_check.h"

namespace drunvald {
namespace {

Item read(std::string_view text) {
    return stringToItem(text).value();
}

TEST(ItemString, IsRewrittenByteForByte) {
    // These texts already stand in the writer's field order. Zeros such as AR0 and YL0, fractions
    // and negative numbers have to survive as well.
    for (const char* text : {"YD817;YT1;YS1;YR3;YA2;YV10;YU2;ST4;HP12;YL1;", "YD_C570;YT12;YS1;YR7;YA6;YV60;YU0;YC2;",
                             "YD9;YT9;YR6;YA7;YV62;YU10;AR0;CR2.5;TA-3;YI101;YJ2;YO4;YP0.5;YL0;"}) {
        EXPECT_EQ(itemToString(read(text)), text);
    }
}

TEST(ItemString, TakesAnyOrderAndSpelledOutStatsAndTheFirstOfTwoFields) {
    // YL0 wins because it comes before YL1, and Armour12 is written as AR12. HPnan is dropped, and
    // so is YI101, which has no YJ beside it; YD0, YV10 and YU0 are filled in.
    EXPECT_EQ(itemToString(read("YL0;YA2;Armour12;YR3;YT2;YL1;YI101;HPnan;")), "YD0;YT2;YR3;YA2;YV10;YU0;AR12;YL0;");
}

TEST(ItemString, RefusesIdsOutsideTheCatalogue) {
    // The range of a field can depend on another: YS4 is refused here for YT1, though YT11 has
    // such a subtype. The last text fails because its final field lacks the closing semicolon.
    for (const char* text : {"", "nil", "YT16;YR1;YA1;", "YT2;YR9;YA1;", "YT2;YR1;YA0;", "YT1;YS4;YR1;YA1;",
                             "YT2.5;YR1;YA1;", "YT1e99;YR1;YA1;", "YT2;YR1;YA1"}) {
        EXPECT_FALSE(stringToItem(text)) << text;
    }
}

// Texts that the fuzzer grew, and hostile ones written by hand: none may crash, hang or change on rewriting.
TEST(ItemString, SurvivesHostileTexts) {
    using namespace std::string_view_literals;
    // The sv suffix keeps the full length, so bytes after \000 are tested too; a plain C string
    // would end there.
    for (std::string_view text : {
             "RER7;YA1;;\204YC50;1;ST10;YI101;YJ02;3;YP20;2;\352\377\377\377QA4;YVY\377MM4;;;QAS2;YR8;"
             "Y;A1;ST\2775;~=Y;HP2;\000)TA61;;YS1;IArRA1;!,P(PR0;\377\377\277\3774;Damage2;YPPP\377"
             "\377\377\377\377\377\377 =AP19;J\377\377\377\006\212rR7TQ2;;0LtIN+4;0v2LR3;;=TP4;Root_Ch"
             "ance45;YAR4;RYT9;IqRP01;;T@Vt*<<V3RL1;SS4;Y_CR1;MA0;YCM0;Y_\371t\022YCA2;Y\365U\377:\377"sv,
             "YT11;YO3;;T9;IqRP01;\000;1IMR7;Y;;YC50;1;ST10;YI101;YJ01;3;YP20;2;QA4;YVY\377MM4;;Y!;YA1"
             ";JYArea2;QAS2;YR8;+Y;1;SHP0;\000)TA6;YS2;YR\030;Y;1;IArRA1;!\377PPR0;\377\377\377\277;Da"
             "mage2;4AP20;;\377Y\006\212rePTQ4;;\000\0009LtIN+4;0RFLR6;;=TP4;\377\377\377TPTQRoot_Chan"
             "ce45;YAR4;R;YT9;IYV3RL1;SMA1;YCM0;Y_RYCA2;Y\365U\377:"sv,
             "YT11;YYO3;YD1;IqRP01;\000;%1IMR7;1;;YC5;ST10;YI101;YJ1;YJ13;YP20;2;QA4;YVY\377MM4;;Y!;YA"
             "1;JYArea2;NAS2;YR8;Y1;QMA10;\377\377\377\2774m4;YY;HP20;\000)TA62;;YS2;RA1;\376\377\377"
             "\377\377\377\377\377!\377PPR0;\377\377\377\2774;Damage2;4\377\377AP20;;\377YJ\377\377"
             "\377\006\212rePTQ4;;9LtIN+4;0v2LR6;;=TP4;;]\377;\377Root_Chance90;YAR4;RY_tRYCA2;Y:\377"sv,
             "YT10;YR1;YS24;YqRP01;\000;1IMR7;YA1;;YC5;ST10;YI101;1;YJ1;Y3YPJ25QA4;YVY\377MM4;1;JYArea"
             "2;NAS2;YRMA10;\377Y;HP20;\000)TA62;;ArRA1;\376\377\377\377\377\377\377\377!\377PPR0;\377"
             "\377\377\2774;Damage9;YPPPPR7\377\377\377\377\377P4AP20;;\377YJ\377\367\377\006\212rePTQ"
             "4;;9LtIN+4;0]AAP3Y/;0;;\377;\377Root_Chance90;YAR4;RY_\371tRYCA2;Y9U\377:\377"sv,
             "YT1;YR1;YA1;YU2147483647;YC-2147483648;YV1e308;AR1e308;ST-1e308;"sv,
             "YT1;YR1;YA1;YU99999999999999999999;YVinf;ARnan;YP-0;"sv,
             "YT1\000;YR1;YA1;YD;YD;YD;"sv,
             "_M999999999999"sv,
             ";;;;;;;;YT;YR;YA;;;;"sv,
         }) {
        // PrintToString escapes unprintable bytes, which keeps a failure message readable.
        EXPECT_TRUE(itemStringHolds(text)) << testing::PrintToString(std::string(text));
    }
}

TEST(ItemString, ExpandsAndFormsStackableUids) {
    // The letter gives the type, M for 14 and C for 12. The digits are alloy less one, rarity, and
    // subtype less one: 3, 5, 4 become YA4, YR5, YS5, and the potion's YA6, YR7, YS1 become 570.
    EXPECT_EQ(convUIDtoItemstring("_M354"), "YD_M354;YT14;YA4;YR5;YS5;");
    for (const char* uid : {"", "_C57", "_X570", "_C57;YL1"}) EXPECT_FALSE(convUIDtoItemstring(uid)) << uid;
    Item potion = read("YT12;YS1;YR7;YA6;");
    updateItemUID(potion);
    EXPECT_EQ(potion.uid, "_C570");
}

TEST(Item, BaseValueRoundsExactHalvesUp) {
    EXPECT_EQ(getItemBaseValue(read("YT2;YR6;YA3;")), 231);
    EXPECT_EQ(getItemBaseValue(read("YT2;YR6;YA6;")), 1675);
    // A YM field replaces the computed value: 7 instead of 1675.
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
