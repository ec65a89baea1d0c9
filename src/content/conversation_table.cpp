/*
 * Reads conversations and shared steps from table nodes, refusing malformed ones at the node
 * concerned. `readConversation` and `readSteps` pass each keyed step to `readStep`, which checks
 * its keys and leaves the content to `stepOf`. The opening step goes to `stepOf` directly, because
 * it also carries a text.
 */
#include "content/conversation_table.h"

#include <algorithm>

#include "content/table.h"

namespace drunvald {
namespace {

constexpr std::size_t kAnswerValues = 3;
constexpr std::size_t kMostAnswers = 3;

ConversationAnswer readAnswer(const TableNode& node) {
    const std::vector<TableNode>& values = node.list();
    // Position gives a value its meaning, so named fields are refused. A list of "Yes", "more" and
    // 2 leads to step "more" with state 2; a state always needs a second value before it.
    if (values.empty() || values.size() > kAnswerValues || !node.fields().empty()) {
        node.fail("an answer is a label, the next step and the state it stores");
    }
    ConversationAnswer answer{.label = values[0].as<std::string>()};
    if (values.size() > 1) answer.next = values[1].as<std::string>();
    if (values.size() > 2) answer.state = values[2].as<int>();
    return answer;
}

// Does not check the keys itself: each caller allows its own set first.
ConversationStep stepOf(const TableNode& node) {
    ConversationStep step{.answers = node.each("answers", readAnswer)};
    if (step.answers.size() > kMostAnswers) node.at("answers").fail("a step has at most three answers");
    node.read("partner_image", step.partnerImage);
    return step;
}

ConversationStep readStep(const TableNode& node) {
    if (!node.isTable()) node.fail("a step is a table of its answers");
    node.allowOnly({"answers", "partner_image"});
    return stepOf(node);
}

}  // namespace

Conversation readConversation(const TableNode& record, std::initializer_list<std::string_view> otherKeys) {
    if (!record.isTable()) record.fail("a conversation is a table");
    Conversation conversation;
    record.read("conversationID", conversation.conversationID);
    record.read("partner_image", conversation.partnerImage);
    const TableNode& start = record.at("start");
    start.allowOnly({"text", "answers", "partner_image"});
    conversation.startText = start.at("text").as<std::string>();
    conversation.start = stepOf(start);
    for (const TableNode& field : record.fields()) {
        const std::string& key = field.key();
        // These three are read above. Any further key counts as a step, so an owner's extra key
        // must be in `otherKeys` or it is read as one.
        if (key == "conversationID" || key == "partner_image" || key == "start") continue;
        if (std::ranges::find(otherKeys, std::string_view(key)) != otherKeys.end()) continue;
        conversation.steps.emplace(key, readStep(field));
    }
    return conversation;
}

ConversationSteps readSteps(const TableNode& steps) {
    // List entries have no key to be found by, so they are refused.
    if (!steps.list().empty()) steps.fail("steps stand under their keys");
    ConversationSteps read;
    for (const TableNode& field : steps.fields()) read.emplace(field.key(), readStep(field));
    return read;
}

}  // namespace drunvald
