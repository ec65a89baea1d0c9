/*
 * Checks the rules for items against worked numbers: prices, upgrade costs, equipment totals,
 * icons, names and the slots of the bag. The items are read from short field texts, so a test
 * shows just the fields that matter to it. The first tests call plain functions, while those on
 * ItemsInAGame go through a GameState, whose stored slot texts they set up or read back beside the
 * Bag.
 */
#include <random>

#include <gtest/gtest.h>

#include "frame/state/game_state.h"
#include "items/bag.h"
#include "items/equipment_totals.h"
#include "items/item_icon.h"
#include "items/item_names.h"
#include "items/item_prices.h"
#include "items/item_string.h"
#include "tests/fakes/fake_system.h"

namespace drunvald {
namespace {

// value() throws for a text that cannot be read, so a mistyped item fails its test at once.
Item read(std::string_view text) {
    return stringToItem(text).value();
}
// The base has neither level nor count, so a test can add YU or YC without repeating a field.
Item ring(const std::string& fields) {
    return read("YD1;YT9;YR4;YA1;" + fields);
}
Item bars(int count) {
    return read("YD_M071;YT14;YS2;YR7;YA1;YU0;YC" + std::to_string(count) + ";");
}

TEST(Catalogue, AgreesWithTheCodeTable) {
    EXPECT_TRUE(checkConverterValidity());
}

TEST(ItemPrices, SalesRefundPartOfTheUpgrades) {
    // The price without upgrades is 10. Level 1 adds 4 and level 2 another 8, which makes 22; at
    // level 5 the upgrades account for 124 of the 134.
    for (auto [level, price] : {std::pair{0, 10}, {1, 14}, {2, 22}, {5, 134}, {10, 454}}) {
        EXPECT_EQ(getTotalItemValue(ring("YU" + std::to_string(level) + ";")), price);
    }
    // The count asked for is capped by the stack: 3 of 5 rings are worth 30, but 6 of 5 only 5 *
    // 10 = 50.
    EXPECT_EQ(getTotalItemValue(ring("YC5;"), 3), 30);
    EXPECT_EQ(getTotalItemValue(ring("YC5;"), 6), 50);
}

TEST(ItemPrices, OnlySetAndVoidItemsGoPastFive) {
    EXPECT_FALSE(getUpgradeCost(ring("YU5;")));
    EXPECT_FALSE(getUpgradeCost(ring("YU5;YI101;YJ4;"))) << "an unknown variant is no set";
    EXPECT_FALSE(getUpgradeCost(ring("YU10;YI101;YJ1;")));
    const UpgradeCost set = getUpgradeCost(ring("YU9;YI101;YJ1;")).value();
    EXPECT_EQ(set.diamonds, 320);
    EXPECT_EQ(set.orb->uid, "_M044");
    EXPECT_EQ(getUpgradeCost(ring("YU7;YO1;YP20;"))->orbCount, 5);
    EXPECT_DOUBLE_EQ(getItemUpgradeValue(ring("YU7;YO1;YP20;AR20;"), 0, true), 20);
}

TEST(EquipmentTotals, CombineEachStatByItsMode) {
    // Crit chances combine as 1 - 0.95 * 0.90 = 0.145 rather than adding up to 0.15, and a
    // multiplier of 120 counts as the 20 above 100. On the ring with YU3, HP20 comes out as 26 and
    // TA4 as 5.2, both times 1.3, while IN5 becomes 8.
    const std::vector worn{ring("CR5;MM120;"), ring("CR10;"), ring("YU3;HP20;IN5;TA4;"),
                           read("YT11;YS4;YR1;YA1;ST10;")};
    const EquipmentTotals totals = calculateTotalItemStats(worn, 5);
    for (auto [stat, total] : {std::pair{"Crit", 0.145},
                               {"Mana_Multiplier", 20},
                               {"Life", 26},
                               {"Intelligence", 8},
                               {"towerAttkSpeed", 5.2},
                               {"Strength", 14}}) {
        EXPECT_NEAR(totals[stat], total, 1e-9) << stat;
    }
    EXPECT_EQ(totals.equippedWeapon, "Wand");
}

TEST(EquipmentTotals, CountSetsByVariant) {
    // Four rings of variant 1 and one of variant 3 share set 101 but make two entries, not one of
    // five.
    std::vector worn(4, ring("YI101;YJ1;YO8;YP10;"));
    worn.push_back(ring("YI101;YJ3;"));
    const EquipmentTotals totals = calculateTotalItemStats(worn, 0);
    EXPECT_EQ(totals.itemSets.size(), 2U);
    EXPECT_EQ(totals["Fire_Res."], 0.25);
    EXPECT_EQ(totals["extraDamage_fire"], 10);
    EXPECT_EQ(totals["aoe_Crit"] + totals["maxRage"], 0);
}

TEST(ItemIcon, PicksTheFrameAndKeepsTheStarsInside) {
    EXPECT_EQ(itemIconLayers(read("YT1;YS3;YR1;YA3;")).at(0).frame, 41);
    // The star count does not simply grow with the level: it drops from four to one at level 5,
    // and even an absurd level stays at five. The extra layer is the icon itself.
    for (auto [level, stars] : {std::pair{0, 0U}, {4, 4U}, {5, 1U}, {12, 3U}, {2000000000, 5U}}) {
        EXPECT_EQ(itemIconLayers(ring("YU" + std::to_string(level) + ";")).size(), 1 + stars) << level;
    }
}

struct ItemsInAGame : testing::Test {
    // bag is built before the constructor's body stores bagSpace, so the tests rely on the tab
    // sizes being read when they are needed.
    FakeSystem outside;
    GameState state{outside.system};
    Bag bag{state, 2};

    ItemsInAGame() {
        for (int tab : {1, 2}) state.localStorage.bagTab(tab).set("bagSpace", 3);
    }
};

TEST_F(ItemsInAGame, NamesFollowTheLanguagesWordOrder) {
    const auto names = [&](const char* language) {
        // The language is set before the names are formed. Only order and punctuation differ
        // between the three results; the words stay English.
        state.databox.set("language", language);
        std::string all;
        for (const Item& item : {craftNewItem(1, 1, 1, 1), craftNewItem(1, 3, 1, 1), craftNewItem(12, 1, 1, 1),
                                 craftNewItem(15, 3, 1, 1)}) {
            all += getItemName(state, item) + "|";
        }
        return all;
    };
    EXPECT_EQ(names("english"), "Heavy Copper Helmet|Linen Helmet|Tiny Health potion|Recipe: Cloth Armour, Linen|");
    EXPECT_EQ(names("german"), "Copper-Helmet, Heavy|Linen-Helmet|Health potion (Tiny)|Linen-Recipe: Cloth Armour|");
    EXPECT_EQ(names("spanish"), "Helmet Copper, Heavy|Helmet Linen|Health potion (Tiny)|Recipe Linen: Cloth Armour|");
}

TEST_F(ItemsInAGame, AStackJoinsTheFirstWithRoomAndUnreadableTextsStay) {
    state.localStorage.bagTab(1).set("bS1", "YT99;");
    // Slot 1 is taken by the unreadable text, so 80 goes to slot 2. There 50 does not fit and
    // opens slot 3, where 30 joins it to make 80, since 80 + 30 is too much for slot 2. The 90
    // fits neither stack and lands in overflow.
    for (int count : {80, 50, 30, 90}) ASSERT_TRUE(bag.addItemToBag(bars(count)));
    EXPECT_EQ(bag.tab(1).itemAt(3)->count, 80);
    EXPECT_EQ(bag.tab(1).itemAt(3)->locked, 1);
    EXPECT_EQ(bag.tab(1).overflow(), 1);
    // The ring is refused although tab 2 is still empty: the call does not look for room in
    // another tab.
    EXPECT_FALSE(bag.addItemToBag(ring(""), {.forbidOverfill = true}));
    EXPECT_EQ(state.localStorage.bagTab(1)["bS1"].toText(), "YT99;");
}

// An old save's "nil" holds no item and yet takes its slot: nothing is written over it or moved into it, it is no
// room, and the bag's counts pass it by.
TEST_F(ItemsInAGame, NilTakesItsSlotThoughItHoldsNoItem) {
    StorageBox& box = state.localStorage.bagTab(1);
    box.set("bS1", "nil");
    box.set("bS2", "");
    SlotRange range = bag.tab(1);
    EXPECT_EQ(range.countEmptyBaseSlots(), 2);
    for (int n = 0; n < 3; ++n) ASSERT_TRUE(range.add(ring("")));
    EXPECT_EQ(box["bS1"].toText(), "nil");
    EXPECT_EQ(range.overflow(), 1) << "slots 2 and 3 took two rings, the third went behind them";
    // Emptying slot 3 makes the hole that compact fills with the ring from slot 4.
    box.set("bS3", Value());
    range.compact();
    EXPECT_EQ(box["bS1"].toText(), "nil");
    EXPECT_TRUE(range.itemAt(2) && range.itemAt(3));
    EXPECT_EQ(range.overflow(), 0);
    EXPECT_EQ(bag.findItemCountInBag(ring("")), 2);
}

TEST_F(ItemsInAGame, RandomUseOfASmallBagNeverLosesOrDoublesAnItem) {
    // The fixed seed repeats the same steps in every run. The plain remainder is used because the
    // standard fixes the generator's numbers but not those of its distributions.
    std::mt19937 chance(1);
    const auto upTo = [&](int most) { return 1 + static_cast<int>(chance() % static_cast<unsigned>(most)); };
    // Index 0 counts bars and index 1 rings, the same order as in the comparison that ends each
    // step.
    std::array<int, 2> owned{};
    for (int step = 0; step < 1500; ++step) {
        const bool isRing = upTo(3) == 1;
        const Item item = isRing ? ring("") : bars(upTo(100));
        const int count = item.count.value_or(1);
        const int tab = upTo(2);
        SlotRange range = bag.tab(tab);
        switch (upTo(5)) {
            case 1: owned[isRing] += bag.addIncoming(item) ? count : 0; break;
            case 2: owned[isRing] += range.add(item) ? count : 0; break;
            // Up to twice the item's count is asked for, often more than the bag has, so what was
            // really removed is subtracted.
            case 3: owned[isRing] -= bag.removeItemCountFromBag(item, 2 * count).count; break;
            case 4:
                // A move leaves owned as it is. The old slot is cleared only once the other tab, 3
                // - tab, has taken the item; clearing it after a refusal would lose the item.
                if (const int slot = upTo(range.size()); const auto moved = range.itemAt(slot)) {
                    if (bag.addItemToBag(*moved, {.tab = 3 - tab, .forbidOverfill = true})) range.clear(slot);
                }
                break;
            default:
                range.compact();
                for (int slot = 1; range.overflow() > 0 && slot <= range.size(); ++slot)
                    ASSERT_FALSE(range.isEmpty(slot));
        }
        // The inner parentheses keep the macro from splitting its arguments at the comma between
        // the braces.
        ASSERT_EQ((std::array{bag.findItemCountInBag(bars(1)), bag.findItemCountInBag(ring(""))}), owned) << step;
    }
}

}  // namespace
}  // namespace drunvald
