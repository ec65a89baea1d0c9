/*
 * Builds the request bodies of the chat and applies the server's replies to the session. A reply
 * is told apart by its opening word, cut into fields and handed to the matching method, which
 * updates the chat records and returns a ChatReplyEffect saying what the caller has to refresh.
 * Each record holds its lines by message id, with curMsgID as the newest one to show. The private
 * chat differs: its lines come from the stored PrivateHistory, to which replies are appended.
 */
#include "chat/chat_protocol.h"

#include <algorithm>
#include <charconv>

#include "chat/chat_lines.h"
#include "engine/core/numbers.h"
#include "frame/state/storage_box.h"
#include "frame/state/string_operations.h"

namespace drunvald {
namespace {

constexpr std::string_view kFieldSeparator = "||";
constexpr std::string_view kLineSeparator = "%%";
constexpr std::string_view kHistoryKey = "pm_chat";
// Searched for within a private block, whatever time stands before it.
constexpr std::string_view kNoNewMessage = "&&System&&There is no new message for you";

/// Messages are counted from 0 up. A negative count is refused, since the lines of a reply are numbered back from it.
std::optional<int> messageId(std::string_view text) {
    const std::optional<int> id = wholeNumber(text);
    return id && *id >= 0 ? id : std::nullopt;
}

// The reply must begin with the word. "MSGOK12||3||hi" gives "12", "3" and "hi": the first field
// follows the word directly and always exists, though it may be empty.
std::vector<std::string> fieldsAfter(std::string_view reply, std::string_view word) {
    return splitChatText(reply.substr(word.size()), kFieldSeparator);
}

}  // namespace

// Gives one piece more than there are separators, so the result is never empty: "" gives one empty
// piece, and "a%%" gives "a" and "". The separator must not be empty, or the search would not
// advance.
std::vector<std::string> splitChatText(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t found = text.find(separator); found != text.npos; found = text.find(separator, start)) {
        pieces.emplace_back(text.substr(start, found - start));
        start = found + separator.size();
    }
    pieces.emplace_back(text.substr(start));
    return pieces;
}

// Two arguments a and b give "B%%credential%%command%%a;;b%%E"; without arguments the part between
// the last two separators is empty. The values go in as they are, so text has to pass
// isSendableChatText beforehand.
std::string chatBody(std::string_view credential, std::string_view command, const std::vector<std::string>& arguments) {
    std::string body = "B%%" + std::string(credential) + "%%" + std::string(command) + "%%";
    for (size_t index = 0; index < arguments.size(); ++index) {
        if (index > 0) body += ";;";
        body += arguments[index];
    }
    return body + "%%E";
}

// Both are separators of the request body and would cut the message apart.
bool isSendableChatText(std::string_view text) {
    return text.find("%%") == text.npos && text.find(";;") == text.npos;
}

// The marker is added only when encoding changed something. It tells readableChatText to decode
// the text, and is taken out there.
std::string escapeChatText(std::string_view typed) {
    std::string escaped = utf8Encode(typed);
    if (escaped != typed) escaped += "@U8";
    return escaped;
}

std::string PrivateHistory::text() const {
    return chatbox_[kHistoryKey].stringOr("");
}

// An empty history still gives one line, the empty one.
std::vector<std::string> PrivateHistory::lines() const {
    return splitChatText(text(), kLineSeparator);
}

// Nothing is put between the old text and the block, so lines stay apart only through separators
// already in them.
void PrivateHistory::append(std::string_view block) {
    std::string joined = text() + std::string(block);
    // The oldest lines go first, so the history stays within what the game can split and draw.
    std::vector<std::string> pieces = splitChatText(joined, kLineSeparator);
    // The extra one allows for the empty piece after a closing separator. With a limit of 3,
    // "a%%b%%c%%d%%" splits into five pieces, so one line is dropped and "b%%c%%d%%" stays.
    if (pieces.size() > kMaxLines + 1) {
        size_t start = 0;
        for (size_t dropped = 0; dropped < pieces.size() - kMaxLines - 1; ++dropped) {
            // Fewer lines are dropped than there are pieces, so a separator is found each time.
            start = joined.find(kLineSeparator, start) + kLineSeparator.size();
        }
        joined.erase(0, start);
    }
    chatbox_.set(kHistoryKey, std::move(joined));
}

// The active chat is kept as an index because adding a chat can move the records. For the same
// reason the returned pointer must not be held across such an addition.
ChatRecord* ChatSession::activeChat() {
    return active_ ? &chats_[*active_] : nullptr;
}

const ChatRecord* ChatSession::activeChat() const {
    return active_ ? &chats_[*active_] : nullptr;
}

ChatRecord* ChatSession::chatOfType(int type) {
    const auto found = std::ranges::find(chats_, type, &ChatRecord::type);
    return found == chats_.end() ? nullptr : &*found;
}

// An unknown type leaves the active chat as it was.
bool ChatSession::selectType(int type) {
    ChatRecord* chat = chatOfType(type);
    if (!chat) return false;
    active_ = static_cast<size_t>(chat - chats_.data());
    return true;
}

std::vector<std::string> ChatSession::shownLines() const {
    std::vector<std::string> lines;
    const ChatRecord* chat = activeChat();
    if (!chat) return lines;
    // The window is counted in ids, not in stored lines: with 10 shown lines and curMsgID 50 it
    // runs from 41 to 50. Missing ids are passed over, so fewer lines may come back.
    for (auto it = chat->messages.lower_bound(chat->curMsgID - kShownLines + 1);
         it != chat->messages.end() && it->first <= chat->curMsgID; ++it) {
        lines.push_back(it->second);
    }
    return lines;
}

// A reply with an unknown opening word changes nothing and gives an empty effect.
ChatReplyEffect ChatSession::onReply(std::string_view reply, TimeOfDay local) {
    if (reply.starts_with("ENTERED")) return entered(fieldsAfter(reply, "ENTERED"), local);
    if (reply.starts_with("MSGOK")) return messagesTaken(fieldsAfter(reply, "MSGOK"));
    if (reply.starts_with("CMDOK")) return {.clearInput = true, .endPause = true};
    if (reply.starts_with("NOMSG")) return noMessage(fieldsAfter(reply, "NOMSG"));
    if (reply == "MSGNOK") return {.endPause = true, .alert = "Message not accepted by the server."};
    return {};
}

// The fields are chat id, type, newest message id, a reference line for the clock, and then the
// lines. Only the id is required; without a readable one the session stays unchanged.
ChatReplyEffect ChatSession::entered(const std::vector<std::string>& fields, TimeOfDay local) {
    const auto id = wholeNumber(fields[0]);
    if (!id) return {};
    // A known chat is reused with its type and earlier messages, so the type field counts only for
    // a new one. Either way active_ is set afterwards, which the access below relies on.
    if (!selectChatId(*id)) {
        const int type =
            fields.size() > 1 ? wholeNumber(fields[1]).value_or(chat_channels::kGeneral) : chat_channels::kGeneral;
        chats_.push_back({.id = *id, .type = type});
        active_ = chats_.size() - 1;
    }
    ChatRecord& chat = chats_[*active_];
    chat.curMsgID = fields.size() > 2 ? messageId(fields[2]).value_or(0) : 0;
    if (fields.size() > 3) chat.timeoffset = chatTimeOffset(fields[3], local);
    std::vector<std::string> lines;
    if (*id == kPrivateChatId) {
        // For the private chat only the first line field is read, since it holds a whole block
        // with its own separators.
        lines = privateLinesOnEntering(fields.size() > 4 ? fields[4] : std::string());
    } else if (fields.size() > 4) {
        lines.assign(fields.begin() + 4, fields.end());
    }
    const int count = static_cast<int>(lines.size());
    // Numbers the lines back from the newest: 3 lines ending at 20 become 18, 19 and 20. A long
    // private history can run below zero, as 8 lines ending at 5 start at -2, which the signed
    // count allows.
    for (int k = 1; k <= count; ++k) chat.messages[chat.curMsgID - count + k] = lines[static_cast<size_t>(k - 1)];
    return {.refill = true};
}

bool ChatSession::selectChatId(int id) {
    const auto found = std::ranges::find(chats_, id, &ChatRecord::id);
    if (found == chats_.end()) return false;
    active_ = static_cast<size_t>(found - chats_.begin());
    return true;
}

// The notice that nothing is new is shown but not stored, so it does not pile up in the history.
// Any other block is appended, and the whole history comes back.
std::vector<std::string> ChatSession::privateLinesOnEntering(const std::string& block) {
    if (block.find(kNoNewMessage) != block.npos) {
        if (history_.isEmpty()) return splitChatText(block, kLineSeparator);
        std::vector<std::string> lines = history_.lines();
        // Taking out the percent signs also removes the line separators, so the notice becomes one
        // line.
        lines.push_back(replaceAll(block, "%", ""));
        return lines;
    }
    history_.append(block);
    return history_.lines();
}

// The fields are newest message id, chat id, and then the lines. The pause ends in every case,
// even when the rest of the reply cannot be used.
ChatReplyEffect ChatSession::messagesTaken(const std::vector<std::string>& fields) {
    ChatReplyEffect effect{.endPause = true};
    if (fields.size() < 2) return effect;
    const auto chatId = wholeNumber(fields[1]);
    if (chatId == kPrivateChatId) {
        ChatRecord* chat = chatOfType(chat_channels::kPrivate);
        if (!chat) {
            chats_.push_back({.id = kPrivateChatId, .type = chat_channels::kPrivate});
            // The pointer is taken after the addition, and active_ does not change, so private
            // messages do not switch the chat on screen.
            chat = &chats_.back();
        }
        if (fields.size() > 2) history_.append(fields[2]);
        const std::vector<std::string> lines = history_.lines();
        // The stored history may have lost its oldest lines, so the ids are dealt anew from 1 and
        // curMsgID becomes the number of lines. Old entries would otherwise mix with the new
        // numbering.
        chat->messages.clear();
        for (size_t k = 0; k < lines.size(); ++k) chat->messages[static_cast<int>(k) + 1] = lines[k];
        chat->curMsgID = static_cast<int>(lines.size());
        effect.refill = true;
        return effect;
    }
    ChatRecord* chat = activeChat();
    const auto newest = messageId(fields[0]);
    // An unreadable chat id compares unequal to any id, so such lines are dropped along with those
    // for a chat that is not active.
    if (!chat || chatId != chat->id || !newest) return effect;
    const int count = static_cast<int>(fields.size()) - 2;
    for (int k = 1; k <= count; ++k) {
        const std::string& line = fields[static_cast<size_t>(k) + 1];
        // With newest id 12 and two lines, fields[2] is stored as 11 and fields[3] as 12.
        chat->messages[*newest - count + k] = line;
        effect.newLines.push_back(line);
    }
    chat->curMsgID = *newest;
    return effect;
}

ChatReplyEffect ChatSession::noMessage(const std::vector<std::string>& fields) {
    if (fields.size() < 2) return {};
    const bool waiting = fields[1] == "True";
    // Reports only a change, so repeated replies with the same state do not trigger an update each
    // time.
    if (waiting == pmMsgWaiting_) return {};
    pmMsgWaiting_ = waiting;
    return {.pmWaitingChanged = true};
}

}  // namespace drunvald
