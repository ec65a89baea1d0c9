// The chat inside a battle: built only when the settings ask for it, small and faded, polling slowly, and steered
// by the battle's keys and its selection overlay.

#include <algorithm>

#include "battle/input/battle_input.h"
#include "frame/state/texts.h"
#include "tests/battle/scene/battle_scene_fixture.h"
#include "tests/support/screenshots.h"

namespace drunvald {
namespace {

class BattleChatTest : public BattleSceneTest {
protected:
    BattleChatTest() {
        state.globalData.loggedIn = true;
        engine.scenes.define(BattleScene::kName, [this](Group& parent) -> Scene& {
            return parent.add<BattleScene>(
                frame, requests,
                BattleScene::Services{
                    .account = account,
                    .items = items,
                    .parts = {
                        .chat = ChatServices{.frame = frame,
                                             .requests = requests,
                                             .items = {.frame = frame, .requests = items, .upload = account.upload}}}});
        });
    }

    size_t chatRequests(std::string_view command) const {
        const std::string marker = "%%" + std::string(command) + "%%";
        return std::ranges::count_if(fakes.http.requests, [&marker](const HttpRequest& request) {
            return request.body.find(marker) != std::string::npos;
        });
    }
};

TEST_F(BattleChatTest, TheSettingDecidesWhetherTheBattleShowsTheChat) {
    state.databox.set("showIngameChat", false);
    BattleScene& without = enter();
    EXPECT_EQ(without.chat(), nullptr);
    EXPECT_EQ(chatRequests("ENTER"), 0u);
    EXPECT_FALSE(without.activateChatInput());
}

TEST_F(BattleChatTest, TheBattleChatIsSmallFadedAndPollsEveryTenSeconds) {
    state.databox.set("showIngameChat", true);
    state.databox.set("chatSize", 100);
    BattleScene& battle = enter();
    ChatPanel* chat = battle.chat();
    ASSERT_NE(chat, nullptr);
    EXPECT_DOUBLE_EQ(chat->xScale, 0.6);
    EXPECT_DOUBLE_EQ(chat->alpha, 0.75);
    EXPECT_TRUE(chat->isVisible);
    EXPECT_EQ(chatRequests("ENTER"), 1u);
    fakes.http.answer("ENTERED17||1||0||2024-05-01 12:01&&System");
    tick(2);

    wait(ChatPanel::kPollMs + 500);
    EXPECT_EQ(chatRequests("FETCH"), 0u) << "the chat screen's pace is not the battle's";
    wait(BattleScene::kChatPollMs - ChatPanel::kPollMs);
    EXPECT_EQ(chatRequests("FETCH"), 1u);
    EXPECT_TRUE(battle.activateChatInput());
}

// The battle is built behind the loading scene, which sends nothing, so the chat joins its channel on its first poll.
TEST_F(BattleChatTest, ABattleBuiltBehindTheLoadingSceneStillJoinsItsChat) {
    state.databox.set("showIngameChat", true);
    enterThroughTheLoadingScene();
    ASSERT_EQ(current(), BattleScene::kName);
    ChatPanel* chat = scene().chat();
    ASSERT_NE(chat, nullptr);
    wait(BattleScene::kChatPollMs);
    ASSERT_EQ(chatRequests("ENTER"), 1u);
    fakes.http.answer("ENTERED17||1||1||2024-05-01 12:01&&System||2024-05-01 12:02&&Korrin&&anyone for the caves?&&88");
    tick(2);
    EXPECT_EQ(chat->messageGroups().size(), 1u);
    wait(BattleScene::kChatPollMs);
    EXPECT_EQ(chatRequests("ENTER"), 1u) << "a joined chat fetches";
    EXPECT_EQ(chatRequests("FETCH"), 1u);
}

// The input row lies at the screen's foot, so a Send button taller than the row would lose its bottom edge. Flattened
// to the row, it keeps its width, so that a long word such as the Russian one stays as large as the row allows.
TEST_F(BattleChatTest, TheSendButtonFitsTheInputRowAtTheFootOfTheScreen) {
    state.databox.set("showIngameChat", true);
    for (const Language& language : kLanguages) {
        state.databox.set("language", std::string(language.value));
        ChatPanel& chat = *enter().chat();
        const Bounds field = chat.inputField()->contentBounds();
        const Bounds send = chat.sendButton()->contentBounds();
        EXPECT_LE(send.yMax, frame.screen.height()) << language.value;
        EXPECT_GE(send.yMin, field.yMin - 0.5) << language.value;
        EXPECT_LE(send.yMax, field.yMax + 0.5) << language.value;
        EXPECT_GT(send.xMin, field.xMax) << language.value << ": the button stands beside the field";
        EXPECT_GT(chat.sendButton()->label()->contentBounds().height(), 0.45 * field.height()) << language.value;
    }
}

// The town opens on the guardian at the market square: the chat at the foot of the screen leaves every plot in view
// free to be tapped, in a wide window and in a squarer one.
TEST_F(BattleChatTest, InTheTownTheChatCoversNoPlotInTheFirstView) {
    state.databox.set("showIngameChat", true);
    state.npcTable.set("elder1", 2);
    for (const Size window : {Size{1280, 720}, Size{1024, 768}}) {
        engine.window.reportChange(window, WindowMode::Normal);
        BattleScene& town = enterWith(levelSceneParams("0", 0, 1, 0));
        tick(3);
        ASSERT_NE(town.chat(), nullptr);
        const Bounds chat = town.chat()->contentBounds();
        const std::vector<BoardElement*> plots = blocksInView(kTownSpotId);
        for (const BoardElement* plot : plots) {
            EXPECT_FALSE(overlap(plot->contentBounds(), chat)) << "the plot at " << plot->cell.i << "," << plot->cell.j
                                                               << " in " << window.width << "x" << window.height;
        }
        EXPECT_GT(plots.size(), 2U);
        engine.scenes.gotoScene("level_select");
        tick(3);
    }
}

TEST_F(BattleChatTest, TheHideKeyTheSelectionAndTheEndOfTheBattleReachTheChat) {
    state.databox.set("showIngameChat", true);
    BattleScene& battle = enter();
    Ref<ChatPanel> chat = battle.chat();
    ASSERT_TRUE(chat);
    ASSERT_TRUE(battle.guardian());
    wait(BattleInput::kLateDelay + 100);  // the battle takes keys a moment after it starts
    pressKey("c");
    EXPECT_TRUE(chat->isMinimized());
    EXPECT_FALSE(chat->isVisible);
    pressKey("c");
    EXPECT_FALSE(chat->isMinimized());
    EXPECT_TRUE(chat->isVisible);

    // An element's overlay takes the chat's place while the element is selected.
    Board& board = *battle.board();
    const auto spot = std::ranges::find_if(
        board.blocks(), [](const Ref<BoardElement>& element) { return element && element->id == kBuildingSpotId; });
    ASSERT_NE(spot, board.blocks().end());
    board.selectElement(**spot);
    tick();
    EXPECT_FALSE(chat->isVisible);
    board.deselectElement();
    tick();
    EXPECT_TRUE(chat->isVisible);

    engine.scenes.gotoScene("level_select");
    tick(2);
    const size_t fetches = chatRequests("FETCH");
    wait(3 * BattleScene::kChatPollMs);
    EXPECT_EQ(chatRequests("FETCH"), fetches) << "a battle that has ended polls no more";
}

/// The battle with its chat, with a few lines in it, in English and in German, to be looked at.
TEST_F(BattleChatTest, PictureOfABattleWithItsChat) {
    if (!screenshotFolder()) GTEST_SKIP() << "DRUNVALD_SCREENSHOTS names no folder for the pictures";
    state.databox.set("showIngameChat", true);
    for (const char* language : {"english", "german"}) {
        state.databox.set("language", language);
        state.texts.initializeLanguage();
        enter();
        fakes.http.answer(
            "ENTERED17||1||2||2024-05-01 12:01&&System||2024-05-01 12:02&&Korrin&&anyone for the caves?&&88"
            "||2024-05-01 12:03&&Maelis&&on my way&&90");
        wait(3000);
        saveScreenshot(*this, std::string("battle_chat_") + language);
        engine.scenes.gotoScene("level_select");
        tick(3);
    }
}

}  // namespace
}  // namespace drunvald
