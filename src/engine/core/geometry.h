/*
 * Provides small value types in doubles for points, sizes and rectangles. Their equality is exact,
 * so results that differ only by rounding compare as different.
 */
#pragma once

#include <cmath>

namespace drunvald {

/// A position or a distance. x grows to the right and y downwards.
struct Vec2 {
    double x = 0;
    double y = 0;

    double length() const { return std::sqrt(x * x + y * y); }

    bool operator==(const Vec2&) const = default;
    constexpr Vec2 operator+(Vec2 other) const { return {x + other.x, y + other.y}; }
    constexpr Vec2 operator-(Vec2 other) const { return {x - other.x, y - other.y}; }
    constexpr Vec2 operator*(double factor) const { return {x * factor, y * factor}; }
    // A zero divisor gives infinities or NaN rather than an error.
    constexpr Vec2 operator/(double divisor) const { return {x / divisor, y / divisor}; }
};

inline double distance(Vec2 a, Vec2 b) {
    return (a - b).length();
}

struct Size {
    double width = 0;
    double height = 0;

    bool operator==(const Size&) const = default;
    constexpr Size operator*(double factor) const { return {width * factor, height * factor}; }
};

constexpr Size square(double side) {
    return {side, side};
}

/// An upright rectangle. Its edges belong to it.
struct Bounds {
    double xMin = 0;
    double yMin = 0;
    double xMax = 0;
    double yMax = 0;

    // Centre (10, 20) and size 4 by 6 give x from 8 to 12 and y from 17 to 23.
    static constexpr Bounds around(Vec2 centre, Size size) {
        return {centre.x - size.width / 2, centre.y - size.height / 2, centre.x + size.width / 2,
                centre.y + size.height / 2};
    }

    constexpr double width() const { return xMax - xMin; }
    constexpr double height() const { return yMax - yMin; }
    constexpr Size size() const { return {width(), height()}; }
    constexpr Vec2 centre() const { return {(xMin + xMax) / 2, (yMin + yMax) / 2}; }
    // Rectangles that share an edge both contain its points, and one of zero size still contains
    // its single point. If a minimum exceeds its maximum, nothing is inside.
    constexpr bool contains(Vec2 p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
    bool operator==(const Bounds&) const = default;
};

}  // namespace drunvald
