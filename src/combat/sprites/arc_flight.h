#pragma once

#include <array>
#include <functional>
#include <memory>

#include "engine/stage/display_object.h"

namespace drunvald {

/// The tag of every flight, which the battle's pause stops and resumes.
inline constexpr std::string_view kFlightTag = "moveProjectile";

struct ArcFlightParams {
    Vec2 target;
    /// Asked when the last leg begins, for a target that moves; the last leg goes to `target` when absent.
    std::function<Vec2()> finalTarget;
    /// Unit lengths a second.
    double speed = 1;
    /// The unit length, in the parent's space.
    double blocksize = 1;
    /// How far the arc bows out; 0 flies straight.
    double arcMultiplier = 1;
    /// 1 bows a level flight upwards on the screen, -1 downwards.
    double inverter = 1;
    std::function<void()> onArrival;
    /// Called when the flight's tag is paused and resumed, to hold what the object plays.
    std::function<void()> onPause, onResume;
};

/// A flight under way. It need not be kept; stopping it leaves the object where it is and drops the arrival.
class ArcFlight {
public:
    ArcFlight() = default;

    void stop();
    bool isFlying() const;

    struct State;
    explicit ArcFlight(std::shared_ptr<State> state) : state_(std::move(state)) {}

private:
    std::shared_ptr<State> state_;
};

/// The three points between start and target through which a flight passes, at a quarter, half and three quarters of
/// the way, bowed sideways.
std::array<Vec2, 3> arcWaypoints(Vec2 start, const ArcFlightParams& params);

/// The milliseconds that a flight from `start` takes; 0 when it has no pace.
double flightTime(Vec2 start, const ArcFlightParams& params);

/// Flies the object from where it stands to the target in four legs of equal time along a slight arc, turning it to
/// face along its path.
ArcFlight flyAlongArc(DisplayObject& object, ArcFlightParams params);

}  // namespace drunvald
