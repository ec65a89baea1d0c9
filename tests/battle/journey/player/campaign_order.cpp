/*
 * Works out campaign progress without a battle. The level order comes from a simulated adventure:
 * each win is written into a value that the progress object was built over, and the checkpoints
 * are then asked again. The other two functions turn a count of wins into a guardian level, and
 * such a level into bought talents.
 */
#include "tests/battle/journey/player/campaign_order.h"

#include <algorithm>
#include <set>

#include "campaign/campaign_progress.h"
#include "frame/state/storage_box.h"
#include "standin/server/server_numbers.h"
#include "talents/guardian_experience.h"
#include "talents/talent_build.h"

namespace drunvald {
namespace {

/// The arena's checkpoint, which the campaign's player leaves alone.
constexpr int kArena = 13;

/// The first level of the checkpoint that the map shows and the player has not yet won.
std::optional<std::string> firstUnwon(const CampaignProgress& progress, int checkpoint,
                                      const std::set<std::string>& won) {
    for (const LevelChoice& choice : progress.levelChoices(checkpoint, false)) {
        if (choice.isShown && !won.contains(choice.id)) return choice.id;
    }
    return std::nullopt;
}

}  // namespace

std::vector<CampaignStep> campaignOrder(ContentLibrary& library) {
    std::vector<int> checkpoints;
    for (int checkpoint = 1; checkpoint <= kLastCheckpoint; ++checkpoint) {
        if (checkpoint != kArena) checkpoints.push_back(checkpoint);
    }
    Value adventure = Value::object();
    const CampaignProgress progress(library, adventure);
    std::set<std::string> won;
    std::vector<CampaignStep> order;
    // Each pass adds one level and starts again at the lowest checkpoint, so a win that opens
    // something earlier is followed there first. The loop ends on a pass that finds nothing.
    for (bool found = true; found;) {
        found = false;
        for (const int checkpoint : checkpoints) {
            if (!progress.isAvailable(checkpoint)) continue;
            const std::optional<std::string> next = firstUnwon(progress, checkpoint, won);
            if (!next) continue;
            won.insert(*next);
            adventure.set(*next + "d0", 1);
            order.push_back({.checkpoint = checkpoint, .levelId = *next});
            found = true;
            break;
        }
    }
    return order;
}

int guardianLevelAfterWins(int wins) {
    constexpr standin::ServerNumbers kNumbers{};
    int level = 1;
    double experience = double(wins) * kNumbers.firstWinExperience;
    // What a level costs is taken off and the rest carries over: if level 1 cost 100 and level 2
    // cost 150, an experience of 260 would give level 3 with 10 left.
    while (level < kNumbers.highestGuardianLevel && experience >= calculateGuardianExp(level)) {
        experience -= calculateGuardianExp(level);
        ++level;
    }
    return level;
}

void spendTalentPointsAsTheCampaign(StorageBox& adventure, GuardianPath path, int guardianLevel) {
    TalentBuild build = TalentBuild::stored(path, adventure);
    for (const TalentSubPath& subPath : talentTree(path)) {
        // Each purchase starts again at the sub-path's first cell, so an earlier talent goes first
        // while it can be bought. At guardian level 5, buying stops once five points are spent.
        for (bool bought = true; bought && build.pointsSpent() < guardianLevel;) {
            bought = false;
            for (const TalentCell& talent : subPath.cells) {
                if (talent.isEmpty() || !build.isAvailable(subPath, talent)) continue;
                if (build.buy(talent.name, guardianLevel)) {
                    bought = true;
                    break;
                }
            }
        }
    }
    build.writeTo(adventure);
    adventure.addToBoxNoSaving("guardianLevel", guardianLevel);
}

}  // namespace drunvald
