#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/system/platform.h"

namespace drunvald {

class StorageBox;

/// The kinds of channel, as the server numbers them.
namespace chat_channels {
inline constexpr int kPrivate = 0;
inline constexpr int kGeneral = 1;
inline constexpr int kTrade = 2;
inline constexpr int kTest = 1000;
}  // namespace chat_channels

inline constexpr int kPrivateChatId = -1;
inline constexpr std::string_view kChatPath = "/game/chat/";

/// "B%%<credential>%%<COMMAND>%%<arg>;;<arg>%%E".
std::string chatBody(std::string_view credential, std::string_view command, const std::vector<std::string>& arguments);
/// A text holding either separator of the chat's body cannot be sent.
bool isSendableChatText(std::string_view text);
/// The typed text in the server's escaped form, marked "@U8" when the escaping changed anything.
std::string escapeChatText(std::string_view typed);

/// One joined chat.
struct ChatRecord {
    int id = 0;
    int type = chat_channels::kGeneral;
    /// The newest message known; 0 when none is.
    int curMsgID = 0;
    std::map<int, std::string> messages;
    int timeoffset = 0;
};

/// The private lines received, kept across runs in the chat box, oldest first, each ending in "%%". Only the newest
/// `kMaxLines` are kept, so the history can always be split.
class PrivateHistory {
public:
    static constexpr size_t kMaxLines = 999;

    explicit PrivateHistory(StorageBox& chatbox) : chatbox_(chatbox) {}

    std::string text() const;
    bool isEmpty() const { return text().empty(); }
    /// Appends a block and saves the box.
    void append(std::string_view block);
    /// The history split at "%%"; the last piece is empty after a whole block.
    std::vector<std::string> lines() const;

private:
    StorageBox& chatbox_;
};

/// What a reply asks of the panel.
struct ChatReplyEffect {
    /// Draw the active chat's lines afresh.
    bool refill = false;
    /// Draw these at the bottom of the view.
    std::vector<std::string> newLines;
    bool clearInput = false;
    /// Fetching may go on: the send it waited for has an answer.
    bool endPause = false;
    /// The private tab's shine changes.
    bool pmWaitingChanged = false;
    std::optional<std::string> alert;
};

/// The chats of one panel and what the replies of "ENTER", "FETCH" and "MSG" do to them, with no display.
class ChatSession {
public:
    static constexpr int kShownLines = 201;

    ChatSession(StorageBox& chatbox, bool& pmMsgWaiting) : history_(chatbox), pmMsgWaiting_(pmMsgWaiting) {}

    /// `local` is the device's time, for the offset of a joined chat.
    ChatReplyEffect onReply(std::string_view reply, TimeOfDay local);

    ChatRecord* activeChat();
    const ChatRecord* activeChat() const;
    ChatRecord* chatOfType(int type);
    /// Makes the chat of that type the active one; false when none has been joined.
    bool selectType(int type);
    /// The stored lines of the active chat, oldest first, as far back as the view holds.
    std::vector<std::string> shownLines() const;
    const std::vector<ChatRecord>& chats() const { return chats_; }
    const PrivateHistory& history() const { return history_; }

private:
    ChatReplyEffect entered(const std::vector<std::string>& fields, TimeOfDay local);
    ChatReplyEffect messagesTaken(const std::vector<std::string>& fields);
    ChatReplyEffect noMessage(const std::vector<std::string>& fields);
    std::vector<std::string> privateLinesOnEntering(const std::string& block);
    bool selectChatId(int id);

    PrivateHistory history_;
    bool& pmMsgWaiting_;
    std::vector<ChatRecord> chats_;
    std::optional<size_t> active_;
};

/// Pieces between the separator, empty ones kept, without the limit of the general splitter: the server's replies
/// may carry more.
std::vector<std::string> splitChatText(std::string_view text, std::string_view separator);

}  // namespace drunvald
