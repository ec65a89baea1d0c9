#include "battle/flow/conversation_window.h"

#include <set>

#include <gtest/gtest.h>

#include "content/content_library.h"
#include "story/cutscene_stories.h"
#include "story/town_npcs.h"
#include "tests/support/frame_test.h"
#include "tests/support/screenshots.h"

namespace drunvald {

/// The window as the player sees it, with the real pictures and texts, over a movement shade.
class ConversationWindowTest : public FrameTest {
protected:
    ConversationWindow& open(std::string_view name) {
        shade.put();
        const CutsceneStory& story = *cutsceneStory(kLatestCutscene);
        ConversationWindow* window =
            startNewConversation(view, services, {story.conversations.at(name), story.commonTexts, "?", note("done")});
        tick();
        return *window;
    }
    std::function<void()> note(std::string what) {
        return [this, what] { notes.push_back(what); };
    }

    Group& view = engine.root.add<Group>();
    MovementShade shade{view, frame.screen};
    std::vector<std::string> notes;
    ConversationWindow::Services services{
        .frame = frame, .shade = shade, .npcTable = state.npcTable, .endLevelWin = note("won")};
};

TEST_F(ConversationWindowTest, AnswersAreTappedThroughTheShadeAndTheLastOneDecides) {
    ConversationWindow& window = open("conversation2");
    EXPECT_EQ(window.partner().file()->path, "images/npc/unknown.png");
    saveScreenshot(*this, "conversation_gate_en");

    click(frame.translate("Keeper_Who1"));
    EXPECT_EQ(window.partner().file()->path, "images/npc/beacon_keeper.png");
    click(frame.translate("Finally1"));
    ASSERT_EQ(window.answers().size(), 3U);
    saveScreenshot(*this, "conversation_choice_en");

    click(frame.translate("LeaveWithMarble1"));
    wait(300);
    EXPECT_EQ(state.npcTable["marble1"].asInt(), 2);
    EXPECT_EQ(notes, std::vector<std::string>{"done"});
    EXPECT_EQ(findText(frame.translate("Finally2")), nullptr);
}

TEST_F(ConversationWindowTest, ScreenshotsInGermanAndRussian) {
    state.databox.set("language", "german");
    open("conversation1");
    click(frame.translate("Marble_What1"));
    saveScreenshot(*this, "conversation_mountaineer_de");
    click(frame.translate("Marble_NotYet1"));
    EXPECT_TRUE(state.npcTable["marble1"].isNull());

    state.databox.set("language", "russian");
    ConversationWindow& window = open("conversation2");
    window.choose(1);
    saveScreenshot(*this, "conversation_choice_ru");
    EXPECT_EQ(window.answers().size(), 3U);
}

/// Every line of the story is written in every language (a missing one is logged, which fails the test), every
/// picture is drawn, and every point of a cut-scene that opens a conversation finds it.
TEST_F(ConversationWindowTest, EveryLineOfTheStoryIsWrittenAndEveryConversationFound) {
    const auto checkSteps = [this](const ConversationStep& step, const ConversationSteps& own,
                                   const ConversationSteps& shared) {
        for (const ConversationAnswer& answer : step.answers) {
            EXPECT_TRUE(state.texts.find(answer.label)) << answer.label;
            if (own.contains(answer.next) || shared.contains(answer.next)) {
                EXPECT_TRUE(state.texts.find(answer.next)) << answer.next;
            }
        }
        if (!step.partnerImage.empty()) {
            EXPECT_TRUE(engine.images.exists(step.partnerImage)) << step.partnerImage;
        }
    };
    const auto checkConversation = [&](const Conversation& conversation, const ConversationSteps& shared) {
        EXPECT_TRUE(state.texts.find(conversation.startText)) << conversation.startText;
        EXPECT_TRUE(engine.images.exists(conversation.partnerImage)) << conversation.partnerImage;
        checkSteps(conversation.start, conversation.steps, shared);
        for (const auto& [key, step] : conversation.steps) checkSteps(step, conversation.steps, shared);
        for (const auto& [key, step] : shared) checkSteps(step, conversation.steps, shared);
    };

    ContentLibrary library{assets};
    const std::optional<CutsceneTable> table = library.cutscene(kLatestCutscene);
    const CutsceneStory* story = cutsceneStory(kLatestCutscene);
    ASSERT_TRUE(table && story);
    std::set<std::string> opened;
    for (const CutsceneWalk& walk : table->guardianPath) {
        for (const CutscenePoint& point : walk.points) {
            if (!point.conversationID) continue;
            EXPECT_TRUE(story->conversations.contains(*point.conversationID)) << *point.conversationID;
            opened.insert(*point.conversationID);
        }
    }
    EXPECT_EQ(opened.size(), story->conversations.size());
    for (const auto& [name, conversation] : story->conversations) checkConversation(conversation, story->commonTexts);

    for (const std::string_view key : {"elder_trabarg", "disenchanter_ifarihm"}) {
        const TownNpc& npc = *startingConversation(key);
        checkConversation(npc.introduction, npc.commonTexts);
        for (const TownNpc::Topic& topic : npc.conversations) {
            EXPECT_TRUE(state.texts.find(topic.description)) << topic.description;
            checkConversation(topic.conversation, npc.commonTexts);
        }
        for (const TownNpc::Portrait& portrait : npc.states) EXPECT_TRUE(engine.images.exists(portrait.image));
    }
}

}  // namespace drunvald
