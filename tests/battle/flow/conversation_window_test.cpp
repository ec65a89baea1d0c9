/*
 * Plays the story's real conversations in their window, and a failing cut-scene, and checks the
 * steps shown, what the answers write to the table of townsmen, and that texts and pictures exist.
 * open() puts the shade, starts a conversation and lets a tick pass; click() then taps answers by
 * their translated text. The callbacks made by note() leave a word in notes, which tells how a
 * conversation or cut-scene ended. The state and the shade serve a whole test, so a later
 * conversation starts on what earlier ones left.
 */
#include <set>

#include <gtest/gtest.h>

#include "battle/flow/cutscene_player.h"
#include "content/content_library.h"
#include "story/town_npcs.h"
#include "tests/battle/flow/flow_fixture.h"
#include "tests/support/frame_test.h"
#include "tests/support/screenshots.h"

namespace drunvald {

/// The window as the player sees it, with the real pictures and texts, over a movement shade.
class ConversationWindowTest : public FrameTest {
protected:
    // The name has to be one of the conversations of the latest cut-scene. That table is loaded on
    // the first call and kept for later ones.
    ConversationWindow& open(std::string_view name) {
        shade.put();
        if (!latest) latest = library.cutscene(library.story().latestCutscene);
        ConversationWindow* window = startNewConversation(
            view, services, {latest->conversations.find(name)->second, latest->commonTexts, "?", note("done")});
        tick();
        return *window;
    }
    // The callback writes into this fixture, so it may be called only while the test lives.
    std::function<void()> note(std::string what) {
        return [this, what] { notes.push_back(what); };
    }

    ContentLibrary library{assets};
    std::optional<CutsceneTable> latest;
    // The order of these members matters, as they are set up from top to bottom: the shade needs
    // the view, and the services need the shade.
    Group& view = engine.root.add<Group>();
    MovementShade shade{view, frame.screen};
    std::vector<std::string> notes;
    ConversationWindow::Services services{
        .frame = frame, .shade = shade, .npcTable = state.npcTable, .endLevelWin = note("won")};
};

TEST_F(ConversationWindowTest, AnswersAreTappedThroughTheShadeAndTheLastOneDecides) {
    ConversationWindow& window = open("conversation2");
    // The partner stays unknown until the player asks who he is; the answer below changes his
    // picture.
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
    // The conversation's own callback ran, once, and the one for winning the level did not.
    EXPECT_EQ(notes, std::vector<std::string>{"done"});
    EXPECT_EQ(findText(frame.translate("Finally2")), nullptr);
}

/// A window opened on 16:9 stays whole and in the middle when the window turns 4:3, its answers too.
TEST_F(ConversationWindowTest, KeepsItsShareOfTheScreenWhenTheWindowChangesItsShape) {
    ConversationWindow& window = open("conversation2");
    engine.window.reportChange({1024, 768}, WindowMode::Normal);
    tick();
    // Measured from what is drawn after the change, so a window that kept its 16:9 place would
    // stick out on the right or sit off the middle.
    const Bounds drawn = window.contentBounds();
    EXPECT_GE(drawn.xMin, 0);
    EXPECT_LE(drawn.xMax, frame.screen.width());
    EXPECT_NEAR(drawn.centre().x, frame.screen.centre().x, 0.05 * frame.screen.width());
    click(frame.translate("Keeper_Who1"));
    EXPECT_EQ(window.partner().file()->path, "images/npc/beacon_keeper.png") << "the answer is still where it is drawn";
}

TEST_F(ConversationWindowTest, ScreenshotsInGermanAndRussian) {
    state.databox.set("language", "german");
    open("conversation1");
    click(frame.translate("Marble_What1"));
    saveScreenshot(*this, "conversation_mountaineer_de");
    click(frame.translate("Marble_NotYet1"));
    // Putting the partner off writes nothing to the table, unlike the answer that hands over the
    // marble.
    EXPECT_TRUE(state.npcTable["marble1"].isNull());

    // The language changes while the game runs, and the next window has to take it up without a
    // new start.
    state.databox.set("language", "russian");
    ConversationWindow& window = open("conversation2");
    // The answer is chosen by its number here and not by its text, and must lead to the step with
    // three answers.
    window.choose(1);
    saveScreenshot(*this, "conversation_choice_ru");
    EXPECT_EQ(window.answers().size(), 3U);
}

/// The plate under a townsman's picture spells his name as his lines do, in Cyrillic for a Russian player.
TEST_F(ConversationWindowTest, TheNamePlateSpellsTheTownsmansNameInThePlayersLanguage) {
    struct Case {
        std::string_view npc;
        std::string_view language;
        std::string_view shown;
    };
    for (const Case& c :
         {Case{"elder_trabarg", "russian", "Трабарг"}, Case{"disenchanter_ifarihm", "russian", "Ифарим"},
          Case{"elder_trabarg", "english", "Trabarg"}}) {
        SCOPED_TRACE(std::string(c.npc) + " in " + std::string(c.language));
        state.databox.set("language", c.language);
        const StartingConversation& npc = *library.story().startingConversation(c.npc);
        shade.put();
        ConversationWindow* window =
            startNewConversation(view, services, {npc.conversations.front(), npc.commonTexts, npc.name, note("done")});
        tick();
        EXPECT_TRUE(findText(c.shown));
        // In English the plate may show the very name that the table holds, so only for Russian
        // can its absence be asked.
        if (c.language == "russian") {
            EXPECT_FALSE(findText(npc.name));
        }
        // The old window has to be gone before the next round, or its plate could be found in
        // place of the new one.
        window->remove();
        tick();
    }
}

/// A guardian whose walk breaks, as a cut-scene step that fails.
struct BrokenGuardian final : FlowGuardian {
    bool isAlive() const override { return true; }
    // The guardian counts as alive, so the walk is tried and throws. The text thrown here comes
    // back in the log line that the cut-scene test compares.
    bool walkTo(Vec2, std::function<void()>) override { throw std::runtime_error("the guardian has no figure"); }
    void placeAt(Vec2) override {}
    void face(int) override {}
    void deselectAbility() override {}
    GuardianRecord record() const override { return {}; }
    std::optional<double> demonDetection() const override { return std::nullopt; }
};

TEST_F(ConversationWindowTest, AFailedCutsceneStepAsksToLeaveAndEitherAnswerWinsTheLevel) {
    // An empty scene is enough to stand for the battle: the shade and the alert only need a scene
    // to lie in.
    engine.scenes.define("game", [](Group& parent) -> Scene& { return parent.add<Scene>(); });
    engine.scenes.gotoScene("game");
    tick();
    // As in a battle, the shade and the alert lie in the scene, the alert above the shade.
    Scene& stage = *engine.scenes.current();
    MovementShade sceneShade{stage, frame.screen};
    const Grid grid(sketch({"S......E"}), 80);
    const std::optional<CutsceneTable> table = library.cutscene(library.story().latestCutscene);
    ASSERT_TRUE(table);
    FakeScene scene;
    BrokenGuardian guardian;
    scene.guardianHere = &guardian;
    FakeCamera camera;
    for (const std::string_view answer : {"Cancel", "OK"}) {
        SCOPED_TRACE(answer);
        // Each round starts with empty notes and a player of its own, so the single "won" below
        // belongs to this answer.
        notes.clear();
        CutscenePlayer player({.scene = scene,
                               .camera = camera,
                               .shade = sceneShade,
                               .frame = frame,
                               .view = stage,
                               .grid = grid,
                               .npcTable = state.npcTable,
                               .endLevelWin = note("won")});
        player.playCutScene(*table);
        // Time for two fades and a little more, after which the step has failed and the alert is
        // up.
        wait(CutscenePlayer::kFadeTime * 2 + 100);
        ASSERT_TRUE(
            findText("Error G006\n\nLeave current Stage?\n\nPlease notify the support if this error keeps "
                     "happening to you."));
        // The failure alone must not end the level; that waits for the answer.
        EXPECT_TRUE(notes.empty());
        click(answer);
        wait(300);
        EXPECT_EQ(notes, std::vector<std::string>{"won"});
        EXPECT_FALSE(player.isPlaying());
    }
    // The failed steps are in the log, as they should be; the driver would take them for faults of the test.
    ASSERT_EQ(fakes.log.errors().size(), 1U);  // the same error, twice
    EXPECT_EQ(fakes.log.errors().front(), "A cut-scene step failed: the guardian has no figure");
    fakes.log = Log();
}

/// Every line of the story is written in every language (a missing one is logged, which fails the test), every
/// picture is drawn, and every point of a cut-scene that opens a conversation finds it.
TEST_F(ConversationWindowTest, EveryLineOfTheStoryIsWrittenAndEveryConversationFound) {
    // Checks one step. A step's key is also the key of its text, so a text is asked for only where
    // the answer leads to a step of the conversation or a shared one. Any other value of next is
    // left alone, and so is a step without a picture.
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
        // The first step is held apart from the others, so the loop below would miss it.
        checkSteps(conversation.start, conversation.steps, shared);
        for (const auto& [key, step] : conversation.steps) checkSteps(step, conversation.steps, shared);
        // Shared steps are checked again with every conversation, because their answers may lead
        // to a step that only this conversation has.
        for (const auto& [key, step] : shared) checkSteps(step, conversation.steps, shared);
    };

    const StoryTable& story = library.story();
    const std::optional<CutsceneTable> table = library.cutscene(story.latestCutscene);
    ASSERT_TRUE(table);
    std::set<std::string> opened;
    for (const CutsceneWalk& walk : table->guardianPath) {
        for (const CutscenePoint& point : walk.points) {
            if (!point.conversationID) continue;
            EXPECT_TRUE(table->conversations.contains(*point.conversationID)) << *point.conversationID;
            opened.insert(*point.conversationID);
        }
    }
    // Every opened name is in the table and counts once, however often it is opened. Equal numbers
    // therefore mean that no conversation is left which no point opens.
    EXPECT_EQ(opened.size(), table->conversations.size());
    for (const auto& [name, conversation] : table->conversations) checkConversation(conversation, table->commonTexts);

    // The loop below names its two keys itself. This count fails when a third is added to the
    // story, which would otherwise go unchecked.
    EXPECT_EQ(story.startingConv.size(), 2U);
    for (const std::string_view key : {kElderIntroduction, kDisenchanterIntroduction}) {
        const StartingConversation* npc = story.startingConversation(key);
        ASSERT_NE(npc, nullptr) << key;
        for (const Conversation& conversation : npc->conversations) checkConversation(conversation, npc->commonTexts);
    }
    ASSERT_EQ(story.npcs_in_town.size(), 2U);
    for (const TownNpc& npc : story.npcs_in_town) {
        // A townsman needs his first conversation as well as his topics, and both are found by the
        // same key.
        EXPECT_TRUE(story.startingConversation(npc.key)) << npc.key << " is introduced";
        for (const TownNpc::Topic& topic : npc.conversations) {
            EXPECT_TRUE(state.texts.find(topic.description)) << topic.description;
            checkConversation(topic.conversation, npc.commonTexts);
        }
        for (const TownNpc::Portrait& portrait : npc.states) EXPECT_TRUE(engine.images.exists(portrait.image));
    }
}

}  // namespace drunvald
