/*
 * Decodes and encodes UTF-8 over any bytes, valid or not. Counting, decoding and repairing all
 * step through the text with `nextCodePoint`, so they agree on what an invalid byte turns into.
 */
#include "engine/core/utf8.h"

#include <algorithm>

#include <utf8cpp/utf8.h>

namespace drunvald {
namespace {

bool continuesSequence(char byte) {
    // Continuation bytes have the top bits 10.
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

}  // namespace

char32_t nextCodePoint(std::string_view text, size_t& position) {
    auto cursor = text.begin() + position;
    std::uint32_t codePoint = 0;
    // The library's public reader throws, which is too slow for text that is drawn every frame.
    if (utf8::internal::validate_next(cursor, text.end(), codePoint) != utf8::internal::UTF8_OK) {
        // Steps over just one byte, so loops always advance; a three-byte sequence cut after two
        // bytes gives two replacement characters.
        ++position;
        return kReplacementCharacter;
    }
    position = cursor - text.begin();
    return codePoint;
}

size_t previousCodePointStart(std::string_view text, size_t position) {
    position = std::min(position, text.size());
    // Steps back before it tests: in "aé", from position 3, it passes the second byte of "é" and
    // stops at 1.
    while (position > 0 && continuesSequence(text[--position])) {
    }
    return position;
}

std::u32string codePoints(std::string_view text) {
    std::u32string result;
    for (size_t position = 0; position < text.size();) result += nextCodePoint(text, position);
    return result;
}

size_t countCodePoints(std::string_view text) {
    size_t count = 0;
    for (size_t position = 0; position < text.size(); ++count) nextCodePoint(text, position);
    return count;
}

bool isCodePoint(char32_t value) {
    return value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
}

std::string toUtf8(char32_t codePoint) {
    std::string bytes;
    // The unchecked append does not test its input, so the value is replaced first.
    utf8::unchecked::append(isCodePoint(codePoint) ? codePoint : kReplacementCharacter, std::back_inserter(bytes));
    return bytes;
}

std::string toUtf8(std::u32string_view text) {
    std::string bytes;
    for (const char32_t codePoint : text) bytes += toUtf8(codePoint);
    return bytes;
}

std::string validUtf8(std::string_view text) {
    return utf8::is_valid(text.begin(), text.end()) ? std::string(text) : toUtf8(codePoints(text));
}

std::string_view utf8Prefix(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    // Finds the start of the code point that holds the first byte too many, and cuts there. "aé"
    // limited to 2 bytes gives "a".
    return text.substr(0, previousCodePointStart(text, maxBytes + 1));
}

}  // namespace drunvald
