#pragma once

#include <span>

#include "story/conversation.h"

namespace drunvald {

/// Holds when the NPC state `id` is one of `req` and the adventure has won what `mapReq` names, if anything.
struct NpcCondition {
    std::string_view id;
    std::vector<int> req;
    std::string_view mapReq;

    bool holds(const StorageBox& npcTable, const StorageBox& adventure) const;
};

struct TownNpc {
    struct Portrait {
        NpcCondition req;
        std::string_view image;
    };
    struct Topic {
        NpcCondition req;
        /// The text key of its button in the NPC list.
        std::string_view description;
        Conversation conversation;
        /// The speaker's name in this conversation, where it is not the NPC's own.
        std::string_view name{};
    };

    std::string_view name;
    std::vector<Portrait> states;
    std::vector<Topic> conversations;
    ConversationSteps commonTexts;
    /// Held on entering the town, until the NPC's state says that it is done.
    Conversation introduction;
    /// The adventure-box key that must be above 0 before the introduction is held; empty when it waits for nothing.
    std::string_view introductionMapReq;

    /// The name that a conversation of the list shows: its own, else the NPC's.
    std::string_view speakerOf(const Topic& topic) const { return topic.name.empty() ? name : topic.name; }
};

const TownNpc& elderTrabarg();
const TownNpc& disenchanterIfarihm();

/// A townsman by the key of their introduction ("elder_trabarg", "disenchanter_ifarihm"); null for another key.
const TownNpc* startingConversation(std::string_view key);

/// Everyone who lives in the town, in the order of the NPC list.
std::span<const TownNpc* const> townNpcs();

/// One portrait of the NPC list: the NPC and the picture of a state that holds now.
struct ShownPortrait {
    const TownNpc* npc = nullptr;
    std::string_view image;
};
/// For each NPC in turn, its states from the last to the first whose condition holds now and that have a picture.
std::vector<ShownPortrait> shownPortraits(std::span<const TownNpc* const> npcs, const StorageBox& npcTable,
                                          const StorageBox& adventure);
/// The NPC's topics whose condition holds now, in their order.
std::vector<const TownNpc::Topic*> availableTopics(const TownNpc& npc, const StorageBox& npcTable,
                                                   const StorageBox& adventure);

/// Who greets the player on entering the town; null when all introductions are done or still to be earned.
const TownNpc* npcToIntroduce(const StorageBox& npcTable, const StorageBox& adventure);

}  // namespace drunvald
