/*
 * Rolls large numbers of drops with fixed seeds and checks them against the item tables: that each
 * kind turns up, survives the item string, follows the level of its place and carries fitting
 * stats. rollMany() supplies the drops, for the two places named at the top or for a test's own,
 * and the helpers after it sort gear from other items and look up stats. Shares and full coverage
 * hold for these seeds and counts, so a change to the order of random draws can shift the results
 * without any rule being broken.
 */
#include "standin/server/drops.h"

#include <algorithm>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "items/item_sets.h"
#include "items/item_string.h"

namespace drunvald::standin {
namespace {

constexpr int kRolls = 40000;
constexpr DropPlace kFirstLevel{.difficulty = 0, .region = 1};
constexpr DropPlace kHardPlace{.difficulty = 5, .region = 4};

// The generator starts from the same seed on each call, so one place and count give the same drops
// every time and a failure can be repeated.
std::vector<Item> rollMany(const DropPlace& place, int rolls = kRolls) {
    Random random(7);
    std::vector<Item> drops;
    drops.reserve(static_cast<std::size_t>(rolls));
    for (int roll = 0; roll < rolls; ++roll) drops.push_back(rollDrop(place, random, kServerNumbers));
    return drops;
}

bool isGear(const Item& item) {
    const ItemClass itemClass = item.type().itemClass;
    return itemClass == ItemClass::Armour || itemClass == ItemClass::Accessory || itemClass == ItemClass::Weapon;
}

TEST(DropsTest, ManyLevelsDropEveryTypeSubtypeRaritySetVariantAndVoidEffect) {
    // Pairs are used because a subtype or set variant has meaning only together with its type or
    // set.
    std::set<std::pair<int, int>> kinds, setParts;
    std::set<int> rarities, voids;
    for (const Item& item : rollMany(kHardPlace)) {
        kinds.insert({item.typeID, item.subTypeID.value_or(0)});
        rarities.insert(item.rarityID);
        // A set piece must name its variant too, since this reads the second value without a
        // check.
        if (item.itemsetID) setParts.insert({*item.itemsetID, *item.subItemsetID});
        if (item.voidItemID) voids.insert(*item.voidItemID);
    }
    // Ids begin at 1 and the loop ends at the first one without a row, so the table must have no
    // gaps or later types go unchecked.
    for (int typeID = 1; const ItemTypeRow* type = findItemType(typeID); ++typeID) {
        const int subTypes = type->itemClass == ItemClass::Accessory ? 0 : countSubTypes(type->itemClass);
        // An accessory has no subtypes and is checked once under 0, the value that the missing
        // subtype was recorded as. A type with three subtypes is checked for 1, 2 and 3.
        for (int subTypeID = subTypes == 0 ? 0 : 1; subTypeID <= subTypes; ++subTypeID) {
            EXPECT_TRUE(kinds.contains({typeID, subTypeID})) << type->name << " " << subTypeID;
        }
    }
    for (int rarityID = 1; findItemRarity(rarityID); ++rarityID) EXPECT_TRUE(rarities.contains(rarityID)) << rarityID;
    for (const ItemSetRow& set : allItemSets()) {
        for (int variant = 1; variant <= static_cast<int>(set.variants.size()); ++variant) {
            EXPECT_TRUE(setParts.contains({set.id, variant})) << set.name << " " << variant;
        }
    }
    for (const VoidItemRow& row : allVoidItems()) EXPECT_TRUE(voids.contains(row.id)) << row.id;
}

TEST(DropsTest, EveryDropIsAnItemStringThatTheGameReadsBackAsTheSameItem) {
    for (const DropPlace& place : {kFirstLevel, kHardPlace}) {
        // A quarter of the usual count, 10000 drops for each place, because every one is written
        // and parsed again.
        for (const Item& item : rollMany(place, kRolls / 4)) {
            const std::string text = itemToString(item);
            const std::optional<Item> read = stringToItem(text);
            ASSERT_TRUE(read) << text;
            // Equal text shows that reading lost nothing that the string can hold; isSameKind then
            // compares with the drop before it was written.
            EXPECT_EQ(itemToString(*read), text);
            EXPECT_TRUE(isSameKind(*read, item)) << text;

            // Sets and void effects only where they belong, and never both on one piece.
            EXPECT_FALSE(read->itemsetID && read->voidItemID) << text;
            if (read->itemsetID) {
                ASSERT_TRUE(isGear(*read)) << text;
                const ItemSetRow* set = itemSetOf(*read);
                ASSERT_TRUE(set && setVariantOf(*read)) << text;
                // The set lists the item types it may appear on, and this piece's type must stand
                // there exactly once.
                EXPECT_EQ(std::ranges::count(set->itemTypeReq, read->type().name), 1) << text;
            }
            if (read->voidItemID) {
                ASSERT_TRUE(isGear(*read)) << text;
                const VoidItemRow* effect = voidEffectOf(*read);
                ASSERT_TRUE(effect) << text;
                EXPECT_GE(*read->voidItemValue, effect->minvalue) << text;
                EXPECT_LE(*read->voidItemValue, effect->maxvalue) << text;
            }
            // Potions and materials come in stacks that fit in one slot; gear and runes do not stack.
            const ItemSubTypeRow* subType = read->subType();
            // A subtype without a stack size counts as 1, which means that it does not stack and
            // must carry no count at all.
            if (subType && subType->stack.value_or(1) > 1) {
                ASSERT_TRUE(read->count) << text;
                EXPECT_GE(*read->count, 1) << text;
                EXPECT_LE(*read->count, *subType->stack) << text;
            } else {
                EXPECT_FALSE(read->count) << text;
            }
            // The consumable rarity is only for the kinds that carry it by themselves.
            if (read->rarityID == 7) {
                ASSERT_TRUE(subType) << text;
                EXPECT_EQ(subType->fixedRarity, 7) << text;
            }
        }
    }
}

TEST(DropsTest, TheFirstLevelsGiveMostlyPlainGearAndHarderPlacesBetterLoot) {
    struct Share {
        // Holds counts while the drops are gone through and is turned into fractions of the total
        // at the end.
        double plainGear = 0, aboveRare = 0, special = 0, stacks = 0;
    };
    const auto shareOf = [](const DropPlace& place) {
        Share share;
        const std::vector<Item> drops = rollMany(place);
        for (const Item& item : drops) {
            const bool special = item.itemsetID || item.voidItemID;
            // A yes adds 1 and a no adds 0. Plain means rarity 1 or 2 with neither a set nor a
            // void effect.
            share.plainGear += isGear(item) && item.rarityID <= 2 && !special;
            share.aboveRare += isGear(item) && item.rarityID > 3;
            share.special += special;
            share.stacks += item.count.has_value();
        }
        const double total = static_cast<double>(drops.size());
        return Share{share.plainGear / total, share.aboveRare / total, share.special / total, share.stacks / total};
    };
    const Share first = shareOf(kFirstLevel);
    const Share hard = shareOf(kHardPlace);
    // With 40000 drops the limits mean more than 22000 plain pieces, fewer than 2000 above rarity
    // 3 and fewer than 1600 special ones.
    EXPECT_GT(first.plainGear, 0.55);
    EXPECT_LT(first.aboveRare, 0.05);
    EXPECT_LT(first.special, 0.04);
    EXPECT_GT(first.stacks, 0.1);  // potions and materials come from the start, so the town has work
    // The harder place is measured against the first and not by fixed limits, so both can be tuned
    // as long as the distance between them stays.
    EXPECT_GT(hard.aboveRare, 3 * first.aboveRare);
    EXPECT_GT(hard.special, 2 * first.special);
    EXPECT_LT(hard.plainGear, first.plainGear);
}

TEST(DropsTest, TheMonsterLevelOfThePlaceChoosesTheAlloy) {
    struct Case {
        DropPlace place;
        int level;
        std::string_view alloy;
    };
    // The levels fit 10 for each difficulty, 5 for each region after the first and 1 for each
    // checkpoint, starting from 1: difficulty 5 in region 4 gives 1 + 50 + 15 = 66. Difficulty 20
    // would give 216 and stops at 100. A place without a region counts like region 1. Five
    // checkpoints in region 1 stop at 5, below the 6 at which region 2 begins.
    const Case cases[] = {
        {{.difficulty = 0, .region = 1}, 1, "Copper"},
        {{.difficulty = 0}, 1, "Copper"},
        {{.difficulty = 0, .region = 3}, 11, "Bronze"},
        {{.difficulty = 2, .region = 1}, 21, "Iron"},
        {{.difficulty = 5, .region = 4}, 66, "Forgotten"},
        {{.difficulty = 20, .region = 4}, 100, "Forgotten"},
        // Within a region a later checkpoint drops higher, but never as high as the next region's first.
        {{.difficulty = 0, .region = 1, .checkpointsBefore = 2}, 3, "Copper"},
        {{.difficulty = 0, .region = 1, .checkpointsBefore = 5}, 5, "Copper"},
        {{.difficulty = 0, .region = 2, .checkpointsBefore = 1}, 7, "Copper"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(dropLevel(test.place, kServerNumbers), test.level) << test.level;
        // Alloy and level do not vary within a place, so 50 drops are enough.
        for (const Item& item : rollMany(test.place, 50)) {
            EXPECT_EQ(item.alloy().name, test.alloy) << test.level;
            EXPECT_EQ(item.itemLvl, test.level) << test.level;
        }
    }
}

// Stats that an item lacks are empty entries in its list, so the length of the list says nothing
// about how many it has.
int statCount(const Item& item) {
    return static_cast<int>(std::ranges::count_if(item.stats, [](const auto& stat) { return stat.has_value(); }));
}

// An item's stats stand in the order of the table of all stats, so the row's position is the
// index. The result is empty if the item lacks the stat; an index past the end of the list throws.
std::optional<double> stat(const Item& item, std::string_view code) {
    const auto& rows = allItemStats();
    const auto row = std::ranges::find(rows, code, &ItemStatRow::code);
    return item.stats.at(static_cast<size_t>(std::distance(rows.begin(), row)));
}

// Loot is worth wearing: weapons deal damage, armour protects, runes strengthen spells, and a rarer piece carries more
// stats; materials and recipes carry none (potions carry their kind's one, below).
TEST(DropsTest, GearAndRunesCarryTheirStatsAndRarerPiecesMore) {
    std::map<int, std::set<int>> countsByRarity;
    for (const Item& item : rollMany(kHardPlace, 5000)) {
        const ItemClass itemClass = item.type().itemClass;
        // The code of the one stat that the class must have; it stays empty for the others, and
        // the check is skipped.
        const std::string_view fixed = itemClass == ItemClass::Weapon   ? "WD"
                                       : itemClass == ItemClass::Armour ? "AR"
                                       : itemClass == ItemClass::Rune   ? "DM"
                                                                        : "";
        if (!fixed.empty()) {
            // A missing stat counts as 0 and fails like one that is too low.
            EXPECT_GE(stat(item, fixed).value_or(0), 4) << itemToString(item);
        }
        if (!isGear(item) && itemClass != ItemClass::Rune && itemClass != ItemClass::Consumable) {
            EXPECT_EQ(statCount(item), 0) << itemToString(item);
        } else if (itemClass == ItemClass::Armour || itemClass == ItemClass::Weapon) {
            // Collects each number of stats seen for a rarity, so a set with a single value means
            // that all pieces of that rarity agree.
            countsByRarity[item.rarityID].insert(statCount(item));
        }
        for (const auto& amount : item.stats) {
            // Empty entries count as 1 and pass; an amount below 1 fails.
            EXPECT_GE(amount.value_or(1), 1) << itemToString(item);
        }
    }
    // A rarity that did not drop would leave an empty set here and fail as well.
    EXPECT_EQ(countsByRarity[1], std::set<int>{1}) << "a basic piece carries its fixed stat alone";
    EXPECT_EQ(countsByRarity[3], std::set<int>{3});
    // A deeper place's pieces are stronger.
    Random random(11);
    Item early = rollDrop(kFirstLevel, random, kServerNumbers);
    // Rolls on until a weapon of rarity 1 comes up. Such a piece has its fixed stat alone, so the
    // two weapons differ by their place and not by rarity. The loop ends only if the place can
    // drop one.
    while (early.type().itemClass != ItemClass::Weapon || early.rarityID != 1) {
        early = rollDrop(kFirstLevel, random, kServerNumbers);
    }
    Item late = rollDrop(kHardPlace, random, kServerNumbers);
    while (late.type().itemClass != ItemClass::Weapon || late.rarityID != 1) {
        late = rollDrop(kHardPlace, random, kServerNumbers);
    }
    EXPECT_LT(*stat(early, "WD"), *stat(late, "WD"));
}

// A potion does what the battle reads from it: the stat by name that its kind uses, and nothing else. Stacks of one
// alloy and kind merge in the bag, so the amount follows the alloy alone, and a deeper alloy gives more.
TEST(DropsTest, EveryConsumableCarriesTheStatThatItsKindUses) {
    // The keys must match the subtype names in the item table; a new consumable needs a line here
    // or the check below stops the test.
    const std::map<std::string_view, std::string_view> statOfKind = {{"Health potion", "Life"},
                                                                     {"Mana potion", "Mana"},
                                                                     {"Orb of Resurrection", "Life"},
                                                                     {"Enhanced Arrows", "Damage"},
                                                                     {"Net Extension", "Root_Chance"}};
    const auto& rows = allItemStats();
    std::map<std::pair<std::string_view, int>, std::set<double>> amounts;
    for (const DropPlace& place : {kFirstLevel, kHardPlace}) {
        for (const Item& item : rollMany(place, kRolls / 4)) {
            if (item.type().itemClass != ItemClass::Consumable) continue;
            const std::string_view kind = item.subType()->name;
            ASSERT_TRUE(statOfKind.contains(kind)) << kind;
            // The stat is looked up by its name here and not by its code, because that is how the
            // table above gives it.
            const auto row = std::ranges::find(rows, statOfKind.at(kind), &ItemStatRow::name);
            const std::optional<double> amount = item.stats.at(static_cast<size_t>(std::distance(rows.begin(), row)));
            ASSERT_TRUE(amount) << itemToString(item);
            EXPECT_GT(*amount, 0) << itemToString(item);
            EXPECT_EQ(statCount(item), 1) << itemToString(item);
            // Grouped by kind and alloy, so a second amount in one group would show two potions
            // that look alike but differ in strength.
            amounts[{kind, item.alloyID}].insert(*amount);
        }
    }
    for (const auto& [kind, found] : amounts) EXPECT_EQ(found.size(), 1U) << kind.first << " " << kind.second;
    const int deep = rollMany(kHardPlace, 1).front().alloyID;  // every drop of a place has its alloy
    // Checked before the lookups because a missing key would be created with an empty set, which
    // has no first element to read.
    ASSERT_TRUE(amounts.contains({"Health potion", 1}) && amounts.contains({"Health potion", deep}));
    const double shallowAmount = *amounts[{"Health potion", 1}].begin();
    const double deepAmount = *amounts[{"Health potion", deep}].begin();
    EXPECT_LT(shallowAmount, deepAmount);
}

}  // namespace
}  // namespace drunvald::standin
