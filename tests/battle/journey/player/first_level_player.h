#pragma once

#include <functional>
#include <string>
#include <vector>

#include "battle/battle_scene.h"
#include "combat/world/monster.h"
#include "tests/support/test_driver.h"

namespace drunvald {

/// Plays the first level as a player meets it: only through taps on the map, the build spots and the ring's buttons,
/// right clicks and the keys of the wheel, on whatever battle scene is current. The battle's own journeys and the
/// journey over the network share it; each hands in how its game lets time pass.
class FirstLevelPlayer {
public:
    static constexpr ElementId kArcher = 1001;
    static constexpr ElementId kArcherII = 1003;

    struct Play {
        int built = 0;
        int upgraded = 0;
        int casts = 0;
        bool won = false;
        bool ended = false;
    };

    FirstLevelPlayer(TestDriver& driver, std::function<void(double)> wait) : driver_(driver), wait_(std::move(wait)) {}

    /// Builds archers around the killing ground, then upgrades them as money allows and builds more once all are
    /// upgraded or the upgrade is locked; keeps the guardian on the killing ground whatever its life, as a new player
    /// does, and casts
    /// whatever is ready, until the level ends or `stopWhen` says so. Without `act` it only taps the wave button, which
    /// ends the lessons' hold on the waves.
    Play play(bool act, const std::function<bool()>& stopWhen = {});
    std::string describe(const Play& result) const;

    BattleScene& scene() const;
    Vec2 onScreen(Vec2 mapPoint) const;
    void rightClick(Vec2 position);
    void closeLessons();
    /// The point of the way that most build spots reach: there the guardian holds the monsters under the archers.
    Vec2 killingGround() const;
    /// The build spots, the nearest to the point first.
    std::vector<GridPos> spotsAround(Vec2 ground) const;
    /// Taps the element, then the ring's choice and its check mark. True when the order was paid.
    bool order(GridPos cell, ElementId choice);
    std::vector<Monster*> monsters() const;

private:
    const PixelPath& way() const;
    std::vector<const BoardElement*> buildSpots() const;
    /// How far an archer reaches, from the middle of its cell.
    double archerReach() const;
    /// Presses the key of every ability that is ready; a targeted one is released on the monster nearest the guardian.
    int castReadyAbilities();
    void buildOrUpgrade(const std::vector<GridPos>& spots, std::vector<GridPos>& towers, Play& result);
    /// A right click on the killing ground: the lesson on walking asks for one, and the guardian goes back there
    /// whenever a fight has drawn it away.
    void holdTheGround(Vec2 ground, std::size_t towers);

    TestDriver& driver_;
    std::function<void(double)> wait_;
    /// Seen on the ring: the archers' second rank is still locked.
    bool upgradesLocked_ = false;
};

}  // namespace drunvald
