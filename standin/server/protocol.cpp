/*
 * Cuts framed request bodies into words and checks the names, passwords and mail addresses that
 * accounts are made with. parseEnvelope leaves the credential and the arguments as plain text;
 * parseCredential and splitOn take such text further apart. An empty result means opposite things:
 * from the parsers it is a refusal, from the functions ending in Problem it is acceptance. No
 * function here keeps state between calls, and the results own copies of their text, so they
 * outlive the body.
 */
#include "standin/server/protocol.h"

#include <algorithm>
#include <cctype>
#include <regex>

#include "engine/core/utf8.h"
#include "frame/state/string_operations.h"

namespace drunvald::standin {
namespace {

constexpr std::string_view kOpening = "B ";
constexpr std::string_view kClosing = " E";
// The limits count bytes, not characters, and the messages below spell them out as text, so a
// changed limit needs its message changed too.
constexpr size_t kLongestAccountPart = 20;
constexpr size_t kShortestName = 3;
constexpr size_t kShortestPassword = 6;
constexpr size_t kLongestGuardianName = 12;
constexpr size_t kLongestEmail = 254;

// At least one digit must follow: "id7" is a request id, while "id" alone is read as the command.
bool isRequestId(std::string_view word) {
    return word.size() > 2 && word.starts_with("id") && std::all_of(word.begin() + 2, word.end(), [](char c) {
               return std::isdigit(static_cast<unsigned char>(c));
           });
}

/// Cuts the first blank-separated word off the front of `text`.
std::string_view takeWord(std::string_view& text) {
    // Just one blank is dropped, so a second blank in a row makes the next word empty. Without a
    // blank the whole text is the word and nothing remains.
    const size_t blank = text.find(' ');
    const std::string_view word = text.substr(0, blank);
    text = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
    return word;
}

}  // namespace

std::optional<Envelope> parseEnvelope(std::string_view body) {
    // Some clients end a body with a line break.
    while (!body.empty() && (body.back() == '\n' || body.back() == '\r')) body.remove_suffix(1);
    // The minimum is 3 because in "B E" the opening and the closing share their blank; the check
    // for a bare "E" then turns that body down.
    if (body.size() < kOpening.size() + kClosing.size() - 1 || !body.starts_with(kOpening)) return std::nullopt;
    body.remove_prefix(kOpening.size());
    if (body == "E") return std::nullopt;
    if (!body.ends_with(kClosing)) return std::nullopt;
    body.remove_suffix(kClosing.size());

    Envelope envelope;
    envelope.credential = takeWord(body);
    if (envelope.credential.empty()) return std::nullopt;
    std::string_view word = takeWord(body);
    // The request id is optional, so the word after the credential is tested first: "B a|b id7 USE
    // x y E" gives the id "id7", the command "USE" and the arguments "x y".
    if (isRequestId(word)) {
        envelope.requestId = std::string(word);
        word = takeWord(body);
    }
    envelope.command = word;
    envelope.arguments = body;
    return envelope;
}

std::optional<std::vector<std::string>> framedWords(std::string_view body, std::string_view opening,
                                                    std::string_view closing) {
    while (!body.empty() && (body.back() == '\n' || body.back() == '\r')) body.remove_suffix(1);
    // Here the marks may not overlap: "B E" would pass both comparisons, but the length computed
    // below, 3 - 2 - 2, would wrap around.
    if (body.size() < opening.size() + closing.size() || !body.starts_with(opening) || !body.ends_with(closing)) {
        return std::nullopt;
    }
    return splitOn(body.substr(opening.size(), body.size() - opening.size() - closing.size()), " ");
}

std::optional<Credential> parseCredential(std::string_view text) {
    const std::vector<std::string> parts = splitOn(text, "|");
    // A third part is accepted, even an empty one, and dropped.
    if (parts.size() < 2 || parts.size() > 3 || parts[0].empty() || parts[1].empty()) return std::nullopt;
    return Credential{parts[0], parts[1]};
}

// The separator must not be empty, or the start would never advance. Empty text gives one empty
// piece, and "a;" gives "a" and an empty one.
std::vector<std::string> splitOn(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    for (size_t start = 0;;) {
        const size_t end = text.find(separator, start);
        // For the last piece the end is npos; the huge length that results is cut to the rest of
        // the text by substr.
        pieces.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos) return pieces;
        start = end + separator.size();
    }
}

std::optional<std::string> accountNameProblem(std::string_view name) {
    std::string rest(name);
    // One "#" is allowed anywhere in the name; a second stays in for the punctuation check. The
    // length below still counts it.
    if (const size_t hash = rest.find('#'); hash != std::string::npos) rest.erase(hash, 1);
    if (std::ranges::any_of(rest, isAsciiPunctuation)) return "A name cannot contain punctuation.";
    // Without the cast, the bytes of non-ASCII letters would be negative where char is signed, and
    // would count as blanks.
    if (std::ranges::any_of(name, [](char c) { return static_cast<unsigned char>(c) <= ' '; })) {
        return "A name cannot contain blanks.";
    }
    if (name.size() < kShortestName || name.size() > kLongestAccountPart) {
        return "A name must be 3 to 20 bytes long.";
    }
    if (validUtf8(name) != name) return "A name must be valid text.";
    return std::nullopt;
}

std::optional<std::string> passwordProblem(std::string_view password) {
    // The account forms are split at blanks, so a blank inside a password would shift the words
    // after it.
    if (std::ranges::any_of(password, [](char c) { return static_cast<unsigned char>(c) <= ' '; })) {
        return "A password cannot contain blanks.";
    }
    if (password.size() < kShortestPassword || password.size() > kLongestAccountPart) {
        return "A password must be 6 to 20 bytes long.";
    }
    return std::nullopt;
}

bool isAcceptedEmail(std::string_view email) {
    if (email == "nomail") return true;
    if (email.size() > kLongestEmail) return false;
    if (std::ranges::any_of(email, [](char c) { return std::isspace(static_cast<unsigned char>(c)); })) return false;
    // The pattern is built once, on first use. As it is searched for within the text, the two
    // characters at its end are a minimum: a longer final part passes on its first two.
    static const std::regex kAddress("[A-Za-z0-9.%+-]+@[A-Za-z0-9.%+-]+\\.[A-Za-z0-9]{2}");
    return std::regex_search(email.begin(), email.end(), kAddress);
}

std::optional<std::string> guardianNameProblem(std::string_view escapedName) {
    const std::string name = utf8Decode(escapedName);
    // Encoding the decoded name again must give the same text, so each name is accepted in one
    // escaped spelling only. The later checks and the length apply to the decoded bytes.
    if (utf8Encode(name) != escapedName || validUtf8(name) != name) return "The name is not readable.";
    if (std::ranges::any_of(name, isAsciiPunctuation)) return "Punctuation not allowed!";
    if (std::ranges::any_of(name, [](char c) { return static_cast<unsigned char>(c) <= ' '; })) {
        return "A name cannot contain blanks.";
    }
    if (name.size() < kShortestName || name.size() > kLongestGuardianName) {
        return "A guardian's name must be 3 to 12 bytes long.";
    }
    return std::nullopt;
}

}  // namespace drunvald::standin
