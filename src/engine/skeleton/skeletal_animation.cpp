/*
 * Works out where a bone or part is at a given time. `mainlineKeyAt` picks the references in
 * force, `poseAt` blends one of them between two keys of its timeline, and `hungOn` carries the
 * result into the parent's frame of reference. Nothing is remembered between calls.
 */
#include "engine/skeleton/skeletal_animation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace drunvald {
namespace {

constexpr double kFullTurn = 360;

constexpr std::array kBlendedFields = {&BonePose::x,      &BonePose::y,     &BonePose::angle,  &BonePose::scaleX,
                                       &BonePose::scaleY, &BonePose::alpha, &BonePose::pivotX, &BonePose::pivotY};

// Angles grow counter-clockwise, so one end is raised by a full turn when the numbers run against
// the wanted direction: clockwise from 10 to 350 becomes 370 to 350. The picture is not blended
// and stays that of `key`.
BonePose blend(const SkeletalAnimation::Key& key, BonePose to, double share) {
    BonePose pose = key.pose;
    if (key.turnsClockwise && pose.angle < to.angle) pose.angle += kFullTurn;
    if (!key.turnsClockwise && to.angle < pose.angle) to.angle += kFullTurn;
    const double progress = key.curve.progress(share);
    for (const auto field : kBlendedFields) pose.*field += progress * (to.*field - pose.*field);
    return pose;
}

}  // namespace

BonePose BonePose::hungOn(const BonePose& parent) const {
    // Mirroring on exactly one axis reverses the sense of the turn; mirroring on both does not.
    const bool isMirrored = (parent.scaleX < 0) != (parent.scaleY < 0);
    const double turn = (isMirrored ? -parent.angle : parent.angle) * std::numbers::pi / 180;
    const double scaledX = x * parent.scaleX;
    const double scaledY = y * parent.scaleY;
    BonePose pose = *this;
    pose.x = parent.x + scaledX * std::cos(turn) - scaledY * std::sin(turn);
    pose.y = parent.y + scaledX * std::sin(turn) + scaledY * std::cos(turn);
    pose.angle += parent.angle;
    pose.scaleX *= parent.scaleX;
    pose.scaleY *= parent.scaleY;
    return pose;
}

double KeyCurve::progress(double share) const {
    if (isInstant) return share < 1 ? 0 : 1;
    // De Casteljau's scheme: each pass blends neighbours until one point is left. With one inner
    // point at 0 and a share of 0.5, the points 0, 0, 1 become 0, 0.5 and then 0.25. The array has
    // room for `kMostInnerPoints` inner points at most.
    std::array<double, kMostInnerPoints + 2> points{};
    *std::ranges::copy(innerPoints, points.begin() + 1).out = 1;
    for (std::size_t count = innerPoints.size() + 1; count > 0; --count) {
        for (std::size_t i = 0; i < count; ++i) points[i] = std::lerp(points[i], points[i + 1], share);
    }
    return points[0];
}

const SkeletalAnimation::MainlineKey* SkeletalAnimation::mainlineKeyAt(double time) const {
    if (mainline.empty()) return nullptr;
    std::size_t index = 0;
    while (index + 1 < mainline.size() && mainline[index + 1].time <= time) ++index;
    return &mainline[index];
}

BonePose SkeletalAnimation::poseAt(const Reference& reference, double time, bool loops) const {
    const std::vector<Key>& keys = timelines[reference.timeline].keys;
    const Key& key = keys[reference.key];
    const bool isLast = reference.key + 1 == keys.size();
    if (time <= key.time || (isLast && (!loops || keys.size() < 2))) return key.pose;

    const Key& next = isLast ? keys.front() : keys[reference.key + 1];
    // In a loop the first key stands in again at `length`: with a length of 1000 and a last key at
    // 800, time 900 is halfway back to the start.
    const double nextTime = isLast ? length : next.time;
    // Past this check `time` lies strictly between the two keys, so the division below is never by
    // zero.
    if (nextTime <= time) return next.pose;
    return blend(key, next.pose, (time - key.time) / (nextTime - key.time));
}

}  // namespace drunvald
