/*
 * Moves through a conversation by keeping a pointer to the current step in the tables. The
 * constructor sets the opening step, then each `choose` moves the pointer on or ends the talk and
 * stores its outcome. Once it is over, further choices change nothing.
 */
#include "story/conversation.h"

#include "frame/state/storage_box.h"

namespace drunvald {

Dialogue::Dialogue(const Conversation& conversation, const ConversationSteps& commonTexts, StorageBox& npcTable)
    : conversation_(conversation),
      commonTexts_(commonTexts),
      npcTable_(npcTable),
      step_(&conversation.start),
      textKey_(conversation.startText),
      partnerImage_(conversation.partnerImage) {}

void Dialogue::choose(std::size_t index) {
    if (isOver_ || index >= answers().size()) return;
    const ConversationAnswer& answer = answers()[index];
    const ConversationStep* next = findStep(answer.next);
    // A key found in neither table ends the talk, and so does a step that offers no answers.
    if (next && !next->answers.empty()) {
        step_ = next;
        textKey_ = answer.next;
        if (!next->partnerImage.empty()) partnerImage_ = next->partnerImage;
        return;
    }
    isOver_ = true;
    if (answer.state && !conversation_.conversationID.empty()) store(*answer.state);
}

const ConversationStep* Dialogue::findStep(std::string_view key) const {
    // The conversation's own steps are searched first, so they win over a shared step of the same
    // name.
    for (const ConversationSteps* steps : {&conversation_.steps, &commonTexts_}) {
        if (const auto found = steps->find(key); found != steps->end()) return &found->second;
    }
    return nullptr;
}

void Dialogue::store(int state) {
    // With "a" listed, adding "b" gives "a,b"; an ID already listed is appended again.
    std::string unreported = npcTable_["update"].stringOr("");
    if (!unreported.empty()) unreported += ',';
    unreported += conversation_.conversationID;

    // One save for both, so that no state is ever stored without its report.
    npcTable_.addToBoxNoSaving(conversation_.conversationID, state);
    npcTable_.set("update", std::move(unreported));
}

}  // namespace drunvald
