/*
 * Drives the list of townspeople through taps and checks which portraits and topics the stored
 * states let through, and when the list reports and closes. States come from two tables, the NPC
 * table and slot 1 of the adventure box, and are set before open() so that the list is built from
 * them. PlayedTopics takes the place of the real conversations: it keeps the completion callback,
 * so a test decides when a topic ends. The fixture's reports and closes count what the list calls
 * back.
 */
#include "town/ui/npc_list.h"

#include "content/content_library.h"
#include "frame/ui/game_scene.h"
#include "tests/support/frame_test.h"
#include "tests/support/screenshots.h"

namespace drunvald {
namespace {

/// Notes the topics that the list asks for and finishes them when told.
struct PlayedTopics final : NpcConversations {
    std::vector<std::string> played;
    // Empty until a topic has been played, so a test must tap a topic before it calls this.
    std::function<void()> finish;
    bool canPlay = true;

    bool startNewConversation(const TownNpc&, const TownNpc::Topic& topic, std::function<void()> onComplete) override {
        // A refusal comes before anything is noted: played stays as it was and the callback is
        // dropped without being called.
        if (!canPlay) return false;
        played.push_back(topic.description);
        finish = std::move(onComplete);
        return true;
    }
};

// A condition names a key of the NPC table and the values that satisfy it, and may add a level
// that must be won. With baker1 at 0, kBakerMet holds, kBakerFriend does not, and
// kBakerAfterSpiders holds once spidercaves1d0 is set to 1 in the adventure slot.
const NpcCondition kBakerMet{"baker1", {0}};
const NpcCondition kBakerFriend{"baker1", {1}};
const NpcCondition kBakerAfterSpiders{"baker1", {0, 1}, "spidercaves1d0"};
/// Two states that can hold at once, and one topic that waits for a won level.
const TownNpc kBaker{
    .name = "Hild",
    .states = {{kBakerMet, "images/npc/elder_trabarg.png"}, {kBakerAfterSpiders, "images/npc/disenchanter.png"}},
    .conversations = {{kBakerMet, "Elder_TopicPast", {}},
                      {kBakerAfterSpiders, "Wizard_TopicOffer", {}},
                      {kBakerFriend, "Wizard_TopicWork", {}}}};
// open() takes a span, which owns nothing, so the default list of people lives at namespace scope
// and outlasts every test.
const std::vector<TownNpc> kTown{kBaker};

class NpcListTest : public FrameTest {
protected:
    NpcListTest() { openGameScene("probe"); }
    NpcList& open(std::span<const TownNpc> npcs = kTown) {
        NpcList& list = NpcList::openNpcList(*engine.scenes.current(),
                                             {.frame = frame,
                                              .npcTable = state.npcTable,
                                              .adventure = state.advbox.slot(1),
                                              .conversations = topics,
                                              .sendNpcStates = [this] { ++reports; },
                                              .npcs = npcs},
                                             [this] { ++closes; });
        list.show();
        tick();
        return list;
    }
    std::vector<std::string> labels(const NpcList& list) const {
        std::vector<std::string> texts;
        for (const Button* topic : list.topics()) texts.push_back(topic->label()->text());
        return texts;
    }

    PlayedTopics topics;
    int reports = 0;
    int closes = 0;
};

TEST_F(NpcListTest, PortraitsAndTopicsFollowTheStatesAtTheMoment) {
    // A state of 0 is a state; without the won level only the first portrait and topic hold.
    state.npcTable.set("baker1", 0);
    NpcList& first = open();
    EXPECT_EQ(first.portraits().size(), 1U);
    click(*first.portraits()[0]);
    EXPECT_EQ(labels(first), (std::vector<std::string>{state.texts.translate("Elder_TopicPast")}));
    first.hide();
    tick();

    state.advbox.slot(1).set("spidercaves1d0", 1);
    NpcList& second = open();
    ASSERT_EQ(second.portraits().size(), 2U) << "both states hold, the last one first";
    // Portrait 1 belongs to kBakerMet, the first state declared, because the portraits run in
    // reverse. The two checks below show that choosing one portrait leaves the other untoggled.
    click(*second.portraits()[1]);
    EXPECT_TRUE(second.portraits()[1]->isToggled());
    EXPECT_FALSE(second.portraits()[0]->isToggled());
    const std::vector<std::string> both{state.texts.translate("Elder_TopicPast"),
                                        state.texts.translate("Wizard_TopicOffer")};
    // Topics keep the order in which they were declared, unlike the portraits. Wizard_TopicWork is
    // left out because it needs baker1 at 1.
    EXPECT_EQ(labels(second), both);
    click(*second.portraits()[0]);
    EXPECT_EQ(labels(second), both) << "each portrait of the NPC opens the same topics, once";
}

TEST_F(NpcListTest, NoStateMeansNoPortrait) {
    // baker1 was never set here, and a missing value does not count as state 0.
    EXPECT_TRUE(open().portraits().empty());
}

TEST_F(NpcListTest, APlayedTopicReportsTheStatesAndClosesTheListOnce) {
    state.npcTable.set("baker1", 0);
    NpcList& list = open();
    click(*list.portraits()[0]);
    click(*list.topics()[0]);
    EXPECT_EQ(topics.played, std::vector<std::string>{"Elder_TopicPast"});
    // Starting a topic does not close the list. The report and the close follow from finish(),
    // which stands for the end of the conversation.
    EXPECT_EQ(closes, 0);
    topics.finish();
    tick();
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(frame.popups.top(), nullptr);
}

TEST_F(NpcListTest, TheDeselectKeyOrATapBesideItClosesItOnceAndATapOnItDoesNot) {
    state.npcTable.set("baker1", 0);
    NpcList& first = open();
    click(*first.portraits()[0]);
    EXPECT_EQ(closes, 0) << "a tap on the list keeps it";
    EXPECT_TRUE(frame.popups.closeLastPopup());
    tick();
    EXPECT_EQ(closes, 1);

    open();
    // The point is 5 units in from the right edge and 5 along y, which lies beside the list.
    click(Vec2{frame.screen.width() - 5, 5});
    wait(1000);
    // closes carries on from the first list, so 2 means one close for each of them. No topic was
    // played, so nothing was reported.
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(reports, 0);
}

TEST_F(NpcListTest, ATopicThatCannotBePlayedLeavesTheListAsItWas) {
    state.npcTable.set("baker1", 0);
    topics.canPlay = false;
    NpcList& list = open();
    click(*list.portraits()[0]);
    click(*list.topics()[0]);
    EXPECT_EQ(closes, 0);
    click(*list.portraits()[0]);
    EXPECT_EQ(list.topics().size(), 1U) << "no shade stayed over the list";
}

class NpcListPictures : public NpcListTest, public testing::WithParamInterface<const char*> {
protected:
    // The list is given a span of the library's people, so the library is a fixture member and
    // lives as long as the test.
    ContentLibrary library{assets};
};

TEST_P(NpcListPictures, TheTownsPeopleWithTheElderChosen) {
    state.databox.set("language", GetParam());
    // Of the whole town, just these two keys get a state, which yields the two portraits expected
    // below.
    state.npcTable.set("elder1", 2);
    state.npcTable.set("d_wizard1", 2);
    NpcList& list = open(library.story().npcs_in_town);
    ASSERT_EQ(list.portraits().size(), 2U);
    click(*list.portraits()[0]);
    EXPECT_EQ(list.topics().size(), 1U);
    saveScreenshot(*this, std::string("npc_list_") + GetParam());
}

INSTANTIATE_TEST_SUITE_P(Languages, NpcListPictures, testing::Values("english", "russian"));

}  // namespace
}  // namespace drunvald
