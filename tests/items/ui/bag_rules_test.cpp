/*
 * Checks the rules behind the bag screen in two halves. The first half calls plain functions on
 * values: filters, requirement limits, grid places, the typed bag size and the sharing of slots
 * between tabs. The second half runs on a fixture whose GameState has two tabs of four slots: a
 * test writes item text into the bS keys, calls a rule and reads the same keys back. The helpers
 * ring and bars build that text, so a test names just the fields it varies.
 */
#include "items/ui/bag_rules.h"

#include <gmock/gmock.h>

#include "frame/state/game_state.h"
#include "items/item_string.h"
#include "tests/fakes/fake_system.h"

namespace drunvald {
namespace {

using testing::ElementsAre;

Item read(std::string_view text) {
    return stringToItem(text).value();
}
// ring(1) gives "YD1;YT9;YR4;YA1;". There is no YC field, so code that wants a count has to fall
// back to 1.
std::string ring(int uid, int rarity = 4, int alloy = 1) {
    return "YD" + std::to_string(uid) + ";YT9;YR" + std::to_string(rarity) + ";YA" + std::to_string(alloy) + ";";
}
std::string bars(int count, std::string_view extra = "") {
    return "YD_M071;YT14;YS2;YR7;YA1;YU0;YC" + std::to_string(count) + ";" + std::string(extra);
}

// Throws on an unknown label, so a renamed filter fails its test with the label in the message.
const BagFilterRow& row(std::string_view label) {
    for (const BagFilterRow& filter : bagFilters()) {
        if (filter.label == label) return filter;
    }
    throw std::out_of_range(std::string(label));
}

TEST(BagFilterState, EachGroupHoldsOneValueAndGroupsCombine) {
    BagFilterState filters;
    EXPECT_TRUE(filters.holds(row("All")));
    filters.set(row("Rare"));
    // Rare and Epic belong to one group, so Epic replaces Rare. Accessory is in another group and
    // stays on beside it.
    filters.set(row("Epic"));
    filters.set(row("Accessory"));
    EXPECT_FALSE(filters.holds(row("Rare")));
    EXPECT_TRUE(filters.holds(row("Epic")));
    EXPECT_FALSE(filters.holds(row("All")));
    // Rarity 4 passes Epic and type 9 passes Accessory. Once the rarity group is cleared, the ring
    // of rarity 3 passes on its type alone.
    EXPECT_TRUE(filters.matches(read(ring(1))));
    EXPECT_FALSE(filters.matches(read(ring(1, 3))));
    EXPECT_FALSE(filters.matches(read(bars(5))));
    filters.clear(BagFilterGroup::Rarity);
    EXPECT_TRUE(filters.matches(read(ring(1, 3))));
    filters.set(row("All"));
    EXPECT_FALSE(filters.anyOn());
}

TEST(BagLimits, TheRarityCapBindsOnlyTheHighestAllowedTier) {
    const BagLimits limits{.maxRarity = 3, .maxTier = 4};
    struct Case {
        int rarity, alloy;
        bool fits;
    };
    // With maxRarity 3 and maxTier 4, rarity 5 fits at alloy 2 because that is below the top tier,
    // but not at alloy 4. Alloy 5 is over the tier limit whatever the rarity, and 3 with 4 meets
    // both limits exactly.
    for (const Case& c : {Case{5, 2, true}, Case{5, 4, false}, Case{2, 5, false}, Case{3, 4, true}}) {
        EXPECT_EQ(itemFitsRequirements(read(ring(1, c.rarity, c.alloy)), limits, true), c.fits)
            << c.rarity << " " << c.alloy;
    }
    EXPECT_FALSE(itemFitsRequirements(std::nullopt, limits, true)) << "an empty cell leaves a narrowed grid";
    // Without limits and with the last argument false, an empty cell stays in the grid.
    EXPECT_TRUE(itemFitsRequirements(std::nullopt, {}, false));
    EXPECT_FALSE(itemFitsRequirements(read(ring(1)), {.allowedTypes = std::vector{14}}, true));
    EXPECT_FALSE(itemMatchesFilters(std::nullopt, {}, {}));
}

TEST(BagGrid, NarrowedCellsCloseUpFromTheTopLeft) {
    // Home places take the slot number, counted from 1: with 8 columns slot 9 is column 0 of row
    // 1. Packed places take an index counted from 0, so index 8 lands on that same cell.
    EXPECT_EQ(bagHomePlace(1, 8), (BagGridPlace{0, 0}));
    EXPECT_EQ(bagHomePlace(9, 8), (BagGridPlace{0, 1}));
    EXPECT_EQ(bagHomePlace(16, 8), (BagGridPlace{7, 1}));
    EXPECT_EQ(bagPackedPlace(8, 8), (BagGridPlace{0, 1}));
}

TEST(BagSpaceEntry, AWholeNumberIsACountAndOnlyAnotherTextClearsTheField) {
    // An empty field means that the typed text may stand. A set one replaces it: "97" shows the
    // lowered number, and "" clears the field.
    struct Case {
        std::string_view typed;
        int bagSpace;
        std::optional<std::string> field;
    };
    // The limit is 97. Whole numbers below 1, such as "0" and "-3", count as 1 but keep their
    // text, while "2.5" or "1e2" is no whole number and clears it. The long row of nines is too
    // big for an int and must still end at 97.
    for (const Case& c : {Case{"40", 40, {}}, Case{"007", 7, {}}, Case{"97", 97, {}}, Case{"98", 97, "97"},
                          Case{"99999999999999", 97, "97"}, Case{"2.5", 1, ""}, Case{"0.5", 1, ""}, Case{"abc", 1, ""},
                          Case{"0", 1, {}}, Case{"000", 1, {}}, Case{"-3", 1, {}}, Case{"-", 1, ""},
                          Case{"-2.5", 1, ""}, Case{"", 1, ""}, Case{" 5", 1, ""}, Case{"1e2", 1, ""}}) {
        const BagSpaceEntry entry = readBagSpaceEntry(c.typed, 97);
        EXPECT_EQ(entry.bagSpace, c.bagSpace) << c.typed;
        EXPECT_EQ(entry.fieldText, c.field) << c.typed;
    }
}

TEST(BagSlotSharing, TheOtherTabsGiveOneSlotEachInTurn) {
    // edited is an index from 0, and that tab keeps its size while the others pay for it.
    struct Case {
        std::vector<int> before;
        size_t edited;
        std::vector<int> after;
        int unassigned;
    };
    // The total is 100. {50, 30, 60} is 40 over, so the first two lose 20 each. {50, 30, 97} is 77
    // over: the second tab stops at 1 after 29 turns, and the first pays the rest down to 2. {60,
    // 30} leaves 10 unassigned and changes nothing.
    for (const Case& c : {Case{{60, 90}, 1, {10, 90}, 0}, Case{{50, 30, 60}, 2, {30, 10, 60}, 0},
                          Case{{50, 30, 97}, 2, {2, 1, 97}, 0}, Case{{60, 30}, 1, {60, 30}, 10}}) {
        std::vector<int> spaces = c.before;
        EXPECT_EQ(rebalanceBagSlots(spaces, 100, c.edited), c.unassigned);
        EXPECT_EQ(spaces, c.after);
    }
    // Three tabs need at least one slot each, so 3 is the lowest sum even for a total of 2. The
    // loop has to stop there instead of waiting for the total to fit.
    std::vector<int> tooFew{1, 1, 5};
    EXPECT_EQ(rebalanceBagSlots(tooFew, 2, std::nullopt), 0) << "a total below the tabs' minimum still ends";
    EXPECT_THAT(tooFew, ElementsAre(1, 1, 1));
}

struct BagRules : testing::Test {
    FakeSystem outside;
    // Takes outside.system on construction, so outside has to be declared first.
    GameState state{outside.system};

    BagRules() {
        state.globalData.bagTabCount = 2;
        for (int tab : {1, 2}) tab1(tab).set("bagSpace", 4);
    }
    StorageBox& tab1(int tab = 1) { return state.localStorage.bagTab(tab); }
    void fill(int tab, std::initializer_list<std::pair<int, std::string>> slots) {
        for (const auto& [slot, text] : slots) tab1(tab).set("bS" + std::to_string(slot), text);
    }
    // An empty slot reads as "", so the tests can join several slots and compare them with one
    // string.
    std::string at(int tab, int slot) { return tab1(tab)["bS" + std::to_string(slot)].toText(); }
};

TEST_F(BagRules, SurplusOfALoweredTabGoesToTheFirstTabsFreeSlots) {
    tab1(2).set("bagSpace", 2);
    // Tab 1 has just slot 2 free. Of the three surplus rings the first fills it, and the other two
    // go to slots 5 and 6, beyond the four slots, which overfilledBagSpace records as 2.
    fill(1, {{1, ring(1)}, {3, ring(3)}, {4, ring(4)}});
    fill(2, {{2, ring(22)}, {3, ring(23)}, {4, ring(24)}, {5, ring(25)}});
    moveSurplusToFirstTab(state, 2);
    EXPECT_EQ(at(2, 2), ring(22)) << "within the tab's slots it stays";
    EXPECT_EQ(at(2, 3) + at(2, 4) + at(2, 5), "");
    EXPECT_EQ(at(1, 2), ring(23));
    EXPECT_EQ(at(1, 5) + at(1, 6), ring(24) + ring(25));
    EXPECT_EQ(tab1(1)["overfilledBagSpace"].intOr(-1), 2);
}

TEST_F(BagRules, ArrangePacksTopsUpStacksAndOrdersByValue) {
    // Two overfilled slots bring 5 and 6 into the packing. The bars make 60 + 70 = 130, which
    // becomes a stack of 100 and one of 30, so four items are left and the overfill returns to 0.
    tab1().set("overfilledBagSpace", 2);
    fill(1, {{1, bars(60)}, {3, ring(7, 1)}, {5, bars(70)}, {6, ring(8, 5)}});
    arrangeBagTab(tab1());
    std::vector<std::string> order;
    for (int slot = 1; slot <= 6; ++slot) {
        const std::optional<Item> item = stringToItem(at(1, slot));
        order.push_back(item ? *item->uid + "x" + std::to_string(item->count.value_or(1)) : "");
    }
    // Items of one value keep the order that the packing gave them.
    EXPECT_THAT(order, ElementsAre("8x1", "_M071x100", "7x1", "_M071x30", "", ""));
    EXPECT_EQ(tab1()["overfilledBagSpace"].intOr(-1), 0);
}

TEST_F(BagRules, ArrangeNeverJoinsStacksOfAnotherUpgradeLevel) {
    // The two stacks differ in YU alone. Their sum would be 20 after a join too, so the check that
    // slot 2 is still filled is what proves them apart.
    fill(1, {{1, bars(10)}, {2, "YD_M071;YT14;YS2;YR7;YA1;YU1;YC10;"}});
    arrangeBagTab(tab1());
    EXPECT_EQ(read(at(1, 1)).count.value_or(0) + read(at(1, 2)).count.value_or(0), 20);
    EXPECT_NE(at(1, 2), "");
}

// A missing mark is added at the end and an existing one is changed where it stands. The unknown
// field ZZ9 has to survive both, which parsing and rebuilding the text could lose.
TEST_F(BagRules, LockMarksAreEditedInTheText) {
    EXPECT_EQ(withLockMark(ring(1) + "ZZ9;", true), ring(1) + "ZZ9;YL1;");
    EXPECT_EQ(withLockMark(ring(1) + "YL1;ZZ9;", false), ring(1) + "YL0;ZZ9;");
}

TEST_F(BagRules, AConfirmedSaleTakesOnlyWhatWasSoldWhereverItLiesNow) {
    fill(1, {{1, ring(1)}, {2, bars(30)}, {3, ring(3)}});
    // A sale without a count is sent as 1, as in "1#1;". The 7 passed to sellRequestBody closes
    // the body after the bar.
    const std::vector<BagSale> sales{{.tab = 1, .slot = 1, .itemString = ring(1), .uid = "1"},
                                     {.tab = 1, .slot = 2, .itemString = bars(30), .uid = "_M071", .count = 30},
                                     {.tab = 1, .slot = 3, .itemString = ring(3), .uid = "3"}};
    EXPECT_EQ(sellRequestBody(sales, 7), "1#1;_M071#30;3#1;|7");
    // While the sale was on its way, the bars joined a later stack and the third ring went to tab 2.
    fill(1, {{2, ""}, {3, ""}, {4, bars(50)}});
    fill(2, {{1, ring(3)}});
    removeSoldItems(state, 2, sales);
    EXPECT_EQ(at(1, 1) + at(2, 1), "");
    // Matching goes by uid and count, not by the recorded slot: 30 of the 50 bars now in slot 4
    // were sold, so 20 remain.
    EXPECT_EQ(read(at(1, 4)).count, 20) << "the pieces that were not sold stay";
}

TEST_F(BagRules, MovingToAFullTabStopsAtTheFirstItemWithoutRoom) {
    fill(1, {{1, ring(1)}, {2, ring(2)}, {3, ring(3)}});
    // Two of the four slots are free, so rings 1 and 2 move and ring 3 stays. A move of this kind
    // must not overfill its target.
    fill(2, {{1, ring(21)}, {2, ring(22)}});
    const std::vector slots{1, 2, 3};
    const TabMove move = moveItemsToTab(state, 1, slots, 2);
    EXPECT_EQ(move.moved, 2);
    EXPECT_TRUE(move.isFull);
    EXPECT_EQ(at(1, 1) + at(1, 2) + at(1, 3), ring(3));
    EXPECT_EQ(read(at(2, 3)).uid, "1");
    EXPECT_EQ(read(at(2, 4)).uid, "2");
    EXPECT_EQ(tab1(2)["overfilledBagSpace"].intOr(0), 0);
}

// The stack is itself a partly filled stack of the target tab. If it were topped up from itself,
// its 40 pieces would be doubled or lost.
TEST_F(BagRules, MovingWithinOneTabNeverJoinsAStackToItself) {
    fill(1, {{3, bars(40)}});
    const std::vector slots{3};
    EXPECT_EQ(moveItemsToTab(state, 1, slots, 1).moved, 1);
    EXPECT_EQ(read(at(1, 1)).count, 40);
    EXPECT_EQ(at(1, 3), "");
}

TEST_F(BagRules, APartialCountSplitsOnlyTheStackItWasChosenFor) {
    StorageBox& town = state.localStorage.createStorage("town");
    std::vector<BagInputSlot> inputs;
    // in2 is filled below, so just in1 and in3 can take something. Slot 1 sends 5 of its 12 bars
    // to in1, slot 2 sends all 30 to in3, and the result lists the bag slots that gave something.
    for (const char* key : {"in1", "in2", "in3"}) inputs.push_back({.advbox = &town, .slotString = key});
    town.set("in2", ring(99));
    fill(1, {{1, bars(12)}, {2, bars(30, "YU2;")}, {3, ring(5)}, {4, ring(6)}});
    const std::vector selected{1, 2, 3, 4};
    EXPECT_THAT(transferSelection(tab1(), selected, inputs, PartialSelection{.slot = 1, .count = 5}),
                ElementsAre(1, 2));
    EXPECT_EQ(read(at(1, 1)).count, 7);
    EXPECT_EQ(read(town["in1"].toText()).count, 5);
    EXPECT_EQ(read(town["in3"].toText()).count, 30) << "a larger stack moves whole";
    EXPECT_EQ(at(1, 2), "");
    EXPECT_EQ(at(1, 3) + at(1, 4), ring(5) + ring(6)) << "no input slot was left for them";
}

TEST_F(BagRules, LockedSelectionsStayInTheBag) {
    StorageBox& town = state.localStorage.createStorage("town");
    const std::vector<BagInputSlot> inputs{{.advbox = &town, .slotString = "in1"}};
    fill(1, {{1, ring(1) + "YL1;"}, {2, ring(2)}});
    // The locked ring comes first but must not use up the single input slot, which goes to slot 2.
    const std::vector selected{1, 2};
    EXPECT_THAT(transferSelection(tab1(), selected, inputs, std::nullopt), ElementsAre(2));
    EXPECT_EQ(town["in1"].toText(), ring(2));
}

}  // namespace
}  // namespace drunvald
