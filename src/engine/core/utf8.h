#pragma once

#include <string>
#include <string_view>

namespace drunvald {

/// What an invalid byte sequence reads as.
inline constexpr char32_t kReplacementCharacter = 0xFFFD;

/// Reads the code point that starts at byte `position`, which must lie inside the text, and steps past it.
char32_t nextCodePoint(std::string_view text, size_t& position);
/// Where the code point that ends before byte `position` starts; 0 at the start of the text.
size_t previousCodePointStart(std::string_view text, size_t position);

std::u32string codePoints(std::string_view text);
size_t countCodePoints(std::string_view text);

/// False for the surrogates and for what lies beyond Unicode; those are encoded as the replacement character.
bool isCodePoint(char32_t value);
std::string toUtf8(char32_t codePoint);
std::string toUtf8(std::u32string_view text);

/// The text with every invalid sequence replaced.
std::string validUtf8(std::string_view text);
/// The longest start of the text that fits in `maxBytes` without cutting a code point.
std::string_view utf8Prefix(std::string_view text, size_t maxBytes);

}  // namespace drunvald
