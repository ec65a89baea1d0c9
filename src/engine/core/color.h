/*
 * Holds colours as four doubles, opaque white by default, that can be built at compile time.
 */
#pragma once

namespace drunvald {

/// Red, green, blue and opacity as fractions from 0 to 1.
struct Color {
    double r = 1;
    double g = 1;
    double b = 1;
    double a = 1;

    static constexpr Color grey(double level, double alpha = 1) { return {level, level, level, alpha}; }
    // 255 gives 1 and 51 gives 0.2; nothing is clamped.
    static constexpr Color bytes(int red, int green, int blue) { return {red / 255.0, green / 255.0, blue / 255.0}; }

    constexpr Color withAlpha(double alpha) const { return {r, g, b, alpha}; }
    bool operator==(const Color&) const = default;
};

inline constexpr Color kWhite = Color::grey(1);
inline constexpr Color kBlack = Color::grey(0);
// Black underneath, so it is not equal to `kWhite.withAlpha(0)`.
inline constexpr Color kTransparent = Color::grey(0, 0);

}  // namespace drunvald
