#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drunvald {

class TableNode;

/// In a file, a list of its label, the key of the step it leads to ("" for none) and the state that it stores.
struct ConversationAnswer {
    std::string label;
    /// The key of the next step. An answer that leads to no step with answers closes the conversation.
    std::string next;
    /// What a closing answer stores under the conversation's id.
    std::optional<int> state;
};

struct ConversationStep {
    /// Up to three.
    std::vector<ConversationAnswer> answers;
    /// When set, it replaces the partner's picture from this step on.
    std::string partnerImage;
};

/// A step's key is also the key of its text.
using ConversationSteps = std::map<std::string, ConversationStep, std::less<>>;

struct Conversation {
    /// The key of the NPC state that a closing answer writes.
    std::string conversationID;
    std::string partnerImage = "images/npc/unknown.png";
    std::string startText;
    ConversationStep start;
    /// Searched before the steps that the partner's conversations share.
    ConversationSteps steps;
};

/// A conversation record: `conversationID`, `partner_image`, `start` with its `text` and `answers`, and its further
/// steps under their keys. The keys in `otherKeys` belong to the record's owner and are passed over. Throws a
/// `ContentError` at a record without `start`, a step that is no table, or an answer of more than three values.
Conversation readConversation(const TableNode& record, std::initializer_list<std::string_view> otherKeys = {});
/// Steps under their keys, as a `commonTexts` holds them.
ConversationSteps readSteps(const TableNode& steps);

}  // namespace drunvald
