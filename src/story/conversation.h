#pragma once

#include <map>
#include <optional>
#include <string_view>
#include <vector>

namespace drunvald {

class StorageBox;

struct ConversationAnswer {
    std::string_view label;
    /// The key of the next step. An answer that leads to no step with answers closes the conversation.
    std::string_view next;
    /// What a closing answer stores under the conversation's id.
    std::optional<int> state;
};

struct ConversationStep {
    /// Up to three.
    std::vector<ConversationAnswer> answers;
    /// When set, it replaces the partner's picture from this step on.
    std::string_view partnerImage;
};

/// A step's key is also the key of its text.
using ConversationSteps = std::map<std::string_view, ConversationStep>;

struct Conversation {
    /// The key of the NPC state that a closing answer writes.
    std::string_view conversationID;
    std::string_view partnerImage = "images/npc/unknown.png";
    std::string_view startText;
    ConversationStep start;
    /// Searched before the steps that the partner's conversations share.
    ConversationSteps steps;
};

/// A conversation under way: what is being said and what may be answered. The tables must outlive it.
class Dialogue {
public:
    Dialogue(const Conversation& conversation, const ConversationSteps& commonTexts, StorageBox& npcTable);

    std::string_view textKey() const { return textKey_; }
    std::string_view partnerImage() const { return partnerImage_; }
    const std::vector<ConversationAnswer>& answers() const { return step_->answers; }
    bool isOver() const { return isOver_; }

    /// Goes on to the answer's step, or closes the conversation, storing its outcome and listing it for the server.
    void choose(std::size_t index);

private:
    const ConversationStep* findStep(std::string_view key) const;
    void store(int state);

    const Conversation& conversation_;
    const ConversationSteps& commonTexts_;
    StorageBox& npcTable_;
    const ConversationStep* step_;
    std::string_view textKey_;
    std::string_view partnerImage_;
    bool isOver_ = false;
};

}  // namespace drunvald
