#pragma once

#include <string>
#include <vector>

#include "content/content_library.h"
#include "talents/guardian_path.h"

namespace drunvald {

class StorageBox;

/// One level of the campaign, at the checkpoint that lists it.
struct CampaignStep {
    int checkpoint = 0;
    std::string levelId;
};

/// Every level of the campaign's checkpoints, each once, in the order in which the campaign's player wins them at
/// difficulty 0: it always takes the first unwon level of the lowest-numbered checkpoint that the map has opened. The
/// town and the arena are left out.
std::vector<CampaignStep> campaignOrder(ContentLibrary& library);

/// The level of a guardian that began at level 1 and has won this many levels once each, with the experience that the
/// stand-in gives a first win; losses give none.
int guardianLevelAfterWins(int wins);

/// Spends every point of a guardian of the level as the campaign's player spends them on the talent popup: one level
/// at a time of the first talent that can be bought, sub-path after sub-path. Writes the levels, the points spent and
/// the guardian's level into the adventure, without saving.
void spendTalentPointsAsTheCampaign(StorageBox& adventure, GuardianPath path, int guardianLevel);

}  // namespace drunvald
