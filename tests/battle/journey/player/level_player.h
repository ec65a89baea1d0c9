#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "battle/battle_scene.h"
#include "combat/world/monster.h"
#include "tests/support/test_driver.h"

namespace drunvald {

/// What a `LevelPlayer` builds: the kinds of new towers in turn, and how many it builds before it upgrades.
struct LevelPlan {
    std::vector<ElementId> builds = {1001};  ///< The archer.
    std::size_t firstTowers = 2;
    std::size_t mostTowers = 8;
    /// Seeks the killing ground only on the second half of each way, where later ways join and the monsters have
    /// passed most towers.
    bool groundInTheSecondHalf = false;
    /// Seeks the killing ground only on the last quarter of each way, by the exit, where a new player who fears for
    /// the lives holds the monsters: they have walked the whole road before they meet the guardian.
    bool groundNearTheExit = false;
    /// Below this share of its life the guardian walks to the point of the ways farthest from every monster until it
    /// has healed; at 0 it holds the ground whatever its life.
    double fallBackBelow = 0;
    /// Builds first on the spots that see the most of the ways, not on those nearest the killing ground.
    bool spotsSeeingMostOfTheWays = false;
    /// Builds only the one kind of `builds` whose highest rank that the padlocks leave open does the most harm along
    /// the way for its price, instead of the kinds in turn.
    bool strongestOpenKind = false;
    /// Casts only while a monster stands within this many cells of the guardian, so that no ability goes off at
    /// nothing; at 0 whenever a monster stands anywhere.
    double castWithin = 0;
    /// Builds another tower when it has saved for the next rank for long and still cannot pay it, instead of saving on.
    bool buildWhileSaving = false;
    /// Builds beyond `mostTowers`, as long as free spots remain, once every tower stands at the highest rank that its
    /// ring offers open: money that no rank can take is not left unspent.
    bool buildsWhenAllTopped = false;
    /// Presses the key of every ability that is ready; a new player may leave the wheel alone.
    bool casts = true;
    /// How long the player leaves the guardian to itself between two looks that send it back to the killing ground,
    /// in milliseconds; at 0 it looks at every step. During the lessons it looks at every step.
    double looksBackEvery = 0;
    /// Below this share of its life the guardian drinks a healing potion from the quick bar, if one lies there and is
    /// ready; at 0 it leaves the bar alone.
    double drinkBelow = 0;
};

/// How a player plays the campaign's levels: snipers or archers, whichever it can take to the stronger rank, on the
/// spots that see the most of the ways, four before any goes up a rank, another whenever the money has long fallen
/// short of the next rank, and more while spots remain once none can rise; the guardian stands where the ways meet, and
/// heals away from the monsters when its life runs low.
LevelPlan campaignPlan();

/// Plays a level as a player meets it: only through taps on the map, the build spots and the ring's buttons, right
/// clicks and the keys of the wheel, on whatever battle scene is current. The battle's own journeys, the journeys over
/// the network and the campaign share it; each hands in how its game lets time pass.
class LevelPlayer {
public:
    static constexpr ElementId kArcher = 1001;
    static constexpr ElementId kArcherII = 1003;
    static constexpr ElementId kSniper = 1002;

    using Plan = LevelPlan;

    struct Play {
        int built = 0;
        int upgraded = 0;
        int casts = 0;
        int potions = 0;
        bool won = false;
        bool ended = false;
        /// Game time from the first look to the end.
        double milliseconds = 0;
        /// The lives lost in each main wave, by its number.
        std::map<int, int> livesLost;
        /// The guardian's last looks while it lived, the latest last: its life, whether it was falling back, and the
        /// monsters near it. When it dies they tell what killed it.
        std::deque<std::string> lastMoments;
    };

    /// What came of an order on the ring: refused where the ring offers no such choice, out of reach where the element
    /// stays under the controls.
    enum class Order { Paid, TooDear, Refused, OutOfReach };

    LevelPlayer(TestDriver& driver, std::function<void(double)> wait, Plan plan = {})
        : driver_(driver), wait_(std::move(wait)), plan_(std::move(plan)) {}

    /// Builds towers of the plan around the killing ground, then takes each up the ranks that its ring offers unlocked
    /// as money allows, the lowest first, and builds more once none can rise further; keeps the guardian on the
    /// killing ground whatever its life, as a new player does, and casts whatever is ready, until the level ends or
    /// `stopWhen` says so. Without `act` it only taps the wave button, which ends the lessons' hold on the waves.
    Play play(bool act, const std::function<bool()>& stopWhen = {});
    std::string describe(const Play& result) const;

    BattleScene& scene() const;
    Vec2 onScreen(Vec2 mapPoint) const;
    /// Where the point stands on the screen, after the camera has gone to it if it stood near the edge, under the
    /// controls or beyond; nothing when it stays under them.
    std::optional<Vec2> inView(Vec2 mapPoint);
    void rightClick(Vec2 position);
    void closeLessons();
    /// The point of the monsters' ways that most build spots reach: there the guardian holds the monsters under the
    /// towers.
    Vec2 killingGround() const;
    /// The free build spots that a tap can reach, the nearest to the point first; with a kind of tower, those from
    /// which it would see the most of the ways first.
    std::vector<GridPos> spotsAround(Vec2 ground, std::optional<ElementId> kind = {}) const;
    /// How many steps of the ways, counted once for every way that takes them, a tower of the kind would reach from
    /// the spot.
    std::size_t waySeen(Vec2 spot, ElementId kind) const;
    /// Taps the element, then the ring's choice and its check mark.
    Order order(GridPos cell, ElementId choice);
    std::vector<Monster*> monsters() const;

private:
    /// The battle's board; a battle that refused its start data has none, and is no level to play.
    Board& board() const;
    /// Every way of every spawn point that the board holds now.
    std::vector<const PixelPath*> ways() const;
    std::vector<const BoardElement*> buildSpots() const;
    /// How far a tower of the kind reaches, from the middle of its cell.
    double reach(ElementId kind) const;
    /// The kind of the next tower: the plan's kinds in turn, or its strongest open one.
    ElementId kindToBuild(std::size_t built) const;
    /// The upgrades of the row, the one that does the most harm along the way first; of equals, the row's order.
    static std::vector<ElementId> upgradesByHarm(const ElementRow& row);
    /// The ranks of the kind that the padlocks leave open, from the kind itself along the most harmful open upgrade of
    /// each rank, as the player takes its towers up.
    std::vector<ElementId> openRanks(ElementId kind) const;
    /// Presses the key of every ability that is ready, while monsters are as near as the plan wants; a targeted one is
    /// released on the monster nearest the guardian.
    int castReadyAbilities();
    /// Presses the key of the quick bar's first slot that holds a ready healing potion, when the guardian's life has
    /// run as low as the plan says; whether it drank.
    bool drinkWhenLow();
    void buildOrUpgrade(Vec2 ground, std::vector<GridPos>& towers, Play& result);
    bool isUnderConstruction(GridPos cell) const;
    /// Takes the tower one rank up, along the most harmful of its upgrades that the ring offers unlocked.
    Order upgrade(GridPos tower);
    /// The chat lies over a corner of the map, and a tap there would reach it, not the map: its key hides it.
    void hideTheChat();
    /// The point of the ways farthest from every monster that a tap can reach (the ends of the ways often lie under
    /// the controls) and that the guardian can walk to without passing a monster: there a hurt guardian heals out of
    /// the fight. Nothing when every such walk leads through the monsters: then it fights on where it stands.
    std::optional<Vec2> quietestPointInReach();
    /// Whether the guardian can walk to the point without passing a monster on the way.
    bool isClearWalk(Vec2 point, const std::vector<Monster*>& near) const;
    /// Where on the map a hurt guardian heals: the point that it chose when it fell back, until a monster comes near
    /// it.
    std::optional<Vec2> retreat();
    /// Notes where each monster stands now, and since when it has stood there.
    void noteWhereMonstersStand(double milliseconds);
    /// Once the last wave has come and only what stands still is left (a turret, a building site, a statue, or a
    /// golem that has stopped out of the towers' reach to throw its fireballs at the guardian), the point nearest to
    /// the nearest of it that a tap can reach: it never walks to the exit or under the towers, so the guardian goes to
    /// end it, as a player ends such a level.
    std::optional<Vec2> standingStraggler(double milliseconds);
    /// A right click on the killing ground: the lesson on walking asks for one, and the guardian goes back there
    /// whenever a fight has drawn it away. With a plan that falls back, a hurt guardian heals away from the fight.
    void holdTheGround(Vec2 ground, std::size_t towers);
    /// What the guardian's last look saw, for the tale of a try that it did not live through.
    std::string moment(double milliseconds) const;

    TestDriver& driver_;
    std::function<void(double)> wait_;
    Plan plan_;
    /// The towers whose ring offers no further rank, by cell.
    std::map<std::pair<int, int>, bool> topped_;
    /// Build spots that stay under the controls wherever the camera goes.
    std::vector<GridPos> beyondReach_;
    /// Whether the guardian is away to heal, and where, on the map.
    bool fallingBack_ = false;
    std::optional<Vec2> retreat_;
    /// Since when, in the game time of the play, the next rank has been too dear.
    std::optional<double> savingSince_;
    /// Game time since the player last looked where the guardian stands.
    double sinceLookedBack_ = 0;
    /// Where each monster was seen last to stand, and since when, in the game time of the play.
    struct Sighting {
        Vec2 at;
        double since = 0;
    };
    std::map<const Monster*, Sighting> sightings_;
};

}  // namespace drunvald
