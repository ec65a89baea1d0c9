/*
 * Holds the fixed tables of item sets and void effects and finds the rows that an item's ids point
 * to. A set has one array of the item types that belong to it and one of its variants for the
 * paths, and its row in `kItemSets` ties them together by spans. The lookups return pointers into
 * these tables, which live as long as the program, so callers may keep them and must not free
 * them.
 */
#include "items/item_sets.h"

#include <algorithm>

namespace drunvald {
namespace {

using enum GuardianPath;

// Six types count here although `partsForFullSet` is 4, so a full set can be made of different
// combinations.
constexpr auto kThornsParts =
    std::to_array<std::string_view>({"Helmet", "Shoulder Pads", "Body Armour", "Pants", "Boots", "Gloves"});
// Four bonuses are given for five places; the last becomes an empty `SetBonus` with the value 0.
constexpr auto kThornsVariants = std::to_array<ItemSetVariant>({
    {Fighter,
     "",
     "",
     4,
     {{{},
       {"desc_th_1", "Heavy Plating", 2},
       {"desc_th_2", "ThornsPercentage", 6},
       {"desc_th_3", "Aura of Aggression", 2}}}},
});

constexpr auto kFirelordParts = std::to_array<std::string_view>(
    {"Weapon", "Helmet", "Shoulder Pads", "Body Armour", "Pants", "Boots", "Gloves", "Ring", "Amulet"});
// The place in the array is the item's `subItemsetID`, from 1: Fighter 1, Builder 2, Magician 3.
// Another order would give existing items the bonuses of another path. With three parts worn, the
// Builder has the empty bonus, 25 of "Fire_Res." and 30 of "extraCoins_fire".
constexpr auto kFirelordVariants = std::to_array<ItemSetVariant>({
    {Fighter,
     "pre_fl_1",
     "ext_fl_1",
     5,
     {{{},
       {"desc_fl_1", "Fire_Res.", 25},
       {"desc_fl_2", "extraCoins_fire", 30},
       {"desc_fl_3a", "extraDamage_fire", 10},
       {"desc_fl_4a", "aoe_Crit", 5}}}},
    {Builder,
     "pre_fl_2",
     "ext_fl_2",
     5,
     {{{},
       {"desc_fl_1", "Fire_Res.", 25},
       {"desc_fl_2", "extraCoins_fire", 30},
       {"desc_fl_3b", "Enhanced Explosives", 2},
       {"desc_fl_4b", "bomb_Crit", 5}}}},
    {Magician,
     "pre_fl_3",
     "ext_fl_3",
     5,
     {{{},
       {"desc_fl_1", "Fire_Res.", 25},
       {"desc_fl_2", "extraCoins_fire", 30},
       {"desc_fl_3c", "fire_Damage", 10},
       {"desc_fl_4c", "fire_Crit", 5}}}},
});

constexpr auto kNightcrawlerParts = std::to_array<std::string_view>(
    {"Weapon", "Helmet", "Shoulder Pads", "Body Armour", "Pants", "Boots", "Gloves", "Ring", "Relic"});
// The first two real bonuses are the same for the three paths; the third and fourth are the path's
// own, and their text keys end in a letter.
constexpr auto kNightcrawlerVariants = std::to_array<ItemSetVariant>({
    {Fighter,
     "pre_nc_1",
     "ext_nc_1",
     5,
     {{{},
       {"desc_nc_1", "Poison_Res.", 25},
       {"desc_nc_2", "extraCoins_arachnoid", 30},
       {"desc_nc_3a", "Executioner", 2},
       {"desc_nc_4a", "Armourpenetration", 10}}}},
    {Builder,
     "pre_nc_2",
     "ext_nc_2",
     5,
     {{{},
       {"desc_nc_1", "Poison_Res.", 25},
       {"desc_nc_2", "extraCoins_arachnoid", 30},
       {"desc_nc_3b", "Dodge", 10},
       {"desc_nc_4b", "Energy_Regen.", 50}}}},
    {Magician,
     "pre_nc_3",
     "ext_nc_3",
     5,
     {{{},
       {"desc_nc_1", "Poison_Res.", 25},
       {"desc_nc_2", "extraCoins_arachnoid", 30},
       {"desc_nc_3c", "Arcane Mind", 2},
       {"desc_nc_4c", "CD_Reduction", 10}}}},
});

constexpr auto kFrostbiteParts = std::to_array<std::string_view>(
    {"Weapon", "Helmet", "Shoulder Pads", "Body Armour", "Pants", "Boots", "Gloves", "Ring", "Bracers"});
// Fighter and Builder share the third bonus too, text key included, and part ways at the fourth.
constexpr auto kFrostbiteVariants = std::to_array<ItemSetVariant>({
    {Fighter,
     "pre_fb_1",
     "ext_fb_1",
     5,
     {{{},
       {"desc_fb_1", "Cold_Res.", 25},
       {"desc_fb_2", "extraCoins_frost", 30},
       {"desc_fb_3a", "extraDamage_frost", 10},
       {"desc_fb_4a", "Freeze_on_Crit", 3}}}},
    {Builder,
     "pre_fb_2",
     "ext_fb_2",
     5,
     {{{},
       {"desc_fb_1", "Cold_Res.", 25},
       {"desc_fb_2", "extraCoins_frost", 30},
       {"desc_fb_3a", "extraDamage_frost", 10},
       {"desc_fb_4b", "bomb_groundEffect", 3502}}}},
    {Magician,
     "pre_fb_3",
     "ext_fb_3",
     5,
     {{{},
       {"desc_fb_1", "Cold_Res.", 25},
       {"desc_fb_2", "extraCoins_frost", 30},
       {"desc_fb_3c", "frost_Damage", 15},
       {"desc_fb_4c", "Frost Rune Specialization", 3}}}},
});

// The spans do not own the arrays above, which therefore need static storage. The fourth value, 4
// to 7, is the material from which `getUpgradeCost` makes the orb; void items without a set use 8
// there.
constexpr auto kItemSets = std::to_array<ItemSetRow>({
    {1001, "Hardened Thorns", "ACHIEVEMENT_WEAR_FULL_THORNS_SET", 4, "images/items/hardened_thorn.png", kThornsParts,
     kThornsVariants},
    {101, "Firelord's", "ACHIEVEMENT_WEAR_FULL_FIRE_SET", 5, "images/items/firelord.png", kFirelordParts,
     kFirelordVariants},
    {201, "Nightcrawler", "ACHIEVEMENT_WEAR_FULL_NIGHT_SET", 6, "images/items/nightcrawler.png", kNightcrawlerParts,
     kNightcrawlerVariants},
    {301, "Frostbite", "ACHIEVEMENT_WEAR_FULL_FROST_SET", 7, "images/items/frostbite.png", kFrostbiteParts,
     kFrostbiteVariants},
});

// The two numbers are the bounds of the roll: effect 5 gives 20 to 35 of "double_TD_on_Hit". Items
// refer to a row by its id, so an id must not pass to another effect.
constexpr auto kVoidItems = std::to_array<VoidItemRow>({
    {1, "void1", "fire_res_Pen", 15, 25, "Ring_Fire_Mastery_Desc"},
    {2, "void2", "frost_res_Pen", 15, 25, "Ring_Frost_Mastery_Desc"},
    {3, "void3", "arcane_res_Pen", 15, 25, "Ring_Arcane_Mastery_Desc"},
    {4, "void4", "basic_spell_CD", 10, 25, "Appr_Wand_Desc"},
    {5, "void5", "double_TD_on_Hit", 20, 35, "Anc_Hammer_Desc"},
    {6, "void6", "rage_on_Hit", 1, 2, "BerserkerAxe_Desc"},
    {7, "void7", "Teleport", 1, 2, "Ring_of_Momentum_Desc"},
    {8, "void8", "maxRage", 10, 20, "Blood_Chalice_Desc"},
    {9, "void9", "percStrength", 8, 12, "Giants_Gloves_Desc"},
    {10, "void10", "percTQ", 6, 10, "Architects_Armguards_Desc"},
    {11, "void11", "Shout & Aura Mastery", 1, 4, "CommanderHelmet_Desc"},
    {12, "void12", "Tornado", 1, 6, "BerserkerPauldron_Desc"},
    {13, "void13", "Stun Bomb", 1, 2, "ResearchStorage_Desc"},
    {14, "void14", "extraArrows", 50, 150, "VoidQuiver_Desc"},
    {15, "void15", "extraTurretChance", 30, 60, "ResearchToolset_Desc"},
    {16, "void16", "towerCrit", 1, 10, "GuardiansGuidance_Desc"},
    {17, "void17", "towerAttkSpeed", 1, 5, "GuardiansSwiftness_Desc"},
    {18, "void18", "percMana", 30, 50, "RobeArchmage_Desc"},
    {19, "void19", "Stasis", 1, 5, "TurtleShell_Desc"},
    {20, "void20", "Block Mastery", 1, 3, "Rondels_Desc"},
    {21, "void21", "extraCoins_orcs", 10, 30, "Orcbane_Desc"},
    {22, "void22", "Armageddon", 1, 2, "Dest_Gloves_Desc"},
    {23, "void23", "teleport_carry", 10, 20, "Port_Gloves_Desc"},
    {24, "void24", "Teleport_inf_range", 1, 2, "Port_Boots_Desc"},
    {25, "void25", "resurrection", 1, 2, "Res_Chain_Desc"},
    {26, "void26", "demon_detection", 2, 3, "Demon_Det_Desc"},
});

// Takes the table by reference, because the returned pointer leads into it and would dangle if it
// led into a copy.
template <typename Row, size_t Count>
const Row* rowWithId(const std::array<Row, Count>& rows, std::optional<int> id) {
    // An empty optional equals no number, so an item without an id finds nothing. The first match
    // wins, so ids must be unique within a table.
    const auto row = std::ranges::find_if(rows, [id](const Row& each) { return each.id == id; });
    return row == rows.end() ? nullptr : &*row;
}

}  // namespace

std::span<const ItemSetRow> allItemSets() {
    return kItemSets;
}

std::span<const VoidItemRow> allVoidItems() {
    return kVoidItems;
}

const ItemSetRow* itemSetOf(const Item& item) {
    const ItemSetRow* set = rowWithId(kItemSets, item.itemsetID);
    const int variant = item.subItemsetID.value_or(0);
    // A missing variant counts as 0 and fails the range test. Set 201 with variant 2 is found, but
    // 1001 with variant 2 is not, since that set has one variant; such an item shows no set badge
    // and stops at +5 unless it is void.
    return set && variant >= 1 && variant <= std::ssize(set->variants) ? set : nullptr;
}

const ItemSetVariant* setVariantOf(const Item& item) {
    const ItemSetRow* set = itemSetOf(item);
    // `subItemsetID` can be read without a test, because `itemSetOf` gives a set just when it
    // holds a valid number. Variant 2 has the index 1.
    return set ? &set->variants[static_cast<size_t>(*item.subItemsetID - 1)] : nullptr;
}

const VoidItemRow* voidEffectOf(const Item& item) {
    return rowWithId(kVoidItems, item.voidItemID);
}

}  // namespace drunvald
