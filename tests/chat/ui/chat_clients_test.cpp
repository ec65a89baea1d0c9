// Two players' games against one stand-in: public and private lines, non-Latin text and an item link.

#include "items/item_string.h"
#include "items/ui/item_popup.h"
#include "tests/chat/ui/chat_client.h"
#include "tests/standin/server_fixture.h"
#include "tests/support/screenshots.h"

namespace drunvald {
namespace {

constexpr std::string_view kSword = "YD817;YT1;YS1;YR3;YA2;YV10;YU2;ST4;HP12;YL1;";
/// Long enough for every client's poll timer to tick.
constexpr double kPollWait = 4500;

class ChatClientsTest : public standin::ServerTest {
protected:
    ChatClient::Server server() {
        return [this](const HttpRequest& request) {
            const standin::ServerReply reply = post(request.url, request.body);
            return HttpReply{.status = reply.status, .text = reply.text};
        };
    }
    /// Both games wait the same time, as two machines would.
    void waitBoth(double milliseconds) {
        constexpr double kSlice = 100;
        for (int slice = 0; slice * kSlice < milliseconds; ++slice) {
            ann.wait(kSlice);
            bob.wait(kSlice);
        }
    }

    double start = clock.now = 1714567800;
    std::string annCredential = account("ann");
    std::string bobCredential = account("bob");
    ChatClient ann{annCredential, server()};
    ChatClient bob{bobCredential, server()};
};

TEST_F(ChatClientsTest, PublicAndPrivateLinesWithAnItemLinkGoFromOneGameToTheOther) {
    db.execute("INSERT INTO items (uid, account_id, text) VALUES ('817', 1, ?)", {std::string(kSword)});
    ann.enterChat();
    bob.enterChat();
    waitBoth(500);

    ann.say("Привет, look: ID<817>");
    EXPECT_EQ(ann.panel().inputField()->text(), "");
    waitBoth(kPollWait);
    const std::vector<std::string> seen = bob.shownLines();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].starts_with("[")) << seen[0];
    EXPECT_NE(seen[0].find("ann: Привет, look: ["), std::string::npos) << seen[0];
    EXPECT_EQ(ann.shownLines(), seen);

    // The link opens the item, to be looked at only.
    const Group& line = *bob.panel().messageGroups().front();
    bob.click(*line.topChild());
    bob.tick(2);
    const auto* popup = dynamic_cast<const ItemPopup*>(bob.frame.popups.top());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->item().uid, stringToItem(kSword)->uid);
    EXPECT_EQ(popup->params().removable, false);
    saveScreenshot(bob, "chat_item_popup");
    bob.frame.popups.closeLastPopup();
    bob.tick(10);

    // A private line from the sender menu, read on the other side's private tab.
    const DisplayObject* name = nullptr;
    for (const DisplayObject& child : line) {
        if (const auto* text = dynamic_cast<const Text*>(&child); text && text->text() == "ann: ") name = text;
    }
    ASSERT_NE(name, nullptr);
    bob.click(*name);
    bob.tick(2);
    bob.click("PM");
    EXPECT_EQ(bob.panel().inputField()->text(), "@1@ann ");
    // The menu's shade fades before the next tap counts.
    bob.wait(500);
    bob.say(bob.panel().inputField()->text() + "Ёжик в тумане");
    waitBoth(500);
    ann.click(*ann.panel().tabButton(0, false));
    waitBoth(500);
    const std::vector<std::string> privateLines = ann.shownLines();
    ASSERT_FALSE(privateLines.empty());
    EXPECT_NE(privateLines.back().find("bob: Ёжик в тумане"), std::string::npos) << privateLines.back();
    // The history keeps the lines as they came, escaped.
    EXPECT_NE(ann.state.chatbox["pm_chat"].toText().find("&&bob_1&&@ann +"), std::string::npos);

    saveScreenshot(ann, "chat_private_en");
    ann.state.databox.set("language", "russian");
    ann.engine.scenes.gotoScene("level_select");
    ann.tick(2);
    ann.enterChat();
    waitBoth(500);
    saveScreenshot(ann, "chat_private_ru");
    ann.click(*ann.panel().tabButton(1, false));
    waitBoth(500);
    saveScreenshot(ann, "chat_general_ru");
}

TEST_F(ChatClientsTest, NoRequestGoesOutOnceTheSceneIsLeft) {
    ann.enterChat();
    waitBoth(kPollWait);
    const size_t before = ann.fakes.http.requests.size();
    EXPECT_GE(before, 2u);
    ann.engine.scenes.gotoScene("level_select");
    ann.tick(2);
    ann.wait(3 * kPollWait);
    EXPECT_EQ(ann.fakes.http.requests.size(), before);
    // The channel chosen last is the one shown next time.
    ann.enterChat();
    ann.wait(500);
    ann.click(*ann.panel().tabButton(2, false));
    ann.engine.scenes.gotoScene("level_select");
    ann.tick(2);
    ann.enterChat();
    ann.tick(2);
    EXPECT_TRUE(ann.fakes.http.requests.back().body.find("%%ENTER%%2%%") != std::string::npos);
}

}  // namespace
}  // namespace drunvald
