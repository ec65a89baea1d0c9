#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drunvald {

/// A printable ASCII character that is neither a letter nor a digit (nor a blank).
bool isAsciiPunctuation(char c);

struct KeyField {
    std::string value;
    /// The offset of the terminator.
    size_t end = 0;
};

/// Reads key-value text such as "LVL12;EXP300;". A key matches at its first occurrence anywhere, and a long name
/// that is not found is tried as its item string code.
std::optional<KeyField> findKeyString(std::string_view text, std::string_view key, std::string_view terminator = ";",
                                      size_t start = 0);
/// Despite the name, a fraction is kept.
std::optional<double> findKeyInteger(std::string_view text, std::string_view key);

/// Empty pieces are kept. More than 1000 pieces give an empty list.
std::vector<std::string> splitString(std::string_view text, std::string_view separator);
std::string replaceAll(std::string text, std::string_view pattern, std::string_view replacement);

/// Escapes typed text for the server: "Zoë" becomes "Zo+235-". The result differs only if something was escaped.
std::string utf8Encode(std::string_view text);
/// A malformed escape is dropped.
std::string utf8Decode(std::string_view escaped);
/// Pieces to draw one by one: a run of letters beyond ASCII stays with the character that follows it.
std::vector<std::string> utf8Split(std::string_view text);

/// A short form for counters: 15500 gives "16K".
std::string displayNumber(double number);
/// Breaks a label into two lines at a blank; nothing for a single word.
std::optional<std::string> insertNewline(std::string_view text);
/// The length of the unbroken run of `character` at `start`.
size_t countChar(std::string_view text, char character, size_t start = 0);

}  // namespace drunvald
