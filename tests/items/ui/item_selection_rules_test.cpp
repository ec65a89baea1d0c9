/*
 * Checks the selection rules without any scene: item strings go straight into bag tabs, and the
 * resulting list or slot verdict is compared with the expected one. Two levels are covered:
 * itemMayGoIntoSlot judges a single item against a box and its limits, while listSelectableItems
 * walks the tabs, filters, merges and marks each entry with that kind of verdict. Some failed
 * conditions remove an item from the list, others leave it there disabled, and the tests pin down
 * which is which.
 */
#include <gtest/gtest.h>

#include "frame/state/game_state.h"
#include "items/item_string.h"
#include "items/ui/item_selection_popup.h"
#include "tests/fakes/fake_system.h"

namespace drunvald {
namespace {

// Iron gear asks for level 16.
constexpr std::string_view kHeavyIronHelmet = "YD11;YT1;YS1;YR3;YA3;";
// Its subtype belongs to another path than the Fighter's, so it never shows up in that
// adventurer's lists.
constexpr std::string_view kClothHelmet = "YD12;YT1;YS3;YR2;YA1;";
// Has no YS field and is free of any path restriction, which makes it the counterpart to the
// helmets.
constexpr std::string_view kIronRing = "YD13;YT9;YR3;YA3;";
// The two runes differ in UID and in YS, the field that both the element and the subtype filter
// select by.
constexpr std::string_view kFireRune = "YD21;YT13;YS1;YR3;YA1;";
constexpr std::string_view kFrostRune = "YD22;YT13;YS2;YR3;YA1;";

// Weapon recipes of the smithy, by tier (alloy) and rarity.
std::string weaponRecipe(int uid, int tier, int rarity, int count = 1) {
    return "YD" + std::to_string(uid) + ";YT15;YS4;YR" + std::to_string(rarity) + ";YA" + std::to_string(tier) + ";YC" +
           std::to_string(count) + ";";
}

// For fixed, well-formed strings only: value() throws when the text does not parse, which fails
// the test at once.
Item read(std::string_view text) {
    return stringToItem(text).value();
}

class SelectionRules : public testing::Test {
protected:
    SelectionRules() {
        state.globalData.bagTabCount = 2;
        adventure.set("guardianPath", "Fighter");
        adventure.set("guardianLevel", 20);
    }

    void put(int tab, int slot, std::string_view text) {
        state.localStorage.bagTab(tab).addToBoxNoSaving("bS" + std::to_string(slot), std::string(text));
    }
    // Reduces the list to its item strings in list order, so the comparisons also check the order
    // of tabs and slots.
    std::vector<std::string> listed(const SelectionFilter& filter) const {
        std::vector<std::string> strings;
        for (const SelectionEntry& entry : listSelectableItems(state, adventure, filter).entries)
            strings.push_back(entry.itemString);
        return strings;
    }

    // Declaration order matters: state is built from fakes, and adventure refers into state.
    FakeSystem fakes;
    // Mutable so that the const listed() can still hand it on as a non-const object.
    mutable GameState state{fakes.system};
    StorageBox& adventure = state.advbox.slot(1);
    StorageBox town{fakes.system, "town"};
};

TEST_F(SelectionRules, SlotRuleWeighsPathLevelAndRarityLimits) {
    // An absent path or level means that the key is not stored at all, which the rule treats
    // differently from a low value: no level is no limit, but no path shuts out restricted items.
    struct Case {
        std::string_view what;
        std::string item;
        std::optional<std::string> path;
        std::optional<int> level;
        SlotLimits limits;
        bool fits;
    };
    // For recipes of rarity 4 with maxrank 2 and creator level 3, tier 2 passes because 2 is below
    // 3, while tier 3 is held to maxrank and fails. maxRarity knows no such exception: rarity 6
    // fails against 5 even at tier 1.
    const std::vector<Case> cases{
        {"own path at its level", std::string(kHeavyIronHelmet), "Fighter", 16, {}, true},
        {"own path, level too low", std::string(kHeavyIronHelmet), "Fighter", 15, {}, false},
        {"another path", std::string(kHeavyIronHelmet), "Magician", 60, {}, false},
        {"no level stored counts as no limit", std::string(kHeavyIronHelmet), "Fighter", {}, {}, true},
        {"no path: restricted item", std::string(kHeavyIronHelmet), {}, {}, {}, false},
        {"no path: unrestricted item", std::string(kIronRing), {}, {}, {}, true},
        {"rarity above maxrank", weaponRecipe(1, 3, 4), {}, {}, {.maxrank = 2}, false},
        {"lower tier passes maxrank",
         weaponRecipe(1, 2, 4),
         {},
         {},
         {.maxrank = 2, .recipeCreatorLvlRestriction = 3},
         true},
        {"same tier does not", weaponRecipe(1, 3, 4), {}, {}, {.maxrank = 2, .recipeCreatorLvlRestriction = 3}, false},
        {"maxRarity holds even for a lower tier",
         weaponRecipe(1, 1, 6),
         {},
         {},
         {.maxrank = 2, .maxRarity = 5, .recipeCreatorLvlRestriction = 3},
         false},
    };
    for (const Case& c : cases) {
        // A new box per case, so no path or level carries over from the one before.
        StorageBox box{fakes.system, "case"};
        if (c.path) box.set("guardianPath", *c.path);
        if (c.level) box.set("guardianLevel", *c.level);
        EXPECT_EQ(itemMayGoIntoSlot(read(c.item), box, c.limits), c.fits) << c.what;
    }
}

TEST_F(SelectionRules, ListsOneTypeFromEveryTabAndSkipsEmptySlots) {
    put(1, 1, kHeavyIronHelmet);
    // Both "nil" and an empty string stand for an empty slot.
    put(1, 2, "nil");
    put(1, 3, "");
    put(1, 4, kIronRing);
    put(2, 60, kClothHelmet);  // a tab of unknown size is searched to 60
    put(2, 61, "YD14;YT1;YS1;YR2;YA1;");
    // A filter without a type selects nothing, not everything.
    EXPECT_TRUE(listed({}).empty());
    EXPECT_EQ(listed({.changeType = "Helmet"}), std::vector<std::string>{std::string(kHeavyIronHelmet)});

    // One overfilled space extends the search from 60 to 61, which brings the helmet in slot 61
    // into the list.
    state.localStorage.bagTab(2).addToBoxNoSaving("overfilledBagSpace", 1);
    EXPECT_EQ(listed({.changeType = "Helmet"}),
              (std::vector<std::string>{std::string(kHeavyIronHelmet), "YD14;YT1;YS1;YR2;YA1;"}));
}

TEST_F(SelectionRules, PathHidesAnItemWhileLevelOnlyDisablesIt) {
    put(1, 1, kHeavyIronHelmet);
    put(1, 2, kClothHelmet);
    // Below the 16 that iron asks for: the iron helmet stays listed but disabled, while the cloth
    // one is dropped for its path.
    adventure.set("guardianLevel", 10);
    const SelectionList list = listSelectableItems(state, adventure, {.changeType = "Helmet"});
    ASSERT_EQ(list.entries.size(), 1U);
    EXPECT_EQ(list.entries[0].itemString, kHeavyIronHelmet);
    EXPECT_FALSE(list.entries[0].mayGoIntoSlot);
    // Disabled entries count too.
    EXPECT_EQ(list.itemCount, 1);

    // The town box stores no path, so helmets bound to a path disappear altogether.
    EXPECT_TRUE(listSelectableItems(state, town, {.changeType = "Helmet"}).entries.empty());
}

TEST_F(SelectionRules, FiltersBySubtypeElementRarityAndKind) {
    put(1, 1, kFireRune);
    put(1, 2, kFrostRune);
    put(1, 3, "YD23;YT13;YS2;YR5;YA1;");
    put(1, 4, kIronRing);
    EXPECT_EQ(listed({.changeType = "Rune", .element = "frost"}),
              (std::vector<std::string>{std::string(kFrostRune), "YD23;YT13;YS2;YR5;YA1;"}));
    EXPECT_EQ(listed({.changeType = "Rune", .changeSubType = 1}), std::vector<std::string>{std::string(kFireRune)});
    EXPECT_EQ(listed({.changeType = "Rune", .minimumRarity = 4}), std::vector<std::string>{"YD23;YT13;YS2;YR5;YA1;"});
    // Sameness ignores the UID: 99 matches the rune with UID 22, but not UID 23, whose rarity is 5
    // instead of 3.
    EXPECT_EQ(listed({.changeType = "Rune", .onlySameItems = "YD99;YT13;YS2;YR3;YA1;"}),
              std::vector<std::string>{std::string(kFrostRune)});
    // The element filter does not apply to rings, so this one is listed despite having no element.
    EXPECT_EQ(listed({.changeType = "Ring", .element = "frost"}), std::vector<std::string>{std::string(kIronRing)});
}

TEST_F(SelectionRules, RecipeListMergesKindsAndHidesTheLearnedOnes) {
    put(1, 1, weaponRecipe(31, 2, 4, 3));
    put(2, 5, weaponRecipe(32, 2, 4, 2));  // the same kind in another tab
    put(1, 2, weaponRecipe(33, 3, 4));
    // Matches the entry in avoidDuplicates by tier 1 and rarity 2, although that one has UID 90.
    put(1, 3, weaponRecipe(34, 1, 2));    // already learned
    put(1, 4, weaponRecipe(35, 4, 2));    // above the building's level
    put(1, 5, "YD36;YT15;YS3;YR2;YA1;");  // another building's recipe
    const SelectionFilter filter{.changeType = "Recipe",
                                 .recipeCreatorRestriction = "name_1501",
                                 .recipeCreatorLvlRestriction = 3,
                                 .limits = {.maxrank = 2, .recipeCreatorLvlRestriction = 3},
                                 .avoidDuplicates = std::vector<std::string>{weaponRecipe(90, 1, 2)}};
    const SelectionList list = listSelectableItems(state, town, filter);
    ASSERT_EQ(list.entries.size(), 2U);
    // The counts 3 and 2 from two tabs are added up in the entry met first.
    EXPECT_EQ(list.entries[0].duplicateCount, 5);
    EXPECT_TRUE(list.entries[0].mayGoIntoSlot);
    EXPECT_EQ(list.entries[1].itemString, weaponRecipe(33, 3, 4));
    // Tier 3 equals the creator's level, so rarity 4 runs into maxrank 2. The recipe stays visible
    // but disabled, and sets the flag below.
    EXPECT_FALSE(list.entries[1].mayGoIntoSlot);
    EXPECT_TRUE(list.hasHighLevelRecipes);
    // Counts merged kinds, not the six single recipes behind them.
    EXPECT_EQ(list.itemCount, 2);

    // A second walk starts again from the caller's own entries.
    EXPECT_EQ(listSelectableItems(state, town, filter).entries.size(), 2U);
}

}  // namespace
}  // namespace drunvald
