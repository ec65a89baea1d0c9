#pragma once

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

namespace drunvald {

/// The game's one way to round: halves go up, also below zero (-2.5 gives -2).
inline double roundHalfUp(double value) {
    return std::floor(value + 0.5);
}

/// Drops the fraction. Safe for numbers from outside: NaN gives 0, and what does not fit gives the nearest int.
int toInt(double value);

inline int roundToInt(double value) {
    return toInt(roundHalfUp(value));
}

/// The game's one way to write a number: up to 14 significant digits, no locale, whole numbers without ".0".
std::string numberText(double value);

/// Reads a decimal number that fills the whole text, blanks around it aside. Never gives NaN or an infinity.
std::optional<double> parseNumber(std::string_view text);

/// The whole number that is all of `text`, blanks included, or nothing; nothing too when it does not fit `Whole`.
template <class Whole = int>
std::optional<Whole> wholeNumber(std::string_view text) {
    Whole number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return number;
}

}  // namespace drunvald
