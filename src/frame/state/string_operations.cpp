/*
 * Reads fields out of key-value text, splits and replaces, escapes characters, and shapes numbers
 * and labels for display. The functions share no state. `utf8Encode` and `utf8Decode` are a pair
 * and must agree on the marks: '+' opens an escape and '-' closes a run of them. Offsets and
 * lengths count bytes.
 */
#include "frame/state/string_operations.h"

#include <algorithm>

#include "engine/core/numbers.h"
#include "engine/core/utf8.h"
#include "frame/state/item_string_codes.h"

namespace drunvald {
namespace {

constexpr size_t kNowhere = std::string_view::npos;
constexpr size_t kMostPieces = 1000;
constexpr char32_t kLastPlainCodePoint = 159;

std::string decodeEscape(std::string_view digits) {
    const double number = parseNumber(digits).value_or(0);
    const int whole = toInt(number);
    const auto codePoint = static_cast<char32_t>(whole);
    return whole > 0 && whole == number && isCodePoint(codePoint) ? toUtf8(codePoint) : std::string();
}

}  // namespace

std::optional<KeyField> findKeyString(std::string_view text, std::string_view key, std::string_view terminator,
                                      size_t start) {
    // For the key "EXP" in "LVL12;EXP300;" the match is at 6, the value starts at 9 and `end` is
    // 12. A match with no terminator after it counts as not found.
    if (const size_t found = text.find(key, start); found != kNowhere) {
        const size_t begin = found + key.size();
        const size_t end = text.find(terminator, begin);
        if (end != kNowhere) return KeyField{std::string(text.substr(begin, end - begin)), end};
    }
    const auto code = itemStringCode(key);
    return code ? findKeyString(text, *code, terminator, start) : std::nullopt;
}

std::optional<double> findKeyInteger(std::string_view text, std::string_view key) {
    const auto field = findKeyString(text, key);
    return field ? parseNumber(field->value) : std::nullopt;
}

std::vector<std::string> splitString(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    while (pieces.size() < kMostPieces) {
        const size_t end = text.find(separator);
        pieces.emplace_back(text.substr(0, end));
        if (end == kNowhere) return pieces;
        text.remove_prefix(end + separator.size());
    }
    return {};
}

std::string replaceAll(std::string text, std::string_view pattern, std::string_view replacement) {
    if (pattern.empty()) return text;
    // The search resumes behind the inserted text, so a replacement that contains the pattern is
    // not replaced again.
    for (size_t at = text.find(pattern); at != kNowhere; at = text.find(pattern, at + replacement.size())) {
        text.replace(at, pattern.size(), replacement);
    }
    return text;
}

std::string utf8Encode(std::string_view text) {
    std::string escaped;
    bool inRun = false;
    for (const char32_t codePoint : codePoints(text)) {
        const bool escapes = codePoint > kLastPlainCodePoint || codePoint == '+' || codePoint == '-';
        // The marks themselves are escaped too: "a+b" becomes "a+43-b". In a run, each number's
        // '+' also ends the number before it, so '-' is written only where plain text follows or
        // the text ends.
        if (escapes || inRun) escaped += escapes ? '+' : '-';
        escaped += escapes ? numberText(codePoint) : toUtf8(codePoint);
        inRun = escapes;
    }
    if (inRun) escaped += '-';
    return escaped;
}

std::string utf8Decode(std::string_view escaped) {
    std::string text;
    for (size_t at = 0; at < escaped.size(); ++at) {
        if (escaped[at] != '+') {
            text += escaped[at];
        } else if (const size_t end = escaped.find_first_of("+-", at + 2); end != kNowhere) {
            text += decodeEscape(escaped.substr(at + 1, end - at - 1));
            // A '+' also opens the next escape, so the loop must step onto it again; a '-' is used
            // up.
            at = escaped[end] == '+' ? end - 1 : end;
        }
    }
    return text;
}

std::vector<std::string> utf8Split(std::string_view text) {
    std::vector<std::string> pieces;
    bool inRun = false;
    for (const char32_t codePoint : codePoints(text)) {
        // A piece is opened only when the character before was plain, so "Zoë!" gives "Z", "o" and
        // "ë!".
        if (!inRun) pieces.emplace_back();
        pieces.back() += toUtf8(codePoint);
        inRun = codePoint > kLastPlainCodePoint;
    }
    return pieces;
}

std::string displayNumber(double number) {
    if (number >= 10'000'000) return numberText(roundHalfUp(number / 1'000'000)) + "M";
    if (number >= 10'000) return numberText(roundHalfUp(number / 1000)) + "K";
    return numberText(number);
}

std::optional<std::string> insertNewline(std::string_view text) {
    const auto words = splitString(text, " ");
    if (words.size() < 2) return std::nullopt;
    size_t count = words[0].size() + 1;
    // The break falls at the blank nearest to a quarter of the text's length. "a bb ccc dddd" has
    // 13 bytes, so the quarter is 3.25; a break after 2 bytes is nearer than one after 5, and "a"
    // stands alone on the first line. The last word is not tried, so the second line has at least
    // that.
    for (size_t next = 1; next + 1 < words.size(); ++next) {
        const bool reachesAQuarter = 4 * count >= text.size();
        const bool nextOvershoots = text.size() < 2 * (2 * count + words[next].size() + 1);
        if (reachesAQuarter || nextOvershoots) break;
        count += words[next].size() + 1;
    }
    std::string broken(text);
    broken[count - 1] = '\n';
    return broken;
}

size_t countChar(std::string_view text, char character, size_t start) {
    if (start >= text.size()) return 0;
    // A run that reaches the end of the text gives `npos`, which is cut to the text's size.
    return std::min(text.find_first_not_of(character, start), text.size()) - start;
}

bool isAsciiPunctuation(char c) {
    const bool isLetterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    return c > ' ' && c <= '~' && !isLetterOrDigit;
}

}  // namespace drunvald
