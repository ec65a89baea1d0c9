/*
 * Feeds server replies as text into a chat session and checks the chats it keeps and the effect it
 * returns for the panel to act on. A reply starts with its command, directly followed by a number,
 * and "||" separates the fields. Private lines also go into the chatbox, where a later session
 * finds them, so several tests build a second session over the same storage. Local time is passed
 * in as a fixed noon, which keeps the hour offsets predictable.
 */
#include <gtest/gtest.h>

#include "chat/chat_protocol.h"
#include "frame/state/game_state.h"
#include "online/account_journals.h"
#include "tests/fakes/fake_system.h"

namespace drunvald {
namespace {

constexpr TimeOfDay kNoon{12, 0};

// Builds a raw line as the server sends it. The minute is not padded, so 5 gives "12:5"; the
// session stores lines unparsed, so the tests can compare them as they are.
std::string line(int minute, std::string_view text) {
    return "2024-05-01 12:" + std::to_string(minute) + "&&Korrin_3&&" + std::string(text) + "&&88";
}

class ChatSessionTest : public testing::Test {
protected:
    FakeSystem game;
    GameState state{game.system};
    // The session writes through a reference to this flag, so it is declared first and outlives
    // the session.
    bool pmWaiting = false;
    ChatSession session{state.chatbox, pmWaiting};
};

TEST(ChatBody, FramesCommandsAndRefusesSeparators) {
    // "%%" separates the parts of the frame and ";;" the arguments. A text containing either would
    // break the frame and is refused below, while a single "%" or ";" is fine.
    EXPECT_EQ(chatBody("ann|s1", "FETCH", {"17", "230"}), "B%%ann|s1%%FETCH%%17;;230%%E");
    EXPECT_EQ(chatBody("ann|s1", "ENTER", {"2"}), "B%%ann|s1%%ENTER%%2%%E");
    EXPECT_FALSE(isSendableChatText("see you;;later"));
    EXPECT_FALSE(isSendableChatText("100%%"));
    EXPECT_TRUE(isSendableChatText("50% ; off"));
    EXPECT_EQ(escapeChatText("hello"), "hello");
    // 235 is the code point of "ë"; the "@U8" at the end tells the reader to decode it. Plain text
    // goes out unchanged.
    EXPECT_EQ(escapeChatText("Zoë"), "Zo+235-@U8");
}

TEST_F(ChatSessionTest, EnteringJoinsOrReselectsAndStoresTheNewestLines) {
    // The fields are chat 17, type 1, newest message 230, a reference line for the clock, then the
    // lines. They are numbered back from the newest, so "a" is 229 and "b" is 230. The reference
    // 10:01 against noon is 119 minutes, which gives the offset 2.
    auto effect =
        session.onReply("ENTERED17||1||230||2024-05-01 10:01&&System||" + line(1, "a") + "||" + line(2, "b"), kNoon);
    EXPECT_TRUE(effect.refill);
    ASSERT_NE(session.activeChat(), nullptr);
    EXPECT_EQ(session.activeChat()->id, 17);
    EXPECT_EQ(session.activeChat()->curMsgID, 230);
    EXPECT_EQ(session.activeChat()->timeoffset, 2);
    EXPECT_EQ(session.activeChat()->messages.at(229), line(1, "a"));
    EXPECT_EQ(session.activeChat()->messages.at(230), line(2, "b"));

    session.onReply("ENTERED18||2||5||2024-05-01 12:01&&System||" + line(3, "trade"), kNoon);
    EXPECT_EQ(session.activeChat()->type, 2);
    EXPECT_EQ(session.shownLines(), std::vector<std::string>{line(3, "trade")});
    EXPECT_TRUE(session.selectType(1));
    EXPECT_EQ(session.shownLines().size(), 2u);
    // Entering a known chat selects it again instead of adding a second record, even without a
    // reference line.
    session.onReply("ENTERED18||2||5", kNoon);
    EXPECT_EQ(session.chats().size(), 2u);
    EXPECT_EQ(session.activeChat()->id, 18);
    // No private chat has been entered, so there is none to select.
    EXPECT_FALSE(session.selectType(chat_channels::kPrivate));
}

TEST_F(ChatSessionTest, NewLinesOfTheActiveChatAreAddedAndOthersDropped) {
    session.onReply("ENTERED17||1||230||2024-05-01 12:01&&System", kNoon);
    auto effect = session.onReply("MSGOK232||17||" + line(1, "x") + "||" + line(2, "y"), kNoon);
    EXPECT_TRUE(effect.endPause);
    EXPECT_EQ(effect.newLines, (std::vector<std::string>{line(1, "x"), line(2, "y")}));
    EXPECT_EQ(session.activeChat()->curMsgID, 232);
    EXPECT_EQ(session.activeChat()->messages.at(231), line(1, "x"));

    // The lines of chat 99 are dropped and the count stays at 232, but the pause ends all the
    // same; otherwise fetching would stay stopped.
    effect = session.onReply("MSGOK300||99||" + line(3, "elsewhere"), kNoon);
    EXPECT_TRUE(effect.endPause);
    EXPECT_TRUE(effect.newLines.empty());
    EXPECT_EQ(session.activeChat()->curMsgID, 232);
    EXPECT_TRUE(session.onReply("MSGOK", kNoon).endPause);
    EXPECT_TRUE(session.onReply("MSGOKjunk||17||" + line(4, "z"), kNoon).newLines.empty());
    // The smallest int is readable, yet numbering lines back from it would overflow, so the reply
    // is ignored.
    EXPECT_TRUE(session.onReply("MSGOK-2147483648||17||" + line(4, "z"), kNoon).newLines.empty());
    EXPECT_EQ(session.activeChat()->curMsgID, 232);

    // Messages count from 0, and the lines of a reply are numbered back from its newest.
    session.onReply("ENTERED17||1||-2147483648||2024-05-01 12:01&&System||" + line(5, "w"), kNoon);
    // The negative number is raised to 0. Entering again also replaces the lines held before, so
    // 231 and 232 are gone.
    EXPECT_EQ(session.activeChat()->curMsgID, 0);
    EXPECT_EQ(session.shownLines(), std::vector<std::string>{line(5, "w")});
}

// Every answer to a send lets fetching go on; only a refusal says so.
TEST_F(ChatSessionTest, EveryAnswerToASendEndsThePause) {
    const auto refused = session.onReply("MSGNOK", kNoon);
    EXPECT_TRUE(refused.endPause);
    EXPECT_EQ(refused.alert, "Message not accepted by the server.");
    const auto command = session.onReply("CMDOK", kNoon);
    EXPECT_TRUE(command.endPause);
    EXPECT_TRUE(command.clearInput);
    // The command has to match as a whole; a longer word that merely begins with it is no refusal.
    EXPECT_FALSE(session.onReply("MSGNOKAY", kNoon).alert);
    EXPECT_FALSE(session.onReply("whatever", kNoon).endPause);
}

TEST_F(ChatSessionTest, AWaitingPrivateMessageChangesTheTabOnlyOnChange) {
    EXPECT_TRUE(session.onReply("NOMSG||True", kNoon).pmWaitingChanged);
    EXPECT_TRUE(pmWaiting);
    EXPECT_FALSE(session.onReply("NOMSG||True", kNoon).pmWaitingChanged);
    // A reply without the second field leaves the flag as it was, so the "False" after it still
    // counts as a change.
    EXPECT_FALSE(session.onReply("NOMSG", kNoon).pmWaitingChanged);
    EXPECT_TRUE(session.onReply("NOMSG||False", kNoon).pmWaitingChanged);
    EXPECT_FALSE(pmWaiting);
}

TEST_F(ChatSessionTest, PrivateLinesAreKeptAcrossPanels) {
    const std::string notice = "2024-05-01 12:00&&System&&There is no new message for you%%";
    session.onReply("ENTERED-1||0||0||2024-05-01 12:01&&System||" + notice, kNoon);
    // Private lines end in "%%", so splitting leaves an empty last entry. The server's notice is
    // shown but not stored, or it would come back with every new panel.
    EXPECT_EQ(session.shownLines(),
              (std::vector<std::string>{"2024-05-01 12:00&&System&&There is no new message for you", ""}));
    EXPECT_EQ(state.chatbox["pm_chat"].stringOr(""), "");

    session.onReply("MSGOK1||-1||" + line(5, "psst") + "%%", kNoon);
    EXPECT_EQ(session.activeChat()->curMsgID, 2);
    EXPECT_EQ(state.chatbox["pm_chat"], line(5, "psst") + "%%");

    bool waiting = false;
    ChatSession next{state.chatbox, waiting};
    next.onReply("ENTERED-1||0||0||2024-05-01 12:01&&System||" + notice, kNoon);
    // The stored lines come first, followed by what the reply brought.
    EXPECT_EQ(
        next.shownLines(),
        (std::vector<std::string>{line(5, "psst"), "", "2024-05-01 12:00&&System&&There is no new message for you"}));
    next.onReply("ENTERED-1||0||0||2024-05-01 12:01&&System||" + line(6, "new") + "%%", kNoon);
    EXPECT_EQ(state.chatbox["pm_chat"], line(5, "psst") + "%%" + line(6, "new") + "%%");
}

// The splitter gives up beyond a thousand pieces, so the oldest private lines make way.
TEST_F(ChatSessionTest, TheHistoryDropsItsOldestLines) {
    PrivateHistory history{state.chatbox};
    for (int index = 0; index < 1100; ++index) history.append(line(index % 60, std::to_string(index)) + "%%");
    const std::vector<std::string> lines = history.lines();
    ASSERT_EQ(lines.size(), PrivateHistory::kMaxLines + 1);
    // Of 1100 lines, 0 to 100 are dropped and 101 to 1099 stay: 999 lines, and the empty entry
    // after the last separator makes 1000.
    EXPECT_EQ(lines.front(), line(101 % 60, "101"));
    EXPECT_EQ(lines[lines.size() - 2], line(1099 % 60, "1099"));
    EXPECT_EQ(lines.back(), "");
    // Empty pieces between separators count towards the limit as well.
    history.append(std::string(3000, 'x') + "%%%%%%");
    EXPECT_LE(history.lines().size(), PrivateHistory::kMaxLines + 1);
}

// Another account on the same device neither reads nor keeps the private lines of the first.
TEST_F(ChatSessionTest, PrivateLinesBelongToTheAccountThatReceivedThem) {
    // The part before the bar names the account; claiming the journals then puts that account's
    // private lines in place.
    const auto logIn = [this](const std::string& account) {
        state.globalData.sconString = account + "|session";
        claimAccountJournals(state);
    };
    logIn("ann");
    session.onReply("MSGOK0||-1||" + line(1, "for ann") + "%%", kNoon);
    logIn("bob");
    bool waiting = false;
    ChatSession bobs{state.chatbox, waiting};
    EXPECT_TRUE(bobs.history().isEmpty());
    bobs.onReply("MSGOK0||-1||" + line(2, "for bob") + "%%", kNoon);
    logIn("ann");
    EXPECT_EQ(PrivateHistory(state.chatbox).lines(), (std::vector<std::string>{line(1, "for ann"), ""}));
    logIn("bob");
    EXPECT_EQ(PrivateHistory(state.chatbox).lines(), (std::vector<std::string>{line(2, "for bob"), ""}));
}

TEST_F(ChatSessionTest, HostileRepliesChangeNothing) {
    // Each reply lacks a field, has a number that is unreadable or too large for an int, or does
    // not begin with a command.
    for (std::string_view reply : {"ENTERED", "ENTERED||", "ENTEREDx||1", "ENTERED99999999999999||1", "MSGOK||||",
                                   "MSGOK5", "NOMSG||", "ENTERED-1", "\xff\xfeMSGOK"}) {
        session.onReply(reply, kNoon);
    }
    // At most the private chat, with id -1, may exist afterwards; an empty list passes too.
    for (const ChatRecord& chat : session.chats()) EXPECT_TRUE(chat.id == -1) << chat.id;
}

}  // namespace
}  // namespace drunvald
