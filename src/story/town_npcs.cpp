/*
 * Works out from the stored states which portraits, topics and introduction the town offers.
 * Portraits and topics share the test in `conditionHolds`, while the introductions compare two
 * states with fixed thresholds. Nothing is written here, so a caller has to ask again after a
 * state changes. Portraits and topics point into the NPCs passed in, which must outlive them.
 */
#include "story/town_npcs.h"

#include <algorithm>

#include "frame/state/storage_box.h"

namespace drunvald {
namespace {

// The states at which the two introductions are done.
constexpr std::string_view kElder = "elder1";
constexpr int kElderMet = 2;
constexpr std::string_view kWizard = "d_wizard1";
constexpr int kWizardMet = 1;

}  // namespace

bool conditionHolds(const NpcCondition& condition, const StorageBox& npcTable, const StorageBox& adventure) {
    // A state that yields no integer fails the condition, even where `req` lists 0.
    const std::optional<int> state = npcTable[condition.id].asInt();
    return state && std::ranges::count(condition.req, *state) > 0 &&
           (condition.mapReq.empty() || adventure[condition.mapReq].numberOr(0) >= 1);
}

std::vector<ShownPortrait> shownPortraits(std::span<const TownNpc> npcs, const StorageBox& npcTable,
                                          const StorageBox& adventure) {
    std::vector<ShownPortrait> shown;
    for (const TownNpc& npc : npcs) {
        // The loop goes on after a match, so an NPC with two states that hold gets two portraits.
        for (auto state = npc.states.rbegin(); state != npc.states.rend(); ++state) {
            if (!state->image.empty() && conditionHolds(state->req, npcTable, adventure))
                shown.push_back({&npc, state->image});
        }
    }
    return shown;
}

std::vector<const TownNpc::Topic*> availableTopics(const TownNpc& npc, const StorageBox& npcTable,
                                                   const StorageBox& adventure) {
    std::vector<const TownNpc::Topic*> topics;
    for (const TownNpc::Topic& topic : npc.conversations) {
        if (conditionHolds(topic.req, npcTable, adventure)) topics.push_back(&topic);
    }
    return topics;
}

std::string_view introductionToHold(const StoryTable& story, const StorageBox& npcTable, const StorageBox& adventure) {
    if (npcTable[kElder].numberOr(0) < kElderMet) {
        // Below state 2 the function returns either way, so the disenchanter waits for the elder
        // even when his map is already won.
        return story.startingConversation(kElderIntroduction) ? kElderIntroduction : std::string_view{};
    }
    const StartingConversation* wizard = story.startingConversation(kDisenchanterIntroduction);
    if (wizard && !wizard->mapReq.empty() && npcTable[kWizard].numberOr(0) < kWizardMet &&
        adventure[wizard->mapReq].numberOr(0) > 0) {
        return kDisenchanterIntroduction;
    }
    return {};
}

}  // namespace drunvald
