/*
 * Checks what the player typed into the account forms and writes a session ticket as text. The
 * functions keep nothing between calls; `fieldProblem` hands back a translated message, the others
 * a plain result.
 */
#include "online/ui/login_checks.h"

#include <algorithm>
#include <regex>

#include "frame/state/string_operations.h"

namespace drunvald {
namespace {

constexpr size_t kMaxLength = 20;
constexpr size_t kMinNameLength = 3;
constexpr size_t kMinPasswordLength = 6;

bool hasPunctuation(std::string_view name) {
    std::string rest(name);
    // Takes out the first "#" only, so "ab#1" passes, while "a##b" keeps one and is refused.
    if (const size_t hash = rest.find('#'); hash != std::string::npos) rest.erase(hash, 1);
    return std::ranges::any_of(rest, isAsciiPunctuation);
}

bool hasBlank(std::string_view text) {
    return text.find(' ') != std::string_view::npos;
}

}  // namespace

// The rules are tried in a fixed order, and the first that fails is the one reported.
std::optional<std::string> fieldProblem(FieldKind kind, std::string_view text, const Texts& texts) {
    const bool isName = kind == FieldKind::Name;
    if (isName && hasPunctuation(text)) return texts.translate("Username_cannot_contain_punctuations");
    if (!isName && hasBlank(text)) return texts.translate("PW_Space");
    if (isName && hasBlank(text)) return texts.translate("Name_Space");
    // Tested before the lengths, so that an empty field asks for an entry instead of being called
    // too short.
    if (text.empty()) return texts.translate(isName ? "Choose_a_Name" : "Choose_a_Password") + "!";
    // Counts bytes, not letters: a name of eleven two-byte letters has 22 and is too long.
    if (text.size() > kMaxLength) {
        if (isName) return texts.translate("Too_long_Name") + "!";
        return texts.translate("Too_long_Password") + "!" + std::to_string(text.size());
    }
    if (isName && text.size() < kMinNameLength) return texts.translate("Too_short_Name") + "!";
    if (!isName && text.size() < kMinPasswordLength) return texts.translate("Too_short_Password") + "!";
    return std::nullopt;
}

bool isEmailAccepted(std::string_view text) {
    // `std::isspace` is undefined for negative values, which bytes beyond ASCII can have as plain
    // `char`, hence the cast.
    if (std::ranges::any_of(text, [](char c) { return std::isspace(static_cast<unsigned char>(c)); })) return false;
    static const std::regex kAddress("[A-Za-z0-9.%+-]+@[A-Za-z0-9.%+-]+\\.[A-Za-z0-9]{2}");
    return std::regex_search(text.begin(), text.end(), kAddress);
}

std::string ticketText(const SessionTicket& ticket) {
    std::string text;
    for (int index = 0; index < ticket.count; ++index) {
        const auto value = ticket.values.find(index);
        if (value == ticket.values.end()) continue;
        // Depends on the index, not on whether text was written: parts 0 and 2 give "A;C", and
        // part 1 alone gives ";B".
        if (index > 0) text += ';';
        text += value->second;
    }
    return text;
}

}  // namespace drunvald
