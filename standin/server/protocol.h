#pragma once

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/numbers.h"

namespace drunvald::standin {

/// "B <credential> [id<clock>] <COMMAND> <arguments> E", taken apart.
struct Envelope {
    std::string credential;
    std::optional<std::string> requestId;
    std::string command;
    /// Everything between the command word and the closing " E", blanks included.
    std::string arguments;
};

/// Nothing when the frame is broken. A body without a command word (the logout's) gives an empty command.
std::optional<Envelope> parseEnvelope(std::string_view body);

/// The blank-separated words of a body framed by `opening` and `closing`, or nothing when the frame is broken. The
/// account forms are framed so: "B name password ... E", and the new password's "Begin ... End".
std::optional<std::vector<std::string>> framedWords(std::string_view body, std::string_view opening = "B ",
                                                    std::string_view closing = " E");

/// "name|session" or "name|session|userID".
struct Credential {
    std::string name;
    std::string sessionId;
};

std::optional<Credential> parseCredential(std::string_view text);

/// Whether `text` is one or more of the digits 0 to 9 and nothing else.
inline bool isDigits(std::string_view text) {
    return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

/// Whether `text` names an item: a number that the server gave it, or the UID that every consumable, material or
/// recipe of its kind shares ("_C", "_M" or "_R", the alloy's digit, the rarity's and the subtype's digits).
inline bool isItemUid(std::string_view text) {
    constexpr size_t kPrefix = 2;
    constexpr size_t kShortest = kPrefix + 3;
    if (isDigits(text)) return true;
    const bool isKind = text.starts_with("_C") || text.starts_with("_M") || text.starts_with("_R");
    return isKind && text.size() >= kShortest && isDigits(text.substr(kPrefix));
}

/// Pieces between the separator; empty pieces are kept.
std::vector<std::string> splitOn(std::string_view text, std::string_view separator);

// The account's rules, as the game checks them before it sends. Each gives what to tell the player, or nothing.
std::optional<std::string> accountNameProblem(std::string_view name);
std::optional<std::string> passwordProblem(std::string_view password);
/// "nomail" stands for none. An address holds no white space and has a name, "@", a domain and a final part.
bool isAcceptedEmail(std::string_view email);
/// A guardian's name as the game sends it: escaped, so only letters, digits and "+code-" runs remain.
std::optional<std::string> guardianNameProblem(std::string_view escapedName);

}  // namespace drunvald::standin
