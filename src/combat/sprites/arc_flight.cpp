/*
 * Flies a display object along a bowed path by chaining four transitions, each started when the
 * one before completes. The path, the leg time and the callbacks sit in one state block that the
 * returned handle and the running leg share, so the flight goes on when the caller drops the
 * handle. Stopping or arriving sets a flag there, and either flag ends the flight for good.
 */
#include "combat/sprites/arc_flight.h"

#include <cmath>
#include <numbers>

#include "engine/stage/engine.h"

namespace drunvald {
namespace {

constexpr std::array kWayFractions = {0.25, 0.5, 0.75};
constexpr std::array kBows = {0.11, 0.14, 0.11};
constexpr double kMillisecondsPerSecond = 1000;
constexpr int kLegs = 4;

double heading(Vec2 from, Vec2 to) {
    const double degrees = std::atan2(to.y - from.y, to.x - from.x) * 180 / std::numbers::pi;
    return std::fmod(degrees + 360, 360);
}

/// The same heading, reached from `current` by the shorter turn.
double nearestTurn(double current, double heading) {
    // From 350 to 10 the turn is 20, so the result is 370: the rotation runs on past 360 instead
    // of spinning back through 340 degrees.
    const double turn = std::fmod(heading - current + 540, 360) - 180;
    return current + turn;
}

}  // namespace

struct ArcFlight::State {
    std::array<Vec2, kLegs + 1> points;
    double legTime = 0;
    ArcFlightParams params;
    Transition leg;
    bool isStopped = false;
    bool hasArrived = false;
};

void ArcFlight::stop() {
    if (!state_) return;
    // Set before the leg is cancelled, so that a completion which still runs neither starts
    // another leg nor reports an arrival.
    state_->isStopped = true;
    state_->leg.cancel();
}

bool ArcFlight::isFlying() const {
    return state_ && !state_->isStopped && !state_->hasArrived;
}

namespace {

void flyLeg(DisplayObject& object, const std::shared_ptr<ArcFlight::State>& flight, int leg) {
    if (flight->isStopped) return;
    const bool isLast = leg + 1 == kLegs;
    // The end point is replaced before the leg's heading is worked out, so the object also turns
    // towards the new place. The leg time stays as it was, so a target that has moved away is
    // approached faster.
    if (isLast && flight->params.finalTarget) flight->points[kLegs] = flight->params.finalTarget();
    const Vec2 from = flight->points[leg];
    const Vec2 to = flight->points[leg + 1];
    const ArcFlightParams& params = flight->params;
    // The completion holds the object by reference but shares ownership of the state, so the
    // object must still exist whenever a leg completes.
    flight->leg = object.transitionTo({.time = flight->legTime,
                                       .x = to.x,
                                       .y = to.y,
                                       .rotation = nearestTurn(object.rotation, heading(from, to)),
                                       .tag = kFlightTag,
                                       .onComplete =
                                           [&object, flight, leg, isLast] {
                                               if (flight->isStopped) return;
                                               if (!isLast) return flyLeg(object, flight, leg + 1);
                                               flight->hasArrived = true;
                                               if (flight->params.onArrival) flight->params.onArrival();
                                           },
                                       .onPause = params.onPause,
                                       .onResume = params.onResume});
}

}  // namespace

std::array<Vec2, 3> arcWaypoints(Vec2 start, const ArcFlightParams& params) {
    const Vec2 delta = params.target - start;
    const double side = params.target.x < start.x ? -1 : 1;
    const double bow = side * params.arcMultiplier;
    std::array<Vec2, 3> points;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double f = kWayFractions[i];
        const double c = kBows[i];
        // From (0, 0) to (100, 0) with both factors at 1, the points are (25, -11), (50, -14) and
        // (75, -11). Towards (-100, 0), `side` turns negative along with delta.x, so the bow keeps
        // the same side of the screen.
        points[i] = {start.x + f * delta.x + c * delta.y * bow,
                     start.y + params.inverter * (f * delta.y - c * delta.x * bow)};
    }
    return points;
}

double flightTime(Vec2 start, const ArcFlightParams& params) {
    const double unitsPerSecond = params.blocksize * params.speed;
    return unitsPerSecond > 0 ? distance(start, params.target) / unitsPerSecond * kMillisecondsPerSecond : 0;
}

ArcFlight flyAlongArc(DisplayObject& object, ArcFlightParams params) {
    const Vec2 start = object.position();
    const std::array<Vec2, 3> way = arcWaypoints(start, params);
    auto flight = std::make_shared<ArcFlight::State>();
    flight->points = {start, way[0], way[1], way[2], params.target};
    // Time comes from the straight distance, so a wider bow means a faster object, not a longer
    // flight: 400 units at blocksize 50 and speed 4 take 2000 ms, 500 a leg. This has to be read
    // before `params` is moved away.
    flight->legTime = flightTime(start, params) / kLegs;
    flight->params = std::move(params);
    if (flight->legTime <= 0) {
        // Nowhere to go, or no pace: it arrives at once, so that a shot at its own feet is an instant blast.
        flight->hasArrived = true;
        if (flight->params.onArrival) flight->params.onArrival();
        return ArcFlight(flight);
    }
    // The first leg's heading is taken at once; the others turn during their leg.
    object.rotation = heading(start, way[0]);
    flyLeg(object, flight, 0);
    return ArcFlight(flight);
}

}  // namespace drunvald
