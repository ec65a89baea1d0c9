#include "battle/flow/conversation_window.h"

#include <gtest/gtest.h>

#include "story/cutscene_stories.h"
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

}  // namespace drunvald
