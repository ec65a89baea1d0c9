#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "content/conversation_table.h"

namespace drunvald {

class TableNode;

/// Holds when the NPC state `id` is one of `req` and, when `mapReq` names an adventure-box key, that one is at least 1.
struct NpcCondition {
    std::string id;
    std::vector<int> req;
    std::string mapReq;
};

/// One of the town's people, as the NPC list shows them.
struct TownNpc {
    struct Portrait {
        NpcCondition req;
        std::string image;
    };
    struct Topic {
        NpcCondition req;
        /// The text key of its button in the NPC list.
        std::string description;
        Conversation conversation;
        /// On the name plate instead of the NPC's own name.
        std::optional<std::string> name;
    };

    std::string key;
    std::string name;
    std::vector<Portrait> states;
    std::vector<Topic> conversations;
    ConversationSteps commonTexts;
};

/// The conversation that someone of the town holds when the town is entered, until their state says that it is done.
struct StartingConversation {
    std::string name;
    /// The town holds the first.
    std::vector<Conversation> conversations;
    ConversationSteps commonTexts;
    /// The adventure-box key that must be above 0 before it is held; empty when it waits for nothing.
    std::string mapReq;
};

/// "cutscenes/story.table": the cut-scene played when none is named, the town's introductions by NPC, and the town's
/// people in the order of the NPC list.
struct StoryTable {
    std::string latestCutscene;
    std::map<std::string, StartingConversation, std::less<>> startingConv;
    std::vector<TownNpc> npcs_in_town;

    /// Null for a key that the table lacks.
    const StartingConversation* startingConversation(std::string_view key) const;
};

inline constexpr std::string_view kStoryFileName = "cutscenes/story.table";

/// Throws a `ContentError` at an unknown key, a condition without its id, or a portrait without its picture.
StoryTable readStory(const TableNode& table);

}  // namespace drunvald
