/*
 * Takes the server's chat lines apart and prepares their text for display. The functions keep no
 * state; parseChatLine reads the time, then the sender, then passes the text through
 * readableChatText, and gives up as soon as a required part is missing. Item links stay in the
 * parsed text as written, and splitItemLinks cuts them out in a separate step. The offset from
 * chatTimeOffset is meant for chatTimeStamp, which moves the hour by it.
 */
#include "chat/chat_lines.h"

#include <array>
#include <charconv>

#include <fmt/format.h>

#include "chat/chat_protocol.h"
#include "engine/core/numbers.h"
#include "frame/state/string_operations.h"
#include "items/item_string.h"

namespace drunvald {
namespace {

constexpr int kHoursPerDay = 24;
constexpr int kMinutesPerHour = 60;
constexpr int kLastHour = 23;

constexpr std::array<Color, 11> kChatColours{{
    {0.7, 0.7, 1},
    {0, 0.9, 0.1},
    {0.3, 0.3, 1},
    {0.9, 0.1, 0.5},
    {0.8, 0.1, 1},
    {1, 0.5, 0.1},
    {1, 0.6, 0.8},
    {1, 1, 0.1},
    {0.5, 1, 1},
    {0.5, 1, 0.2},
    {0.5, 0.5, 0.5},
}};

struct UmlautEscape {
    std::string_view escape;
    std::string_view letter;
};

// Raw strings: each escape is eight typed characters, a backslash, x and two digits twice over,
// and not the two bytes themselves.
constexpr std::array<UmlautEscape, 7> kUmlautEscapes{{
    {R"(\xc3\xa4)", "ä"},
    {R"(\xc3\xb6)", "ö"},
    {R"(\xc3\xbc)", "ü"},
    {R"(\xc3\x84)", "Ä"},
    {R"(\xc3\x96)", "Ö"},
    {R"(\xc3\x9c)", "Ü"},
    {R"(\xc3\x9f)", "ß"},
}};

constexpr std::string_view kUtf8Marker = "@U8";
constexpr std::string_view kLinkOpening = "IT<";

struct ClockTime {
    int hour = 0;
    int minute = 0;
};

/// "date hh:mm": only what follows the first blank counts.
std::optional<ClockTime> readTime(std::string_view field) {
    // The date is skipped unread. "d 23:59" gives 23 and 59, while "d 24:00" and a field without a
    // blank give nothing.
    const size_t blank = field.find(' ');
    if (blank == field.npos) return std::nullopt;
    const std::string_view time = field.substr(blank + 1);
    const size_t colon = time.find(':');
    if (colon == time.npos) return std::nullopt;
    const auto hour = wholeNumber(time.substr(0, colon));
    const auto minute = wholeNumber(time.substr(colon + 1));
    if (!hour || !minute || *hour < 0 || *hour > kLastHour || *minute < 0 || *minute >= kMinutesPerHour) {
        return std::nullopt;
    }
    return ClockTime{*hour, *minute};
}

/// "name_colour_shadow_display", all but the name optional.
bool readSender(std::string_view field, ChatLine& line) {
    // The split yields at least one piece even for an empty field, so parts[0] exists and the
    // empty name is caught by the test below.
    const std::vector<std::string> parts = splitChatText(field, "_");
    if (parts[0].empty()) return false;
    line.accountName = parts[0];
    line.shownName = parts[0];
    // An unreadable colour falls back to 1, the default of ChatLine, while an unreadable shadow
    // stays unset.
    if (parts.size() > 1) line.colour = wholeNumber(parts[1]).value_or(1);
    if (parts.size() > 2) line.shadow = wholeNumber(parts[2]);
    if (parts.size() > 3 && !parts[3].empty()) {
        // A display name that decodes to nothing leaves the account name in place, so shownName is
        // never empty.
        if (std::string shown = utf8Decode(parts[3]); !shown.empty()) line.shownName = std::move(shown);
    }
    return true;
}

}  // namespace

std::optional<Color> chatColour(int index) {
    if (index < 0 || static_cast<size_t>(index) >= kChatColours.size()) return std::nullopt;
    return kChatColours[static_cast<size_t>(index)];
}

// "d 14:07&&ann_2&&hi&&12" gives 14:07, sender ann in colour 2, text "hi" and user 12. Time and
// sender are required; without the last two fields the text stays empty and the user id -1.
std::optional<ChatLine> parseChatLine(std::string_view text, std::string_view ownName) {
    if (text.empty()) return std::nullopt;
    const std::vector<std::string> fields = splitChatText(text, "&&");
    if (fields.size() < 2) return std::nullopt;
    const auto time = readTime(fields[0]);
    if (!time) return std::nullopt;
    ChatLine line{.hour = time->hour, .minute = time->minute};
    if (!readSender(fields[1], line)) return std::nullopt;
    if (fields.size() > 2) line.text = readableChatText(fields[2], ownName);
    if (fields.size() > 3) line.userId = wholeNumber(fields[3]).value_or(-1);
    return line;
}

std::string chatTimeStamp(int hour, int minute, int offset) {
    // The remainder keeps the sign in C++, hence the second step: hour 1 with offset -3 gives -2,
    // then 22.
    const int shown = ((hour + offset) % kHoursPerDay + kHoursPerDay) % kHoursPerDay;
    return fmt::format("[{:02}:{:02}] ", shown, minute);
}

std::string replaceUmlautEscapes(std::string text) {
    for (const UmlautEscape& escape : kUmlautEscapes) text = replaceAll(std::move(text), escape.escape, escape.letter);
    return text;
}

std::string readableChatText(std::string text, std::string_view ownName) {
    // Without a name the pattern would shrink to "@ " and eat ordinary text.
    if (!ownName.empty()) text = replaceAll(std::move(text), "@" + std::string(ownName) + " ", "");
    // One marker anywhere has the whole text decoded, and the umlaut escapes are then not looked
    // at.
    if (text.find(kUtf8Marker) != text.npos) return utf8Decode(replaceAll(std::move(text), kUtf8Marker, ""));
    return replaceUmlautEscapes(std::move(text));
}

// For "a IT<x> b" a readable x gives three pieces, "a ", the item and " b"; an unreadable one
// gives the whole text as a single piece.
std::vector<ChatTextPiece> splitItemLinks(std::string_view text) {
    std::vector<ChatTextPiece> pieces;
    std::string plain;
    size_t position = 0;
    while (position < text.size()) {
        const size_t opening = text.find(kLinkOpening, position);
        const size_t closing = opening == text.npos ? text.npos : text.find('>', opening + kLinkOpening.size());
        if (closing == text.npos) break;
        const std::string_view itemString =
            text.substr(opening + kLinkOpening.size(), closing - opening - kLinkOpening.size());
        plain += text.substr(position, opening - position);
        if (auto item = stringToItem(itemString)) {
            // The text gathered so far goes out before the link to keep the order. The exchange
            // empties it, so no text is repeated after the link.
            if (!plain.empty()) pieces.push_back({.text = std::exchange(plain, {})});
            pieces.push_back({.text = std::string(itemString), .item = std::move(item)});
        } else {
            plain += text.substr(opening, closing + 1 - opening);
        }
        position = closing + 1;
    }
    // Takes the rest after the last closed link, including an opening that never closes.
    if (position < text.size()) plain += text.substr(position);
    if (!plain.empty()) pieces.push_back({.text = std::move(plain)});
    return pieces;
}

// Treats the reference line's time as the server's present time. Server 10:31 and local 12:30 give
// 750 - 630 = 120 minutes, so 2 hours; an unreadable line gives 0.
int chatTimeOffset(std::string_view referenceLine, TimeOfDay local) {
    const std::string_view timeField = referenceLine.substr(0, referenceLine.find("&&"));
    const auto server = readTime(timeField);
    if (!server) return 0;
    int hour = server->hour;
    const int minute = server->minute - 1;
    // Covers a device already past midnight. Server 23:59 and local 00:02 give 2 - (-60 + 58) = 4
    // minutes and so 0 hours, where hour 23 would have led to -24.
    if (hour == kLastHour && local.minute < minute) hour = -1;
    const double minutes = (local.hour * kMinutesPerHour + local.minute) - (hour * kMinutesPerHour + minute);
    return static_cast<int>(roundHalfUp(minutes / kMinutesPerHour));
}

}  // namespace drunvald
