#pragma once

#include <cstdint>

namespace drunvald::standin {

/// Every number that the server decides and the game only mirrors, in one place.
struct ServerNumbers {
    // A new account.
    int startingDiamonds = 150;
    int startingBagSpace = 80;
    int startingBagTabs = 1;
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
    int firstWinExperience = 120;
    int repeatWinExperience = 40;
    int firstWinDiamonds = 10;
    int repeatWinDiamonds = 1;
    int highestGuardianLevel = 100;
    // An endless run scores its waves and the money it earned; a reported sum above the cap is not believed.
    double pointsPerWave = 100;
    double mostMoneyOfARun = 1'000'000;
    int leaderboardRows = 10;

    /// UIDs are digits only and count up across all accounts.
    std::int64_t firstItemUid = 100001;

    // The levels. A level table without recipes of its own gets these: waves that grow by a step each.
    int plainLevelWaves = 10;
    double plainLevelFirstBudget = 10;
    double plainLevelBudgetStep = 6;
    int plainLevelSubWaves = 3;
    /// Items that the monsters of one start carry, and the chance that one is of the next rarity.
    int dropsPerLevel = 2;
    double betterDropChance = 0.2;
    /// Between two soul-crystal destructions of one adventure.
    std::int64_t crystalCooldownSeconds = 6 * 60 * 60;
    /// How many of the best scores a scoreboard lists.
    int scoreboardLength = 10;

    // Sessions and mail.
    std::int64_t sessionIdleSeconds = 24 * 60 * 60;
    std::int64_t temporaryPasswordSeconds = 60 * 60;
    int longestBugReportBytes = 20000;
};

inline constexpr ServerNumbers kServerNumbers{};

}  // namespace drunvald::standin
