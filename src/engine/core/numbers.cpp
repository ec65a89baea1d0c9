/*
 * Converts between doubles, ints and text without depending on the locale.
 */
#include "engine/core/numbers.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include <fmt/core.h>

namespace drunvald {

int toInt(double value) {
    using Limits = std::numeric_limits<int>;
    if (std::isnan(value)) return 0;
    // Clamped while still a double, because casting a value that int cannot hold is undefined.
    return static_cast<int>(std::clamp<double>(value, Limits::min(), Limits::max()));
}

std::string numberText(double value) {
    return fmt::format("{:.14g}", value + 0.0);  // adding zero turns -0 into 0
}

std::optional<double> parseNumber(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
    // from_chars takes no leading plus. "+5" loses it here, while "+-5" keeps it and is refused.
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);

    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "12px" fails because reading stops before the end, and "inf" because it is not finite.
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace drunvald
