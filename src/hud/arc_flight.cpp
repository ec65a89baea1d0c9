/*
 * Flies a display object along a bowed path of four straight legs. flyAlongArc takes three
 * waypoints from arcWaypoints, points the object down the first leg, and starts flyLeg, which
 * chains the next leg from each transition's completion. A shared Flight carries points, leg time
 * and arrival callback through that chain.
 */
#include "hud/arc_flight.h"

#include <cmath>
#include <memory>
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
    // Adding 540 before the remainder and taking 180 off after it picks the shorter way: from 350
    // to 10 the turn is 20, so the result is 370, which may lie outside 0 to 360.
    const double turn = std::fmod(heading - current + 540, 360) - 180;
    return current + turn;
}

struct Flight {
    std::array<Vec2, kLegs + 1> points;
    double legTime = 0;
    std::function<void()> onArrival;
};

void flyLeg(DisplayObject& object, std::shared_ptr<Flight> flight, int leg) {
    const Vec2 from = flight->points[leg];
    const Vec2 to = flight->points[leg + 1];
    const bool isLast = leg + 1 == kLegs;
    object.transitionTo({.time = flight->legTime,
                         .x = to.x,
                         .y = to.y,
                         .rotation = nearestTurn(object.rotation, heading(from, to)),
                         .tag = kFlightTag,
                         .onComplete = [&object, flight, leg, isLast] {
                             if (!isLast) return flyLeg(object, flight, leg + 1);
                             if (flight->onArrival) flight->onArrival();
                         }});
}

}  // namespace

std::array<Vec2, 3> arcWaypoints(Vec2 start, const ArcFlightParams& params) {
    const Vec2 delta = params.target - start;
    // The sign keeps the bow on the same vertical side both ways: with both factors 1, a level
    // flight of 100 to the right or left passes 11, 14 and 11 above the start's y.
    const double side = params.target.x < start.x ? -1 : 1;
    const double bow = side * params.arcMultiplier;
    std::array<Vec2, 3> points;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double f = kWayFractions[i];
        const double c = kBows[i];
        points[i] = {start.x + f * delta.x + c * delta.y * bow,
                     start.y + params.inverter * (f * delta.y - c * delta.x * bow)};
    }
    return points;
}

void flyAlongArc(DisplayObject& object, ArcFlightParams params) {
    const Vec2 start = object.position();
    const std::array<Vec2, 3> way = arcWaypoints(start, params);
    auto flight = std::make_shared<Flight>();
    flight->points = {start, way[0], way[1], way[2], params.target};
    const double unitsPerSecond = params.blocksize * params.speed;
    const double total = unitsPerSecond > 0 ? distance(start, params.target) / unitsPerSecond : 0;
    // Legs share the time equally: 400 units at 200 per second make 500 ms each. A speed of zero
    // gives zero time instead of a division by zero.
    flight->legTime = total * kMillisecondsPerSecond / kLegs;
    flight->onArrival = std::move(params.onArrival);
    // The first leg's heading is taken at once; the others turn during their leg.
    object.rotation = heading(start, way[0]);
    flyLeg(object, std::move(flight), 0);
}

}  // namespace drunvald
