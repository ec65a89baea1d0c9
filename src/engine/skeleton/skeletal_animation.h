#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace drunvald {

/// Where a bone or a part is at one moment. As in the file, y points up and angles are degrees counter-clockwise.
struct BonePose {
    double x = 0;
    double y = 0;
    double angle = 0;
    double scaleX = 1;
    double scaleY = 1;
    double alpha = 1;
    double pivotX = 0;
    double pivotY = 1;
    /// The factory's number for the part's picture.
    std::optional<std::size_t> image;

    /// This pose, given relative to `parent`, in the parent's own frame of reference.
    BonePose hungOn(const BonePose& parent) const;
};

/// How a key gives way to the next: a Bézier curve from 0 to 1 over the inner points, or all at once at the end.
struct KeyCurve {
    static constexpr std::size_t kMostInnerPoints = 4;

    std::vector<double> innerPoints;
    bool isInstant = false;

    double progress(double share) const;
};

/// One movement of a figure. Times are in milliseconds, and every position in a list counts from 0.
struct SkeletalAnimation {
    struct Key {
        double time = 0;
        bool turnsClockwise = false;
        KeyCurve curve;
        BonePose pose;
    };

    struct Timeline {
        bool isSprite = true;
        std::vector<Key> keys;
    };

    /// Names an existing key of an existing timeline: the loader sees to that.
    struct Reference {
        std::size_t timeline = 0;
        std::size_t key = 0;
        std::optional<std::size_t> parent;
        std::optional<std::size_t> slot;  ///< Parts are drawn in the order of their slots. A bone has none.
    };

    /// Which bones and parts there are from `time` on, and how they hang together. The bones come first.
    struct MainlineKey {
        double time = 0;
        std::vector<Reference> references;
    };

    std::string name;
    double length = 0;
    bool looping = true;
    std::vector<MainlineKey> mainline;
    std::vector<Timeline> timelines;

    /// Null for an animation without keys.
    const MainlineKey* mainlineKeyAt(double time) const;
    /// Relative to the parent bone. In a loop, the last key leads back to the first.
    BonePose poseAt(const Reference& reference, double time, bool loops) const;
};

}  // namespace drunvald
