// The chat's channels and private messages. Lines are formed here, so a player's text can never add fields or lines
// of its own: a text holding the separators is refused.

#include <algorithm>
#include <array>
#include <ctime>

#include <fmt/format.h>

#include "standin/server/game_server.h"

namespace drunvald::standin {
namespace {

// Answers the chat commands ENTER, FETCH and MSG and keeps their lines in two tables.
// onChatCommand unpacks the envelope, checks the session and the channel, then hands over to
// enterChat, fetchChat or postChatMessage. Public lines stay stored under a number that grows by
// one per channel, and a client names the last number it knows to get what follows. Private lines
// wait for their recipient and are deleted when takePrivateLines reads them. Both kinds are stored
// already formed by chatLine, so reading them back needs only joining.
constexpr std::string_view kSchema = R"(
CREATE TABLE IF NOT EXISTS chat_lines (
    channel INTEGER NOT NULL,
    seq INTEGER NOT NULL,
    line TEXT NOT NULL,
    PRIMARY KEY (channel, seq)
);
CREATE TABLE IF NOT EXISTS private_lines (
    id INTEGER PRIMARY KEY,
    recipient_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    line TEXT NOT NULL
);
)";

// Negative, so it cannot collide with a public channel. Replies about private lines carry it as
// their chat id.
constexpr int kPrivateChat = -1;
constexpr std::array kPublicChannels{1, 2, 1000};
/// As many lines as a client's view holds.
constexpr std::int64_t kLinesPerReply = 200;
// Counted in bytes of the text as typed, before item links are expanded.
constexpr size_t kLongestText = 600;
// "&&" parts the fields of a line, "%%" the parts of an envelope and the private lines of a block,
// "||" the fields of a reply and ";;" the arguments of a command.
constexpr std::array<std::string_view, 4> kFraming{"&&", "%%", "||", ";;"};
constexpr int kSenderColour = 1;
constexpr std::string_view kNoNewMessage = "There is no new message for you";

bool isPublic(std::int64_t channel) {
    return std::ranges::find(kPublicChannels, channel) != kPublicChannels.end();
}

/// "B%%credential%%COMMAND%%arguments%%E".
struct ChatEnvelope {
    std::string credential, command;
    std::vector<std::string> arguments;
};

// "B%%abc%%MSG%%1;;7;;hi%%E" gives the credential "abc", the command "MSG" and the arguments "1",
// "7" and "hi". A "%%" inside the text would make a fourth part, and the whole envelope is
// refused.
std::optional<ChatEnvelope> parseChatEnvelope(std::string_view body) {
    if (!body.starts_with("B%%") || !body.ends_with("%%E")) return std::nullopt;
    const std::vector<std::string> parts = splitOn(body.substr(3, body.size() - 6), "%%");
    if (parts.size() != 3) return std::nullopt;
    return ChatEnvelope{parts[0], parts[1], splitOn(parts[2], ";;")};
}

}  // namespace

// Can run on a database that has the tables already. The cascade on private_lines relies on the
// foreign keys that Database switches on when it opens.
void GameServer::createChatTables() {
    services_.db.script(kSchema);
}

std::string GameServer::chatLine(std::string_view sender, std::int64_t userId, std::string_view text) const {
    const std::time_t seconds = static_cast<std::time_t>(now());
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    // tm_year counts from 1900 and tm_mon from 0, hence the two additions. The time is UTC,
    // whatever the server's own zone.
    const std::string time = fmt::format("{:04}-{:02}-{:02} {:02}:{:02}", utc.tm_year + 1900, utc.tm_mon + 1,
                                         utc.tm_mday, utc.tm_hour, utc.tm_min);
    // A negative id marks a line of the system: it has three fields, without the colour and the id
    // that a player's line carries.
    if (userId < 0) return fmt::format("{}&&{}&&{}", time, sender, text);
    return fmt::format("{}&&{}_{}&&{}&&{}", time, sender, kSenderColour, text, userId);
}

// The session is checked before the command is looked at, so an expired one gets RELOG even for an
// unknown command. RELOG travels with kOk, while a malformed request gets kBadRequest.
ServerReply GameServer::onChatCommand(std::string_view body) {
    const auto envelope = parseChatEnvelope(body);
    if (!envelope) return {ServerReply::kBadRequest, "MALFORMED"};
    const auto account = checkSession(envelope->credential);
    if (!account) return {ServerReply::kOk, "RELOG"};
    const std::vector<std::string>& arguments = envelope->arguments;
    // Stands before the count of arguments because ENTER needs just one, where FETCH and MSG start
    // with a chat id and the last known line number.
    if (envelope->command == "ENTER") return enterChat(*account, arguments[0]);
    if (arguments.size() < 2) return {ServerReply::kBadRequest, "MALFORMED"};
    const auto chatId = wholeNumber<std::int64_t>(arguments[0]);
    const auto known = wholeNumber<std::int64_t>(arguments[1]);
    if (!chatId || !known || (*chatId != kPrivateChat && !isPublic(*chatId))) {
        return {ServerReply::kBadRequest, "MALFORMED"};
    }
    if (envelope->command == "FETCH") return fetchChat(*account, *chatId, *known);
    if (envelope->command == "MSG" && arguments.size() == 3) {
        return postChatMessage(*account, *chatId, *known, arguments[2]);
    }
    return {ServerReply::kBadRequest, "MALFORMED"};
}

ServerReply GameServer::enterChat(const Account& account, std::string_view type) {
    const auto channel = wholeNumber<std::int64_t>(type);
    const std::string reference = chatLine("System", -1, "now");
    // ENTER asks for the private box as 0, yet the reply names it as kPrivateChat. Text that is no
    // whole number leaves the optional empty, which does not equal 0, and is refused below.
    if (channel == 0) {
        std::string block = takePrivateLines(account);
        // Stored private lines end with "%%" already, so the notice gets the same ending to form a
        // block of one line.
        if (block.empty()) block = chatLine("System", -1, kNoNewMessage) + "%%";
        return {ServerReply::kOk, fmt::format("ENTERED{}||0||0||{}||{}", kPrivateChat, reference, block)};
    }
    if (!channel || !isPublic(*channel)) return {ServerReply::kBadRequest, "MALFORMED"};
    std::string reply = fmt::format("ENTERED{}||{}||{}||{}", *channel, *channel, newestLine(*channel), reference);
    // With 250 as the newest number this reads from 51 to 250, which is 200 lines. In a channel
    // with fewer lines the bound falls to zero or below, and all of them are sent.
    for (const std::string& line : linesAfter(*channel, newestLine(*channel) - kLinesPerReply)) reply += "||" + line;
    return {ServerReply::kOk, reply};
}

ServerReply GameServer::fetchChat(const Account& account, std::int64_t chatId, std::int64_t known) {
    if (chatId == kPrivateChat) {
        // Taking the lines deletes them, so a second fetch does not bring them again.
        const std::string block = takePrivateLines(account);
        if (block.empty()) return {ServerReply::kOk, "NOMSG||False"};
        return {ServerReply::kOk, fmt::format("MSGOK0||{}||{}", kPrivateChat, block)};
    }
    // A client that knows 240 of 250 lines gets ten. One that knows 3 is moved up to 50 and gets
    // the last 200, so the lines between are skipped.
    const std::vector<std::string> lines = linesAfter(chatId, std::max(known, newestLine(chatId) - kLinesPerReply));
    if (lines.empty()) {
        // The flag tells the client that private lines wait. They are left in place here, to be
        // taken by a fetch of the private chat.
        const bool waiting =
            services_.db.queryOne("SELECT 1 FROM private_lines WHERE recipient_id = ?", {account.id}).has_value();
        return {ServerReply::kOk, waiting ? "NOMSG||True" : "NOMSG||False"};
    }
    std::string reply = fmt::format("MSGOK{}||{}", newestLine(chatId), chatId);
    for (const std::string& line : lines) reply += "||" + line;
    return {ServerReply::kOk, reply};
}

ServerReply GameServer::postChatMessage(const Account& account, std::int64_t chatId, std::int64_t known,
                                        std::string_view typed) {
    if (typed.empty() || typed.size() > kLongestText ||
        std::ranges::any_of(kFraming, [&](std::string_view cut) { return typed.find(cut) != typed.npos; })) {
        return {ServerReply::kOk, "MSGNOK"};
    }
    // Links are expanded before the address is looked for, so they work in private messages too.
    std::string text = withItemLinks(account, typed);
    // "@<user id>@<name> text" goes to that player alone.
    if (text.starts_with('@')) {
        const size_t second = text.find('@', 1);
        // In "@42@Ann hello" the second "@" is at 3, so the id is the two characters from 1, "42".
        // Without a second "@" there is no recipient and no row, and the method returns before the
        // position is used again.
        const auto recipient =
            second == text.npos ? std::nullopt : wholeNumber<std::int64_t>(text.substr(1, second - 1));
        const auto row =
            recipient ? services_.db.queryOne("SELECT name FROM accounts WHERE id = ?", {*recipient}) : std::nullopt;
        if (!row) return {ServerReply::kOk, "MSGNOK"};
        // The recipient's account name, whichever name the writer saw, so that its client can take the address out.
        const size_t blank = text.find(' ', second);
        const std::string said = blank == text.npos ? std::string() : text.substr(blank + 1);
        const std::string line = chatLine(account.name, account.id, "@" + row->text(0) + " " + said) + "%%";
        services_.db.execute("INSERT INTO private_lines (recipient_id, line) VALUES (?, ?)", {*recipient, line});
        // The writer's own copy is not stored but goes straight into this reply, followed by
        // whatever private lines were waiting for the writer.
        return {ServerReply::kOk, fmt::format("MSGOK0||{}||{}{}", kPrivateChat, line, takePrivateLines(account))};
    }
    // Text without an address has no recipient in the private chat. An addressed one has been
    // handled above, whichever chat it was typed in.
    if (chatId == kPrivateChat) return {ServerReply::kOk, "MSGNOK"};
    // newestLine gives 0 for an empty channel, so the first line gets number 1. The primary key
    // refuses a second line with the same number.
    services_.db.execute("INSERT INTO chat_lines (channel, seq, line) VALUES (?, ?, ?)",
                         {chatId, newestLine(chatId) + 1, chatLine(account.name, account.id, text)});
    return fetchChat(account, chatId, known);
}

std::int64_t GameServer::newestLine(std::int64_t channel) {
    const auto row = services_.db.queryOne("SELECT MAX(seq) FROM chat_lines WHERE channel = ?", {channel});
    // MAX over no rows still yields one row, holding NULL, so the null test is what recognises an
    // empty channel.
    return row && !row->isNull(0) ? row->integer(0) : 0;
}

std::vector<std::string> GameServer::linesAfter(std::int64_t channel, std::int64_t seq) {
    std::vector<std::string> lines;
    for (const SqlRow& row :
         services_.db.query("SELECT line FROM chat_lines WHERE channel = ? AND seq > ? ORDER BY seq", {channel, seq})) {
        lines.push_back(row.text(0));
    }
    return lines;
}

// Joins the waiting lines, oldest first, and then deletes them. The result is empty when none
// wait, which callers use as their test.
std::string GameServer::takePrivateLines(const Account& account) {
    std::string block;
    for (const SqlRow& row :
         services_.db.query("SELECT line FROM private_lines WHERE recipient_id = ? ORDER BY id", {account.id})) {
        block += row.text(0);
    }
    services_.db.execute("DELETE FROM private_lines WHERE recipient_id = ?", {account.id});
    return block;
}

/// "ID<uid>" of one of the writer's own items becomes "IT<item string>"; any other stays as typed.
std::string GameServer::withItemLinks(const Account& account, std::string_view typed) {
    std::string text;
    size_t position = 0;
    while (position < typed.size()) {
        const size_t opening = typed.find("ID<", position);
        const size_t closing = opening == typed.npos ? typed.npos : typed.find('>', opening);
        // An "ID<" that is missing or never closed ends the search, and the rest is copied
        // unchanged after the loop.
        if (closing == typed.npos) break;
        text += typed.substr(position, opening - position);
        // For "ID<7> hi" the opening is at 0 and the closing at 4, so the uid is the one character
        // at 3 and the search goes on from 5.
        const std::string uid(typed.substr(opening + 3, closing - opening - 3));
        const auto item =
            services_.db.queryOne("SELECT text FROM items WHERE uid = ? AND account_id = ?", {uid, account.id});
        text += item ? "IT<" + item->text(0) + ">" : std::string(typed.substr(opening, closing + 1 - opening));
        position = closing + 1;
    }
    if (position < typed.size()) text += typed.substr(position);
    return text;
}

}  // namespace drunvald::standin
