#pragma once

#include <array>

#include "engine/core/color.h"
#include "engine/core/transform.h"
#include "engine/render/batch.h"

namespace drunvald {

/// Where and how an object is drawn: its own settings on top of those of all its ancestors.
struct Brush {
    Transform toPixels;
    /// The ancestors' tints and every fade, the object's own included; not the object's own colour.
    Color color;
    double brightness = 1;
    bool bloom = false;
    /// Holds the hue and the mask.
    Material material;

    Color tinted(Color own) const { return {color.r * own.r, color.g * own.g, color.b * own.b, color.a * own.a}; }

    Tint tint(Color own) const {
        const Color mixed = tinted(own);
        const auto channel = [&](double level) { return static_cast<float>(level * brightness * mixed.a); };
        return {channel(mixed.r), channel(mixed.g), channel(mixed.b), static_cast<float>(mixed.a)};
    }

    /// Pixels to a unit, along the axis that is stretched more.
    double scale() const {
        return std::max(Vec2{toPixels.a, toPixels.b}.length(), Vec2{toPixels.c, toPixels.d}.length());
    }

    /// In pixels, clockwise from the top left.
    std::array<Vec2, 4> corners(const Bounds& box) const {
        return {toPixels.apply(Vec2{box.xMin, box.yMin}), toPixels.apply(Vec2{box.xMax, box.yMin}),
                toPixels.apply(Vec2{box.xMax, box.yMax}), toPixels.apply(Vec2{box.xMin, box.yMax})};
    }
};

}  // namespace drunvald
