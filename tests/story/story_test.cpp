/*
 * Plays conversations to their end through Dialogue, answer by answer, and checks what they write
 * to the npc_table box and what the story then offers. The answers are given as indexes, so these
 * tests depend on the order of answers in the content. One test uses steps built by hand, one the
 * real content folder, and one table text written inline. In the second, state builds up in the
 * two boxes from one conversation to the next, so the order of its steps matters.
 */
#include <gtest/gtest.h>

#include "content/content_library.h"
#include "content/table.h"
#include "engine/system/folder.h"
#include "frame/state/storage_box.h"
#include "story/conversation.h"
#include "story/town_npcs.h"
#include "tests/fakes/fake_system.h"

namespace drunvald {
namespace {

class StoryTest : public testing::Test {
protected:
    // Requires the dialogue to be open before each choice and over after the last, so a list of
    // choices that is too long or too short fails. A failed ASSERT leaves only this helper, not
    // the test that called it.
    void talk(const ConversationSteps& commonTexts, const Conversation& conversation,
              std::initializer_list<std::size_t> choices) {
        Dialogue dialogue(conversation, commonTexts, npcTable);
        for (const std::size_t choice : choices) {
            ASSERT_FALSE(dialogue.isOver());
            dialogue.choose(choice);
        }
        EXPECT_TRUE(dialogue.isOver());
    }

    // The order of these members matters: the library is built from the folder, and both boxes
    // from the fake system, so each source must be declared before its users.
    FakeSystem outside;
    DiskFolder content{DRUNVALD_CONTENT_FOLDER};
    ContentLibrary library{content};
    StorageBox npcTable{outside.system, "npc_table"};
    StorageBox adventure{outside.system, "advbox1"};
};

TEST_F(StoryTest, OwnStepsComeBeforeSharedOnesAndAStepWithoutAnswersCloses) {
    // Both lists hold a step "Who2". The shared one has a single answer that leads nowhere, so
    // taking it by mistake would end the dialogue too early and never reach state 3.
    const ConversationSteps shared{{"Who2", {{{"Shared1"}}}}, {"End2", {}}};
    const Conversation conversation{.conversationID = "stranger1",
                                    .start = {{{"Who1", "Who2", 9}}},
                                    .steps = {{"Who2", {{{"End1", "End2", 3}}, "unmasked.png"}}}};
    Dialogue dialogue(conversation, shared, npcTable);

    dialogue.choose(0);
    // The first answer carries state 9, yet nothing is stored while the conversation goes on.
    EXPECT_EQ(dialogue.textKey(), "Who2");
    EXPECT_EQ(dialogue.partnerImage(), "unmasked.png");
    EXPECT_TRUE(npcTable["stranger1"].isNull());

    // The first of these takes "End1" on to "End2", which only the shared steps have. The second
    // is made on a step with an empty answer list, where index 0 is still accepted and closes the
    // dialogue.
    dialogue.choose(0);
    dialogue.choose(0);
    EXPECT_EQ(npcTable["stranger1"].asInt(), 3);
    EXPECT_EQ(npcTable["update"].asString(), "stranger1");
}

TEST_F(StoryTest, TheTownsfolkIntroduceThemselvesInTurnAndTheWizardCanBeHiredLater) {
    const StoryTable& story = library.story();
    // The key must name a starting conversation, since the result is dereferenced unchecked. Only
    // the first conversation of the entry is played.
    const auto introduce = [&](std::string_view key, std::initializer_list<std::size_t> choices) {
        const StartingConversation& npc = *story.startingConversation(key);
        talk(npc.commonTexts, npc.conversations.front(), choices);
    };
    const TownNpc& elder = story.npcs_in_town.at(0);
    const TownNpc& wizard = story.npcs_in_town.at(1);
    // The elder's first state is closed until his introduction has been played, which is what the
    // same check shows afterwards.
    EXPECT_FALSE(conditionHolds(elder.states[0].req, npcTable, adventure));
    ASSERT_EQ(introductionToHold(story, npcTable, adventure), kElderIntroduction);
    introduce(kElderIntroduction, {0, 0, 1});
    EXPECT_TRUE(conditionHolds(elder.states[0].req, npcTable, adventure));
    // An empty key means that nobody is waiting to introduce themselves.
    EXPECT_EQ(introductionToHold(story, npcTable, adventure), "");

    // This entry in the adventure box is what makes the next introduction due; without it the
    // answer above was empty.
    adventure.set("spidercavesBossd0", 1);
    ASSERT_EQ(introductionToHold(story, npcTable, adventure), kDisenchanterIntroduction);
    introduce(kDisenchanterIntroduction, {1});
    EXPECT_EQ(introductionToHold(story, npcTable, adventure), "");

    ASSERT_TRUE(conditionHolds(wizard.conversations[0].req, npcTable, adventure));
    talk(wizard.commonTexts, wizard.conversations[0].conversation, {0});
    // The second topic is played straight after the first, without asking whether its requirement
    // holds.
    talk(wizard.commonTexts, wizard.conversations[1].conversation, {0});
    EXPECT_EQ(npcTable["d_wizard1"].asInt(), 2);
    // Ids are appended with commas, and a repeated id is kept. Four conversations were played but
    // three entries stand here, so the list does not grow by one for each.
    EXPECT_EQ(npcTable["update"].asString(), "elder1,d_wizard1,d_wizard1");
}

TEST_F(StoryTest, TheStoryTablesAreReadAsWrittenAndRefuseWhatTheyCannotUse) {
    // An answer is written as its text, the next step and a state, where the later ones may be
    // left out. Keys such as Ask2, beside the fixed ones of a topic, become its further steps.
    const TableNode town = TableNode::parse(R"(return {
        latestCutscene = "peak",
        startingConv = { baker = { name = "Hild", map_req = "cave1d0",
            conversations = { { conversationID = "baker1", start = { text = "Hello", answers = { { "Bye1", "", 1 } } } } } } },
        npcs_in_town = { baker = { name = "Hild", states = { { id = "baker1", req = { 1 }, image = "baker.png" } },
            conversations = { { req = { id = "baker1", req = { 1 } }, description = "Bread", name = "The baker",
                start = { text = "Again", answers = { { "Ask1", "Ask2" } } },
                Ask2 = { answers = { { "Bye1" } }, partner_image = "flour.png" } } } } },
    })",
                                            "story.table");
    const StoryTable story = readStory(town);
    EXPECT_EQ(story.latestCutscene, "peak");
    const StartingConversation& baker = *story.startingConversation("baker");
    EXPECT_EQ(baker.mapReq, "cave1d0");
    ASSERT_EQ(baker.conversations.size(), 1U);
    // The start names no partner_image, so the default picture is filled in.
    EXPECT_EQ(baker.conversations[0].partnerImage, "images/npc/unknown.png");
    EXPECT_EQ(baker.conversations[0].start.answers[0].state, 1);
    const TownNpc::Topic& topic = story.npcs_in_town.at(0).conversations.at(0);
    // The topic's own name is kept apart from the townsman's, which is "Hild".
    EXPECT_EQ(topic.name, "The baker");
    EXPECT_EQ(topic.conversation.steps.at("Ask2").partnerImage, "flour.png");
    EXPECT_EQ(topic.conversation.start.answers[0].next, "Ask2");

    // In turn: an unknown key, no latestCutscene, an empty conversation list, an answer with four
    // values, and a townsman whose state has no image and who has no conversations. Only the
    // error's type is checked, and the table is printed when it is not refused.
    for (
        const char* broken : {
            R"(return { latestCutscene = "peak", spare = 1 })",
            R"(return { startingConv = {} })",
            R"(return { latestCutscene = "p", startingConv = { a = { name = "A", conversations = {} } } })",
            R"(return { latestCutscene = "p", startingConv = { a = { name = "A",
                 conversations = { { start = { text = "T", answers = { { "1", "2", 3, 4 } } } } } } } })",
            R"(return { latestCutscene = "p", npcs_in_town = { a = { name = "A", states = { { id = "s", req = { 1 } } } } } })",
        }) {
        EXPECT_THROW(readStory(TableNode::parse(broken, "story.table")), ContentError) << broken;
    }
}

}  // namespace
}  // namespace drunvald
