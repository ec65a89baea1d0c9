#pragma once

#include <algorithm>
#include <optional>

#include "engine/core/geometry.h"

namespace drunvald {

/// An affine map of the plane: (x, y) goes to (a x + c y + tx, b x + d y + ty).
struct Transform {
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double tx = 0;
    double ty = 0;

    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

    /// The upright rectangle around the mapped one.
    Bounds apply(const Bounds& box) const {
        const double halfWidth = box.width() / 2;
        const double halfHeight = box.height() / 2;
        return Bounds::around(apply(box.centre()), {2 * (std::abs(a) * halfWidth + std::abs(c) * halfHeight),
                                                    2 * (std::abs(b) * halfWidth + std::abs(d) * halfHeight)});
    }

    /// First `inner`, then this.
    constexpr Transform operator*(const Transform& inner) const {
        const Vec2 origin = apply(Vec2{inner.tx, inner.ty});
        return {a * inner.a + c * inner.b,
                b * inner.a + d * inner.b,
                a * inner.c + c * inner.d,
                b * inner.c + d * inner.d,
                origin.x,
                origin.y};
    }

    /// Nothing for a map that flattens the plane.
    constexpr std::optional<Transform> inverse() const {
        const double det = a * d - b * c;
        if (det == 0) return std::nullopt;
        return Transform{d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
    }
};

}  // namespace drunvald
