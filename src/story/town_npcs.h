#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "content/story_table.h"

namespace drunvald {

class StorageBox;

/// Holds when the NPC state is one of the accepted values and the adventure has won what `mapReq` names, if anything.
bool conditionHolds(const NpcCondition& condition, const StorageBox& npcTable, const StorageBox& adventure);

/// One portrait of the NPC list: the NPC and the picture of a state that holds now.
struct ShownPortrait {
    const TownNpc* npc = nullptr;
    std::string_view image;
};
/// For each NPC in turn, its states from the last to the first whose condition holds now and that have a picture.
std::vector<ShownPortrait> shownPortraits(std::span<const TownNpc> npcs, const StorageBox& npcTable,
                                          const StorageBox& adventure);
/// The NPC's topics whose condition holds now, in their order.
std::vector<const TownNpc::Topic*> availableTopics(const TownNpc& npc, const StorageBox& npcTable,
                                                   const StorageBox& adventure);

/// The elder, who greets a new guardian under a shade and then leads to the town's lessons.
inline constexpr std::string_view kElderIntroduction = "elder_trabarg";
inline constexpr std::string_view kDisenchanterIntroduction = "disenchanter_ifarihm";

/// The key of the introduction that greets the player on entering the town; empty when all are done or the next one
/// is still to be earned.
std::string_view introductionToHold(const StoryTable& story, const StorageBox& npcTable, const StorageBox& adventure);

}  // namespace drunvald
