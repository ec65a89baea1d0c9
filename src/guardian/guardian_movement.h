#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "board/grid/grid.h"
#include "engine/core/ref.h"
#include "engine/stage/transitions.h"

namespace drunvald {

class CatalogueSprite;
class DisplayObject;
class Circle;
class Guardian;
struct MoveOptions;

/// Options of the path follower.
struct FollowOptions {
    /// Milliseconds per pixel; replaces the rate that `constantTime` gives.
    std::optional<double> speedfactor;
    /// With two points or more: the first segment lasts this long, the others in proportion.
    std::optional<double> constantTime;
    std::string_view tag;
    double delay = 0;
    std::function<void()> onComplete, onLeft, onRight, onPause, onResume;
    /// Added to every point.
    Vec2 offset;
};

/// Walks the object through the points as a chain of straight moves scheduled at once, each starting when the one
/// before ends; a point's own time, or 1000 ms, serves when there is no rate. Returns the moves.
std::vector<Transition> followPath(Transitions& transitions, DisplayObject& object, const PixelPath& points,
                                   const FollowOptions& options, const std::vector<double>& pointTimes = {});

/// The guardian's walking: focus, walks to a tapped point along the board's way or by a hop, pad steps, the walk
/// crosses and the range circle. The guardian owns it.
class GuardianMovement {
public:
    static constexpr double kHopCells = 1.5;
    static constexpr int kPadStepTicks = 3;
    static constexpr double kCrossShare = 0.6;

    explicit GuardianMovement(Guardian& guardian) : guardian_(guardian) {}

    /// Makes the crosses and the range circle, hidden.
    void makeMarkers();

    /// The walk of the guardian's path, or empty for a hop, a step or no walk.
    PixelPath path;
    std::optional<Vec2> goal;
    Vec2 incrementPerFrame;
    std::optional<Vec2> oldJoystickDir;
    int joystickcounter = 0;

    CatalogueSprite* greenCross_sprite = nullptr;
    CatalogueSprite* redCross_sprite = nullptr;
    Circle* rangeDisplayCircle = nullptr;

    void select(bool centreCamera);
    void deselect();
    /// True when a step, a hop or a walk started.
    bool moveTo(Vec2 target, const MoveOptions& options);
    /// One stage of the guardian's tick.
    void padStep();
    void displayCross(Vec2 point, CatalogueSprite* cross);
    void transitionComplete();
    void setLastDirection();
    /// Walks the constructor's point list at once.
    void walkGivenPath(const PixelPath& points);
    void followGuardian();
    /// Drops every move of the guardian.
    void cancelMoves();

private:
    /// Where a walk ends, and the open cell that the way is searched to.
    struct Walkable {
        Vec2 point;
        GridPos cell;
    };

    std::optional<Walkable> walkableTarget(Vec2 tapped) const;
    void refuseWalk(Vec2 tapped, bool quiet);
    void turnAndAnimate(Vec2 target);
    TransitionParams walkLeg(Vec2 target, double time);
    bool hop(Vec2 target, const MoveOptions& options);
    bool walkPath(const Walkable& target, const MoveOptions& options);
    void startStep(Vec2 target);
    void setMoving();

    Guardian& guardian_;
    std::vector<Transition> moves_;
    bool selecting_ = false;
};

}  // namespace drunvald
