#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace drunvald::standin {

/// How often one kind of drop falls, beside the others of its list. A kind that no list names never drops.
struct DropWeight {
    std::string_view name;
    double weight;
};

/// A skin that the account owns once one of its guardians of the path (any path when empty) has reached the level;
/// every account owns those of level 0.
struct SkinGrant {
    std::string_view code;
    std::string_view path;
    int guardianLevel;
};

/// A stat that a dropped piece may carry, by its code: the amount at item level 1 and what each level adds.
struct StatAmount {
    std::string_view code;
    double first;
    double perLevel;
};

/// The stats of one class of drops: those that every piece carries, and those of which a piece draws one more for
/// each rarity above Basic.
struct DropStats {
    std::array<StatAmount, 1> always;
    std::array<StatAmount, 9> extras;
};

/// What a consumable of one kind does: its base stat, by code, for the first alloy and what each level of the alloy
/// adds. The amount follows the alloy alone, since stacks of one alloy and kind are alike.
struct ConsumableStat {
    std::string_view kind;
    std::string_view code;
    double first;
    double perLevel;
};

/// How often a rarity falls on the first levels, beside the others.
struct RarityWeight {
    int rarityID;
    double weight;
};

/// One entry on a wall of the hall of ancestors ("legends", "heroes" or "defenders"). A supporter who plays under an
/// account of that name is linked to it, so that the hall opens the guardian; the others have no account to show.
struct Supporter {
    std::string_view wall;
    std::string_view name;
    std::string_view text;
    std::string_view accountName = {};
};

/// The state that a townsman's conversations start from on a new account.
struct NpcState {
    std::string_view key;
    int state;
};

/// Every number that the server decides and the game only mirrors, in one place.
struct ServerNumbers {
    // A new account.
    int startingDiamonds = 150;
    int startingBagSpace = 80;
    int startingBagTabs = 1;
    /// A further bag tab comes when the account's highest guardian reaches each of these levels; the tabs share the
    /// account's slots.
    std::array<int, 3> bagTabLevels{5, 15, 30};
    /// Further slots are earned in the campaign.
    int startingAdventureSlots = 1;
    int mostAdventureSlots = 3;

    // The monster level that each difficulty step adds, and the balance of the monsters' stat tables.
    int levelIncPerDifficulty = 10;
    double dM1 = 0.3, dM2 = 0.001, dM3 = 3;
    double aM1 = 1.3, aM2 = 5;
    double sDRM = 130, DRM = 1;
    double mLE = 0.9, mDE = 0.65;

    // A new guardian's first weapon: plain copper, with the damage that carries a new player through the first level.
    int starterRarity = 1;
    int starterAlloy = 1;
    double starterWeaponDamage = 14;

    // The town. Buildings cost what their Costs row says, as in the game.
    bool firstMarketFree = true;
    /// Magic Crystals, and for weapons and armour also Bars, that each disenchanted piece gives, of its rarity and
    /// alloy.
    int crystalsPerDisenchant = 2;
    int barsPerDisenchant = 1;
    // A won level. A guardian needs 50 x (level + 1) experience for the next level.
    int firstWinExperience = 300;
    int repeatWinExperience = 40;
    int firstWinDiamonds = 10;
    int repeatWinDiamonds = 1;
    int highestGuardianLevel = 100;
    // An endless run scores its waves and the money it earned; a reported sum above the cap is not believed.
    double pointsPerWave = 100;
    double mostMoneyOfARun = 1'000'000;
    int leaderboardRows = 10;
    /// The endless levels (those of a checkpoint with a scoreboard) repeat their last waves but one, this many of them,
    /// ever harder.
    int endlessRepeatedWaves = 4;

    // The treasure. Every few wins of an adventure outside the arenas hide a treasure at the won level's checkpoint,
    // while the adventure holds none: the next start of one of that checkpoint's levels sends the Treasure Demon with
    // a few pieces of gear, rolled as if the level were harder by some steps. The win of that start spends it.
    int winsPerTreasure = 4;
    int treasureMonsterId = 2000;
    int treasureItems = 2;
    int treasureLuckSteps = 2;
    double treasureHealth = 1;
    double treasureDamage = 1;
    double treasureCooldown = 1;

    /// The skins that come with progress, in the order in which the skins popup lists them. Every account may wear the
    /// look of any alloy from the start (level 0 needs no guardian); each path earns the looks of its own weapon and,
    /// for a Magician, the coloured helmets as its guardians rise.
    std::array<SkinGrant, 10> skinGrants{{{"UA", "", 0},
                                          {"FA", "Fighter", 5},
                                          {"GH", "Builder", 5},
                                          {"RR", "Magician", 5},
                                          {"SM", "Fighter", 10},
                                          {"DM", "Builder", 10},
                                          {"RG", "Magician", 10},
                                          {"GA", "Fighter", 20},
                                          {"SM", "Builder", 20},
                                          {"RB", "Magician", 20}}};

    /// UIDs are digits only and count up across all accounts.
    std::int64_t firstItemUid = 100001;

    // The townsfolk start where nothing has been said yet: the elder greets a newcomer, and the disenchanter waits for
    // the spiders' queen to fall. The answers given in their conversations move these on.
    std::array<NpcState, 2> startingNpcStates{{{"elder1", 0}, {"d_wizard1", 0}}};
    /// The walls of the hall of ancestors, in their order; rows that the supporters table holds follow these.
    int supportersVersion = 1;
    std::array<Supporter, 12> supporters{{
        {"legends", "Merewyn", "Raised the first wall of the town", "Merewyn"},
        {"legends", "Osric Ashford", "Carried the lantern through the spider caves"},
        {"legends", "Halvard", "Stood alone at the burning bridge"},
        {"heroes", "Tamsin Reed", "Mapped the marshes for those who came after"},
        {"heroes", "Bran of the Hollow", "Forged the gate's iron bands"},
        {"heroes", "Ysolde", "Brought the healers' herbs over the pass"},
        {"heroes", "Corwen Vale", "Never missed a winter watch"},
        {"defenders", "Edda", "Fed the archers through the long siege"},
        {"defenders", "Lorcan Finch", "Mended the towers after every storm"},
        {"defenders", "Ivo Marsh", "Kept the beacon lit"},
        {"defenders", "Runa Holt", "Taught the children to build a barricade"},
        {"defenders", "Piet Alder", "Shared his bread with the guards"},
    }};

    // The levels. A level table without recipes of its own gets these: waves that grow by a step each.
    int plainLevelWaves = 10;
    double plainLevelFirstBudget = 10;
    double plainLevelBudgetStep = 6;
    int plainLevelSubWaves = 3;
    /// Items that the monsters of one start carry.
    int dropsPerLevel = 3;
    /// The money that a level starts with grows by this much with each checkpoint that lies before its own on the
    /// longest way through the map, over its table's: later towers cost more, and the waves grow faster than what
    /// their monsters leave.
    int startingMoneyPerCheckpoint = 40;

    // What the monsters drop. Gear makes up most of it, so that the first levels hand out plain armour and weapons;
    // runes, potions, materials and recipes come now and then, and orbs seldom.
    std::array<DropWeight, 15> dropTypeWeights{{{"Helmet", 7},
                                                {"Amulet", 4},
                                                {"Shoulder Pads", 7},
                                                {"Body Armour", 7},
                                                {"Pants", 7},
                                                {"Boots", 7},
                                                {"Gloves", 7},
                                                {"Bracers", 7},
                                                {"Ring", 4},
                                                {"Relic", 4},
                                                {"Weapon", 12},
                                                {"Consumable", 20},
                                                {"Rune", 4},
                                                {"Material", 10},
                                                {"Recipe", 3}}};
    std::array<DropWeight, 8> dropMaterialWeights{{{"Magic Crystal", 30},
                                                   {"Bar", 30},
                                                   {"Cloth", 30},
                                                   {"Hardened Thorns Orb", 2},
                                                   {"Firelords Orb", 2},
                                                   {"Nightcrawlers Orb", 2},
                                                   {"Frostbite Orb", 2},
                                                   {"Voidlord Orb", 1.5}}};
    /// Healing potions are the kind that a player reaches for most.
    std::array<DropWeight, 5> dropConsumableWeights{{{"Health potion", 60},
                                                     {"Mana potion", 25},
                                                     {"Orb of Resurrection", 5},
                                                     {"Enhanced Arrows", 15},
                                                     {"Net Extension", 15}}};
    std::array<ConsumableStat, 5> consumableStats{{{"Health potion", "HP", 80, 8},
                                                   {"Mana potion", "MA", 40, 4},
                                                   {"Orb of Resurrection", "HP", 100, 10},
                                                   {"Enhanced Arrows", "DM", 2, 0.5},
                                                   {"Net Extension", "RO", 5, 0.1}}};
    /// The consumable rarity is missing: potions and bars carry it by their kind.
    std::array<RarityWeight, 7> dropRarityWeights{{{1, 600}, {2, 250}, {3, 100}, {4, 30}, {5, 8}, {6, 2}, {8, 0.3}}};
    /// Each difficulty step and each region past the first raise the weight of the n-th rarity above Basic by this
    /// share of its weight, compounded n times: harder levels give better loot.
    double dropLuckPerStep = 0.15;
    /// The chances that a piece of gear is a set part or bears a void effect, on the first levels and more with each
    /// step, up to the most.
    double dropSetChance = 0.02;
    double dropVoidChance = 0.01;
    double dropSpecialChancePerStep = 0.004;
    double dropMostSpecialChance = 0.12;
    /// The stats of dropped weapons, armour, jewellery and runes; an empty code is no stat. Each rarity above Basic
    /// adds one more stat and a share of every amount.
    DropStats weaponStats{{{{"WD", 14, 1.5}}},
                          {{{"ST", 3, 0.5},
                            {"IN", 3, 0.5},
                            {"AS", 3, 0.05},
                            {"CR", 2, 0.05},
                            {"AC", 2, 0.3},
                            {"SD", 3, 0.2},
                            {"MA", 8, 1},
                            {"AB", 2, 0.3},
                            {"CM", 5, 0.2}}}};
    DropStats armourStats{{{{"AR", 4, 1}}},
                          {{{"HP", 10, 2},
                            {"ST", 2, 0.4},
                            {"IN", 2, 0.4},
                            {"PR", 2, 0.05},
                            {"DG", 2, 0.05},
                            {"LR", 1, 0.03},
                            {"RF", 3, 0.1},
                            {"RC", 3, 0.1},
                            {"RP", 3, 0.1}}}};
    DropStats accessoryStats{{{{"", 0, 0}}},
                             {{{"ST", 3, 0.5},
                               {"IN", 3, 0.5},
                               {"HP", 8, 2},
                               {"CR", 2, 0.05},
                               {"CM", 5, 0.2},
                               {"TQ", 2, 0.3},
                               {"TD", 2, 0.3},
                               {"MR", 3, 0.2},
                               {"EF", 2, 0.05}}}};
    DropStats runeStats{{{{"DM", 4, 0.8}}},
                        {{{"CD", 3, 0.05},
                          {"RN", 5, 0.1},
                          {"AO", 5, 0.1},
                          {"CR", 2, 0.05},
                          {"", 0, 0},
                          {"", 0, 0},
                          {"", 0, 0},
                          {"", 0, 0},
                          {"", 0, 0}}}};
    double dropStatSharePerRarity = 0.25;
    /// Monster levels that each region past the first adds to those of the difficulty; the drop's alloy follows.
    int dropLevelPerRegion = 5;
    /// Item levels that each earlier checkpoint of the region adds, so that gear follows the levels within a region;
    /// a region's last checkpoints drop no higher than the next region's first.
    int dropLevelPerCheckpoint = 1;
    /// A stack of potions or materials holds from one up to these.
    int mostConsumablesPerDrop = 8;
    int mostMaterialsPerDrop = 8;
    // The regions' Dark Orbs, each kept as stage x 100 + percent. Every win in a region's levels fills its orb by a
    // share, up to nearly full; a win of the region's last level with the orb full raises it a stage, empty again.
    // The last level comes at the end of a region's first pass, so that pass meets stage 0 throughout.
    int orbPercentPerWin = 4;
    int orbMostPercent = 99;
    /// From here on the map shows the orb full.
    int orbFullPercent = 80;
    int orbMostStage = 7;
    /// Each stage gives the region's waves this share more to spend on monsters, and its levels one more drop, as
    /// rich as one more difficulty step makes them. The difficulty stays the one asked for, which the wins count at.
    double orbWaveBudgetPerStage = 0.2;
    int orbDropsPerStage = 1;
    int orbDropStepsPerStage = 1;
    /// Between two soul-crystal destructions of one adventure. Destroying one lowers its region a stage.
    std::int64_t crystalCooldownSeconds = 6 * 60 * 60;

    // Sessions and mail.
    std::int64_t sessionIdleSeconds = 24 * 60 * 60;
    std::int64_t temporaryPasswordSeconds = 60 * 60;
    int longestBugReportBytes = 20000;
};

inline constexpr ServerNumbers kServerNumbers{};

}  // namespace drunvald::standin
