// The panel against a server answered by hand: when requests go out and what each outcome does.

#include <gtest/gtest.h>

#include "tests/chat/ui/chat_client.h"
#include "tests/support/screenshots.h"

namespace drunvald {
namespace {

std::string line(int index) {
    return "2024-05-01 12:" + std::to_string(index % 60) + "&&Korrin_" + std::to_string(index % 12) + "&&line " +
           std::to_string(index) + "&&88";
}

class ChatPanelTest : public testing::Test {
protected:
    ChatPanelTest() {
        game.enterChat();
        game.fakes.http.answer("ENTERED17||1||0||2024-05-01 12:01&&System");
        game.tick(2);
    }

    std::string lastBody() const { return game.fakes.http.requests.back().body; }
    size_t sent() const { return game.fakes.http.requests.size(); }
    ChatPanel& panel() { return game.panel(); }
    /// Runs to the next poll step.
    void nextPoll() { game.wait(ChatPanel::kPollMs); }

    ChatClient game{"ann|s1"};
};

TEST_F(ChatPanelTest, PollsOnlyWhileNotPausedAndNeverTwiceWithinTheGuard) {
    EXPECT_EQ(lastBody(), "B%%ann|s1%%ENTER%%1%%E");
    nextPoll();
    EXPECT_EQ(lastBody(), "B%%ann|s1%%FETCH%%17;;0%%E");
    game.fakes.http.answer("NOMSG||False");
    game.tick();
    const size_t fetches = sent();
    panel().pollChat();  // straight after a step: the timer's guard is not the poll step's own
    game.fakes.http.answer("NOMSG||False");
    game.wait(ChatPanel::kPollGuardMs - 500);
    EXPECT_EQ(sent(), fetches + 1);

    panel().inputField()->setText("see you;;later");
    panel().sendButtonPressed();
    EXPECT_EQ(panel().inputField()->text(), "see you;;later");
    EXPECT_FALSE(panel().isPaused());
    panel().inputField()->setText("");
    panel().sendButtonPressed();
    EXPECT_FALSE(panel().isPaused());
    EXPECT_EQ(sent(), fetches + 1);
}

// A send that the request layer does not take stays queued and in the input line; every outcome of one that went out
// lets fetching go on.
TEST_F(ChatPanelTest, AMessageNotTakenStaysQueuedAndEveryOutcomeEndsThePause) {
    nextPoll();
    ASSERT_EQ(lastBody(), "B%%ann|s1%%FETCH%%17;;0%%E");
    // The open fetch already holds a follow-up, so a further quiet request is dropped.
    game.requests.createRequest(
        {.key = "other", .path = "/game/ping/", .body = "B ann|s1 none E", .noWaitPopup = true});
    panel().inputField()->setText("hello");
    panel().sendButtonPressed();
    EXPECT_TRUE(panel().isPaused());
    EXPECT_EQ(panel().pendingMessage(), "B%%ann|s1%%MSG%%17;;0;;hello%%E");
    EXPECT_EQ(panel().inputField()->text(), "hello");

    game.fakes.http.answer("NOMSG||False");
    game.tick();
    game.fakes.http.answer("OK");
    game.tick();
    nextPoll();
    EXPECT_EQ(lastBody(), "B%%ann|s1%%MSG%%17;;0;;hello%%E");
    EXPECT_FALSE(panel().pendingMessage());
    EXPECT_EQ(panel().inputField()->text(), "");

    game.fakes.http.answer("MSGNOK");
    game.tick();
    EXPECT_FALSE(panel().isPaused());
    EXPECT_NE(game.findText("Message not accepted by the server."), nullptr);

    // No answer at all: the give-up also ends the pause.
    panel().inputField()->setText("anyone?");
    panel().sendButtonPressed();
    EXPECT_EQ(lastBody(), "B%%ann|s1%%MSG%%17;;0;;anyone?%%E");
    game.wait(10'500);
    EXPECT_FALSE(panel().isPaused());
    nextPoll();
    EXPECT_EQ(lastBody(), "B%%ann|s1%%FETCH%%17;;0%%E");

    // A failed exchange, and a command's answer, likewise.
    game.fakes.http.answer("NOMSG||False");
    game.tick();
    for (const HttpReply& reply : {HttpReply{.status = HttpReply::kNoAnswer}, HttpReply{.status = 500, .text = "NOK"},
                                   HttpReply{.status = 200, .text = "CMDOK"}}) {
        panel().inputField()->setText("/who");
        panel().sendButtonPressed();
        ASSERT_TRUE(panel().isPaused());
        game.fakes.http.answer(reply);
        game.tick();
        EXPECT_FALSE(panel().isPaused()) << reply.status;
    }
}

TEST_F(ChatPanelTest, TheViewHoldsARingOfLinesAndARefillShowsTheChosenChat) {
    std::string reply = "MSGOK202||17";
    for (int index = 1; index <= 202; ++index) reply += "||" + line(index);
    panel().onReplyForTest(reply);
    ASSERT_EQ(panel().messageGroups().size(), ChatPanel::kRingSize);
    EXPECT_EQ(game.shownLines().front().substr(8), "Korrin: line 2");
    EXPECT_EQ(panel().session().activeChat()->curMsgID, 202);

    panel().chooseTab(2);
    EXPECT_EQ(lastBody(), "B%%ann|s1%%ENTER%%2%%E");
    game.fakes.http.answer("ENTERED18||2||3||2024-05-01 12:01&&System||" + line(1) + "||" + line(2) + "||" + line(3));
    game.tick(2);
    EXPECT_EQ(panel().messageGroups().size(), 3u);
    EXPECT_EQ(panel().messageGroups().front()->y, 50);
    panel().chooseTab(1);
    EXPECT_EQ(panel().messageGroups().size(), ChatPanel::kRingSize);
    EXPECT_EQ(lastBody(), "B%%ann|s1%%FETCH%%17;;202%%E");
    game.fakes.http.answer("NOMSG||True");
    game.tick();
    EXPECT_TRUE(game.state.globalData.pm_msg_waiting);
    saveScreenshot(game, "chat_ring_en");
}

// Lines come from other players; none of these may crash or draw more than it should.
TEST_F(ChatPanelTest, HostileLinesAreSkippedOrShownAsText) {
    std::string reply = "MSGOK9||17";
    for (const char* hostile :
         {"", "no fields", "2024-05-01 99:99&&x&&y", "d 1:2&&&&text", "d 1:2&&a_99999999999999999999_-5&&IT<junk>",
          "d 1:2&&a_1_2_+99999999-&&IT<YT16;YR1;YA1;>", "d 1:2&&a&&IT<", "d 1:2&&a&&../../etc/passwd&&-7",
          "\xff\xfe\xfd 1:2&&\xff&&\xff"}) {
        reply += "||" + std::string(hostile);
    }
    panel().onReplyForTest(reply);
    const std::vector<std::string> shown = game.shownLines();
    ASSERT_EQ(shown.size(), 5u);
    // The name and its shadow (an index without a colour), then the text.
    EXPECT_EQ(shown[0].substr(8), "aa: IT<junk>");
    EXPECT_EQ(shown[2].substr(8), "a: IT<");
}

TEST_F(ChatPanelTest, TheBattleSizeFollowsTheSettings) {
    struct Case {
        double chatSize, chatAlpha, scale, alpha;
    };
    for (const Case& c : {Case{50, 50, 0.4, 0.75}, Case{100, 0, 0.6, 0.5}, Case{0, 100, 0.2, 1}}) {
        game.state.databox.set("chatSize", c.chatSize);
        game.state.databox.set("chatAlpha", c.chatAlpha);
        ChatPanel& small = game.scene()->add<ChatPanel>(
            ChatServices{.frame = game.frame,
                         .requests = game.requests,
                         .items = {.frame = game.frame, .requests = game.items, .upload = game.upload}},
            ChatPanelParams{.view = *game.scene()});
        small.initialize(0.4, 10'000);
        EXPECT_DOUBLE_EQ(small.xScale, c.scale);
        EXPECT_DOUBLE_EQ(small.alpha, c.alpha);
        small.minimize();
        EXPECT_FALSE(small.isVisible);
        small.maximize();
        EXPECT_TRUE(small.isVisible);
        small.destroy();
        small.minimize();
        EXPECT_TRUE(small.isDestroyed());
        game.tick();
    }
}

// The battle's panel is a shrunken frame around rows, buttons and lines of the chat screen's size, so that they stay
// readable; only the setting of the size makes them larger or smaller.
TEST_F(ChatPanelTest, TheBattlePanelShrinksItsFrameButNotItsLinesOrLabels) {
    const auto make = [this](std::optional<double> scale) -> ChatPanel& {
        ChatPanel& made = game.scene()->add<ChatPanel>(
            ChatServices{.frame = game.frame,
                         .requests = game.requests,
                         .items = {.frame = game.frame, .requests = game.items, .upload = game.upload}},
            ChatPanelParams{.view = *game.scene(), .shownScale = scale.value_or(1)});
        made.initialize(scale);
        made.onReplyForTest(
            "ENTERED17||1||1||2024-05-01 12:02&&System||2024-05-01 12:02&&Korrin&&anyone for the caves?&&88");
        return made;
    };
    const auto height = [](const DisplayObject& object) { return object.contentBounds().height(); };
    ChatPanel& full = make(std::nullopt);
    ChatPanel& small = make(0.4);
    ASSERT_EQ(full.messageGroups().size(), 1u);
    ASSERT_EQ(small.messageGroups().size(), 1u);
    EXPECT_NEAR(small.messageView()->contentBounds().width(), 0.4 * full.messageView()->contentBounds().width(), 1);
    EXPECT_NEAR(height(*small.messageGroups().front()), height(*full.messageGroups().front()), 0.5);
    EXPECT_NEAR(height(*small.inputField()), height(*full.inputField()), 0.5);
    const Button* fullTab = full.tabButton(chat_channels::kTrade, false);
    const Button* smallTab = small.tabButton(chat_channels::kTrade, false);
    ASSERT_TRUE(fullTab && smallTab);
    EXPECT_NEAR(height(*smallTab), height(*fullTab), 0.5);
    full.destroy();
    small.destroy();
}

// The battle and the town keep their panel when the window changes its shape: at 4:3 it must not keep the width of
// 16:9, nor stand above the screen's foot, and the lines and the half-typed message stay.
TEST_F(ChatPanelTest, AfterAResizeTheBattlePanelIsTheOneThatTheNewScreenWouldBuild) {
    const auto near = [](Bounds a, Bounds b) {
        return std::abs(a.xMin - b.xMin) < 1e-6 && std::abs(a.xMax - b.xMax) < 1e-6 &&
               std::abs(a.yMin - b.yMin) < 1e-6 && std::abs(a.yMax - b.yMax) < 1e-6;
    };
    const auto make = [this]() -> ChatPanel& {
        ChatPanel& made = game.scene()->add<ChatPanel>(
            ChatServices{.frame = game.frame,
                         .requests = game.requests,
                         .items = {.frame = game.frame, .requests = game.items, .upload = game.upload}},
            ChatPanelParams{.view = *game.scene(), .shownScale = 0.4});
        made.initialize(0.4);
        made.onReplyForTest(
            "ENTERED17||1||1||2024-05-01 12:02&&System||2024-05-01 12:02&&Korrin&&anyone for the caves?&&88");
        return made;
    };
    ChatPanel& resized = make();
    resized.inputField()->setText("on my w");
    for (const Size window : {Size{1024, 768}, Size{2560, 1080}}) {
        game.engine.window.reportChange(window, WindowMode::Normal);
        game.tick();
        ChatPanel& fresh = make();
        const std::string size = std::to_string(int(window.width)) + "x" + std::to_string(int(window.height));
        EXPECT_TRUE(near(resized.messageView()->contentBounds(), fresh.messageView()->contentBounds())) << size;
        EXPECT_TRUE(near(resized.inputField()->contentBounds(), fresh.inputField()->contentBounds())) << size;
        EXPECT_TRUE(near(resized.sendButton()->contentBounds(), fresh.sendButton()->contentBounds())) << size;
        EXPECT_TRUE(near(resized.tabButton(chat_channels::kTrade, false)->contentBounds(),
                         fresh.tabButton(chat_channels::kTrade, false)->contentBounds()))
            << size;
        EXPECT_EQ(resized.messageGroups().size(), 1u) << size;
        EXPECT_EQ(resized.inputField()->text(), "on my w") << size;
        fresh.destroy();
    }
    resized.destroy();
}

// The scene's community button is the community's Discord invitation, with its form for a browser behind it; the
// other services' pages belong to the settings' community popup.
TEST(ChatSceneTest, TheCommunityButtonLeadsToTheDiscordInvitationOrItsWebForm) {
    struct Case {
        CommunityLink discord;
        std::set<std::string> unopenable;
        std::vector<std::string> opened;
    };
    const Case cases[] = {
        {{"discord://invite/drunvald", "https://discord.example/invite/drunvald"}, {}, {"discord://invite/drunvald"}},
        {{"discord://invite/drunvald", "https://discord.example/invite/drunvald"},
         {"discord://invite/drunvald"},
         {"https://discord.example/invite/drunvald"}},
        {{"", ""}, {}, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.discord.link);
        ChatClient game{"ann|s1"};
        game.links.community.at(0) = test.discord;
        game.links.community.at(1) = {"reddit://r/drunvald", "https://reddit.example/r/drunvald"};
        game.window.unopenable = test.unopenable;
        game.enterChat();
        EXPECT_EQ(game.findText("Reddit"), nullptr);
        if (test.opened.empty()) {
            EXPECT_EQ(game.findText("Discord"), nullptr) << "no button that leads nowhere";
            continue;
        }
        game.fakes.http.answer("ENTERED17||1||0||2024-05-01 12:01&&System");
        game.wait(2000);  // until the wait popup has let go of the screen
        if (test.unopenable.empty()) saveScreenshot(game, "chat_community_button");
        game.click("Discord");
        EXPECT_EQ(game.window.openedUrls, test.opened);
    }
}

}  // namespace
}  // namespace drunvald
