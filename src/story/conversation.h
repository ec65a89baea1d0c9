#pragma once

#include <string_view>
#include <vector>

#include "content/conversation_table.h"

namespace drunvald {

class StorageBox;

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
