/*
 * Checks the rules and tables around items: what disenchanting leaves, which achievements worn
 * gear earns, how the bag filters sort, which skin a choice leads to, and whether the texts shown
 * for items and talents exist. Items are either crafted from numbers or read from their saved
 * text, where YT, YS, YR and YA stand for the type, subtype, rarity and alloy that craftNewItem
 * takes. The tests share only small helpers and no state. Those on texts lay the real content
 * folder beneath the fake resources.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/system/folder.h"
#include "frame/state/game_state.h"
#include "items/bag_filters.h"
#include "items/cosmetics.h"
#include "items/equipment_totals.h"
#include "items/item_keys.h"
#include "items/item_sets.h"
#include "items/item_string.h"
#include "talents/talent_trees.h"
#include "tests/fakes/fake_system.h"

namespace drunvald {
namespace {

Item read(std::string_view text) {
    // value() throws when the text is no item, so a slip in a test's text fails that test instead
    // of going on with an empty item.
    return stringToItem(text).value();
}

std::string remainsOf(const Item& item) {
    std::string all;
    // The mark after each material lets one comparison cover their number, order and fields, and
    // an item that leaves nothing gives an empty text.
    for (const Item& material : disenchantItem(item)) all += itemToString(material) + "|";
    return all;
}

TEST(Disenchanting, GivesTheRowsMaterialsAtTheItemsRarityAndAlloy) {
    // A mythic iron Light helmet, a rare bronze ring, a wand, a potion.
    EXPECT_EQ(
        remainsOf(craftNewItem(1, 2, 6, 3)),
        "YD0;YT14;YS1;YR6;YA3;YV20;YU0;YC1;|YD0;YT14;YS2;YR7;YA3;YV20;YU0;YC1;|YD0;YT14;YS3;YR7;YA3;YV20;YU0;YC1;|");
    // Only the first material takes the ring's rarity 3; the second has rarity 7, as have the
    // later ones of the mythic helmet. Both take its alloy 2.
    EXPECT_EQ(remainsOf(craftNewItem(9, {}, 3, 2)),
              "YD0;YT14;YS1;YR3;YA2;YV10;YU0;YC1;|YD0;YT14;YS2;YR7;YA2;YV10;YU0;YC1;|");
    EXPECT_EQ(disenchantItem(craftNewItem(11, 4, 2, 1)).at(1).count, 4);
    // A potion, type 12, and a material, type 14, leave nothing, so what disenchanting gives
    // cannot be disenchanted again.
    EXPECT_TRUE(disenchantItem(craftNewItem(12, 1, 7, 1)).empty());
    EXPECT_TRUE(disenchantItem(craftNewItem(14, 2, 7, 1)).empty());
}

std::vector<std::string_view> achievementsOf(const std::vector<std::optional<Item>>& slots, int itemCount) {
    std::vector<Item> worn;
    for (const auto& item : slots) {
        // The totals are reckoned from the filled slots alone, while the slots are also handed on
        // with their gaps, because a full outfit depends on them.
        if (item) worn.push_back(*item);
    }
    return wornItemAchievements(calculateTotalItemStats(worn, 0), slots, itemCount);
}

TEST(WornGear, EarnsSetAndVoidAchievements) {
    using Slots = std::vector<std::optional<Item>>;
    const Item thorns = read("YT1;YS1;YR4;YA1;YI1001;YJ1;");
    const Item fire = read("YT1;YS1;YR4;YA1;YI101;YJ1;");
    const Item voidRing = read("YT9;YR4;YA1;YO3;YP20;");
    using Earned = std::vector<std::string_view>;
    // Copies of one item count as separate pieces. Four make the thorns set full, whereas the fire
    // set below is still a mere set piece at four and full at five.
    EXPECT_EQ(achievementsOf(Slots(4, thorns), 13),
              (Earned{"ACHIEVEMENT_WEAR_SET_PIECE", "ACHIEVEMENT_WEAR_FULL_THORNS_SET"}));
    EXPECT_EQ(achievementsOf(Slots(4, fire), 13), Earned{"ACHIEVEMENT_WEAR_SET_PIECE"});
    EXPECT_EQ(achievementsOf(Slots(5, fire), 13),
              (Earned{"ACHIEVEMENT_WEAR_SET_PIECE", "ACHIEVEMENT_WEAR_FULL_FIRE_SET"}));
    EXPECT_EQ(achievementsOf(Slots(13, voidRing), 13), Earned{"ACHIEVEMENT_WEAR_FULL_VOID"});
    Slots gap(13, voidRing);
    // Twelve void rings are too few when thirteen items are asked for and enough when twelve are,
    // so the last argument decides what counts as full.
    gap[12].reset();
    EXPECT_TRUE(achievementsOf(gap, 13).empty());
    EXPECT_EQ(achievementsOf(gap, 12), Earned{"ACHIEVEMENT_WEAR_FULL_VOID"});
    // Nothing worn earns nothing, even though zero items out of zero could pass for a full outfit.
    EXPECT_TRUE(achievementsOf({}, 0).empty());
}

TEST(BareItems, AreFoundByTypeNameAndMatchTheirKindInTheBag) {
    const Item crystals = getItemByTypeAndSubType("Material", 1, 3).value();
    // The count of 7 does not matter for the kind, but the rarity does: 2 instead of 3 makes it
    // another one.
    EXPECT_TRUE(isSameKind(crystals, read("YT14;YS1;YR3;YA1;YC7;")));
    EXPECT_FALSE(isSameKind(crystals, read("YT14;YS1;YR2;YA1;")));
    EXPECT_EQ(getItemByTypeAndSubType("Ring", {})->typeID, 9);
    // Each row has one wrong value among good ones, in turn the name, the subtype and the rarity,
    // so each has to be refused by itself.
    for (auto [name, subType, rarity] : {std::tuple{"Materials", 1, 1}, {"Material", 9, 1}, {"Material", 1, 9}}) {
        EXPECT_FALSE(getItemByTypeAndSubType(name, subType, rarity)) << name << subType << rarity;
    }
}

int matchingRows(const Item& item) {
    int rows = 0;
    // Adds 1 for a row that matches and 0 for one that does not.
    for (const BagFilterRow& row : bagFilters()) rows += itemMatchesFilter(item, row);
    return rows;
}

const BagFilterRow& filterNamed(std::string_view label) {
    for (const BagFilterRow& row : bagFilters()) {
        if (row.label == label) return row;
    }
    // A label that no row has throws, so a misspelt one cannot pass for a filter that matches
    // nothing.
    throw std::out_of_range(std::string(label));
}

TEST(BagFilters, EachItemMatchesOneRowOfEveryGroupThatConcernsIt) {
    ASSERT_EQ(bagFilters().size(), 37u);
    EXPECT_EQ(std::ranges::count_if(bagFilters(), [](auto& row) { return row.rightColumn; }), 18);
    EXPECT_TRUE(bagFilters()[0].shownAlways);
    // Rarity, class, tier, lock and the one path of a plain Heavy helmet.
    EXPECT_EQ(matchingRows(read("YT1;YS1;YR3;YA2;")), 5);
    // A ring fits every path; with a set it matches its set row and "Special Items".
    EXPECT_EQ(matchingRows(read("YT9;YR4;YA1;YI201;YJ2;YL1;")), 4 + 3 + 2);
    // The ring keeps its four general rows and three paths, 7 in all, and loses both the set row
    // and "Special Items", which made it 9 above.
    EXPECT_EQ(matchingRows(read("YT9;YR4;YA1;YI201;YJ9;")), 4 + 3) << "an unknown variant is no set";
}

TEST(BagFilters, SetsVoidsAndLocksGoByTheirNumbers) {
    const Item voidRing = read("YT9;YR4;YA1;YO3;YP20;");
    const Item thorns = read("YT1;YS1;YR4;YA1;YI1001;YJ1;");
    // Neither item has a YL field, and both count as unlocked. "All" and "Empty" match no item
    // themselves; if "All" did, the plain helmet in the test before would match 6 rows and not 5.
    for (auto [label, matchesVoid, matchesThorns] : {std::tuple{"Voidlord", true, false},
                                                     {"Thorns", false, true},
                                                     {"Special Items", true, true},
                                                     {"Firelord's", false, false},
                                                     {"Unlocked", true, true},
                                                     {"Locked", false, false},
                                                     {"Magician", true, false},
                                                     {"Tier 1", true, true},
                                                     {"Empty", false, false},
                                                     {"All", false, false}}) {
        EXPECT_EQ(itemMatchesFilter(voidRing, filterNamed(label)), matchesVoid) << label;
        EXPECT_EQ(itemMatchesFilter(thorns, filterNamed(label)), matchesThorns) << label;
    }
    // With YL2 an item belongs to neither of the two lock rows, so they are not each other's
    // opposite.
    EXPECT_FALSE(itemMatchesFilter(read("YT9;YR4;YA1;YL2;"), filterNamed("Locked")));
    EXPECT_FALSE(itemMatchesFilter(read("YT9;YR4;YA1;YL2;"), filterNamed("Unlocked")));
}

TEST(Skins, ALookIsFoundBySubtypeThenTypeAndOtherwiseLeavesTheStandardOne) {
    const Item helmet = craftNewItem(1, 1, 3, 2);
    const Item axe = craftNewItem(11, 3, 3, 2);
    const Item pants = craftNewItem(5, 1, 3, 2);
    EXPECT_EQ(chooseSkinLook(helmet, "UA;1")->file, "helmet_copper_cloth.png");
    EXPECT_EQ(chooseSkinLook(helmet, "UA;12")->file, "helmet_mithril.png");
    EXPECT_EQ(chooseSkinLook(helmet, "RB;1")->gender, Gender::Female);
    EXPECT_EQ(chooseSkinLook(craftNewItem(3, 2, 3, 2), "UA;13")->file, "shoulder_copper_cloth_male.png");
    EXPECT_EQ(chooseSkinLook(craftNewItem(3, 2, 3, 2), "UA;24")->file, "shoulder_mithril_male.png");
    EXPECT_EQ(chooseSkinLook(axe, "FA;1")->sprite, "newFieryAxeSprite");
    // The key goes by the type's name, so all weapon subtypes share one stored choice. A choice
    // may therefore have no look for the weapon at hand, and chooseSkinLook has to answer with
    // null then.
    EXPECT_EQ(chosenLookKey(axe.type().name), "cosmetics_Weapon");
    // These all give null: a number past the last look, 0 because looks count from 1, an unknown
    // code, a missing number, a number with a letter after it, a code without a look for this axe,
    // and a type without skins.
    for (auto [item, chosen] : {std::pair{helmet, "UA;30"},
                                {helmet, "UA;0"},
                                {helmet, "XX;1"},
                                {helmet, "UA"},
                                {helmet, "UA;1x"},
                                {axe, "DM;1"},
                                {pants, "UA;1"}}) {
        EXPECT_EQ(chooseSkinLook(item, chosen), nullptr) << chosen;
    }
}

TEST(Skins, FemaleLooksAreOnlyForFemaleGuardiansAndOwnedCodesAreSplit) {
    // Relies on the order of the skin table: UA is looked up in its first entry and RR in its
    // second.
    const SkinLook& royal = cosmetics()[1].find("RR")->items[0];
    EXPECT_FALSE(lookSuits(royal, Gender::Male));
    EXPECT_TRUE(lookSuits(royal, Gender::Female));
    EXPECT_TRUE(lookSuits(cosmetics()[0].find("UA")->items[0], Gender::Male));
    // The empty piece between the two semicolons is dropped and does not become a code.
    EXPECT_EQ(ownedSkinCodes("UA;RR;;GH"), (std::vector<std::string>{"UA", "RR", "GH"}));
    EXPECT_TRUE(ownedSkinCodes("").empty());
    EXPECT_EQ(skinChoiceText(*parseSkinChoice("RG;1")), "RG;1");
}

TEST(ItemTexts, EveryKeyThatItemsShowHasAText) {
    const DiskFolder content(DRUNVALD_CONTENT);
    FakeSystem outside;
    // Set before the state is made from this system, and content is declared first so that it
    // outlives both.
    outside.resources.beneath = &content;
    const GameState state(outside.system);
    // These keys are in none of the tables gone through below and have to be listed by hand.
    std::vector<std::string> keys{" Set", "-Set:", "Voidlords_Blessing", "Enh_Orb", "Void_Orb_desc"};
    for (const ItemStatRow& stat : allItemStats()) {
        keys.push_back(statLabelKey(stat.name));
        keys.push_back(std::string(stat.name) + "_desc");
    }
    for (const ItemSetRow& set : allItemSets()) {
        keys.emplace_back(set.name);
        for (const ItemSetVariant& variant : set.variants) {
            for (std::string_view key : {variant.namePrefix, variant.nameExt}) keys.emplace_back(key);
            for (const SetBonus& bonus : variant.setboni) keys.emplace_back(bonus.text);
        }
    }
    for (const VoidItemRow& row : allVoidItems()) {
        for (std::string_view key : {row.name, row.text}) keys.emplace_back(key);
    }
    for (const BagFilterRow& row : bagFilters()) {
        // Spacer rows only take up room, so their label needs no text.
        if (row.group != BagFilterGroup::Spacer) keys.emplace_back(row.label);
    }
    for (const std::string& key : keys) {
        // An empty key passes, because a table row may leave out a part such as the prefix or the
        // ending of a set's name.
        EXPECT_TRUE(key.empty() || state.texts.find(key)) << key;
    }
}

TEST(ItemTexts, EveryTalentAndSubPathHasANameAndEveryTalentADescription) {
    const DiskFolder content(DRUNVALD_CONTENT);
    FakeSystem outside;
    outside.resources.beneath = &content;
    const GameState state(outside.system);
    int talents = 0;
    for (GuardianPath path : {GuardianPath::Fighter, GuardianPath::Magician, GuardianPath::Builder}) {
        for (const TalentSubPath& subPath : talentTree(path)) {
            EXPECT_TRUE(state.texts.find(subPath.name)) << subPath.name;
            for (const TalentCell& cell : subPath.cells) {
                // Empty cells only fill the grid and have neither a name nor a description to look
                // up.
                if (cell.isEmpty()) continue;
                ++talents;
                EXPECT_TRUE(state.texts.find(cell.name)) << cell.name;
                EXPECT_TRUE(state.texts.find(cell.description())) << cell.description();
            }
        }
    }
    // The count keeps the test from passing over a tree that has lost its talents; it has to
    // follow when one is added or removed.
    EXPECT_EQ(talents, 54);
}

TEST(ItemTexts, TheManaMultipliersLabelTakesTwoLinesInEveryLanguage) {
    const DiskFolder content(DRUNVALD_CONTENT);
    FakeSystem outside;
    outside.resources.beneath = &content;
    GameState state(outside.system);
    constexpr size_t kLongestOneLineLabel = 30;
    for (const Language& language : kLanguages) {
        // The same state serves every language, so translate has to go by the language stored at
        // the time of the call.
        state.databox.set("language", std::string(language.value));
        // A label needs a size of at least 29 to pass: 29 + 2 is 31 and above the limit, while 28
        // + 2 only reaches it.
        EXPECT_GT(state.texts.translate(statLabelKey("Mana_Multiplier")).size() + 2, kLongestOneLineLabel)
            << language.value;
    }
}

}  // namespace
}  // namespace drunvald
