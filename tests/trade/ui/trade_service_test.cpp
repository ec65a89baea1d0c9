// The trade's commands as the request layer carries them, answered by hand.

#include "trade/ui/trade_service.h"

#include <gtest/gtest.h>

#include "tests/chat/ui/chat_client.h"

namespace drunvald {
namespace {

// Here the test itself plays the server: requests stay open in the fake HTTP layer until answered,
// so it can also leave one hanging.
struct TradeServiceTest : testing::Test {
    TradeServiceTest() {
        game.enterChat();
        answerAll("ENTERED17||1||0||2024-05-01 12:01&&System");
    }
    // An answer may cause a new request, so the loop runs until none is open. The tick then lets
    // the game act on the answers.
    void answerAll(const std::string& text) {
        while (game.fakes.http.openCount() > 0) game.fakes.http.answer({.status = HttpReply::kOk, .text = text});
        game.tick(1);
    }
    // The search starts at an index, so that requests from earlier steps cannot satisfy it. It
    // must not exceed the number of requests.
    bool hasSent(std::string_view command, size_t from) const {
        const auto& sent = game.fakes.http.requests;
        return std::any_of(sent.begin() + static_cast<std::ptrdiff_t>(from), sent.end(),
                           [&](const HttpRequest& request) { return request.body.find(command) != std::string::npos; });
    }

    ChatClient game{"ann|4f"};
    TradeService trade{{.frame = game.frame, .requests = game.requests, .items = game.items, .upload = game.upload}};
};

// The scene has one open request: a quiet one that the server never answers must not hold the chat's polls.
TEST_F(TradeServiceTest, AnUnansweredQuietCommandIsGivenUpAndTheChatPollsAgain) {
    for (const auto& send :
         std::vector<std::function<void(TradeService&)>>{[](TradeService& service) { service.sendTradeReq("bob"); },
                                                         [](TradeService& service) { service.cancelTradeRequest(); }}) {
        // The command goes out next, so this is its index, and before + 1 skips it in the search
        // for the poll.
        const size_t before = game.fakes.http.requests.size();
        send(trade);
        ASSERT_EQ(game.fakes.http.openCount(), 1U);
        game.wait(10'100);
        EXPECT_EQ(game.fakes.http.openCount(), 0U) << game.fakes.http.requests[before].body;
        game.wait(ChatPanel::kPollMs);
        EXPECT_TRUE(hasSent("FETCH", before + 1)) << game.fakes.http.requests[before].body;
        // Leaves nothing open, so the second command again finds openCount at 1.
        answerAll("");
    }
}

TEST_F(TradeServiceTest, AnAnswerThatIsNoReplyShowsTheNetworkErrorWithTheTextAsItCame) {
    // The expected message stays English although the language is German.
    game.state.databox.set("language", "german");
    trade.sendTradeReq("bob");
    game.fakes.http.answer({.status = 500, .text = "(Internal Server Error)"});
    game.tick(2);
    EXPECT_NE(game.findText("Network error! Please try again.(Internal Server Error)"), nullptr);
}

}  // namespace
}  // namespace drunvald
