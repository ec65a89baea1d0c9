#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "board/rules/tower_formulas.h"
#include "engine/core/geometry.h"
#include "engine/core/value.h"

namespace drunvald {

class BoardElement;

/// The guardian as the board and its towers see it. The guardian implements it; its bonuses reach the towers through
/// `towerBonuses`, which the board reads afresh whenever the guardian raises its flag for the towers.
class TowerOwner {
public:
    virtual ~TowerOwner() = default;

    virtual bool isAlive() const = 0;
    virtual TowerBonuses towerBonuses() const = 0;
    /// The share of an element's costs that a sale brings back.
    virtual double refundMultiplier() const = 0;
    /// On the price of every tower and building.
    virtual double costMultiplier() const = 0;
    /// A bonus in percent: 100 halves a build time.
    virtual double constructionSpeed() const = 0;
    /// The guardian's own rage cap, zero where its path has no rage; none while there is no guardian.
    virtual std::optional<double> maxRage() const = 0;
    /// The guardian's tower consumables are used up by the arrows shot.
    virtual void countTowerProjectiles(int shots) = 0;
    /// Once for each volley: the guardian may answer with a fireball from the tower at the first target.
    virtual void castArmageddon(Vec2 /*tower*/, Vec2 /*target*/) {}
    virtual void select() = 0;
    virtual void deselect() = 0;
};

/// What the board needs of the battle scene that owns it (the town is a battle scene too).
class BoardHost {
public:
    virtual ~BoardHost() = default;

    /// False once the scene has begun to close.
    virtual bool isAlive() const = 0;
    /// The battle's metal.
    virtual double metalScraps() const = 0;
    virtual void setMetalScraps(double metal) = 0;
    /// The first bag tab's diamonds. A change is stored at once.
    virtual double diamonds() const = 0;
    virtual void setDiamonds(double diamonds) = 0;
    /// `speedMode`: 1 unless the player has changed it.
    virtual double gameSpeed() const = 0;
    /// A spawn button was pressed.
    virtual void nextWave() = 0;
    /// The scene skips its frame-rate sampling for so many frames.
    virtual void skipFpsChecks(int frames) = 0;

    /// A purchase on the board has started; the first level's tutorial listens.
    virtual void onTowerBought() {}
    /// Writes the town's buildings from the board into the town box.
    virtual void saveTown() = 0;
    /// Stores a building record that the server sent, with its recipes and processing slots.
    virtual void updateBuilding(const Value& record) = 0;
    /// Whether the town's tutorial gives the market away; `takeMarketGift` ends the offer.
    virtual bool marketOnOffer() const { return false; }
    virtual void takeMarketGift() {}
    /// The gift has been built: the tutorial's next step may be shown.
    virtual void marketGiftBuilt() {}
    /// One tick of a town building's own work.
    virtual void buildingPerformAction(BoardElement& /*building*/) {}
    /// The element has become one that the player may tap: the battle's input layer listens to it from now on.
    virtual void makeTouchable(BoardElement& /*element*/) {}
};

/// The element overlay and the info bar of the heads-up display: what opens on a selected element.
class SelectionListener {
public:
    virtual ~SelectionListener() = default;

    virtual void elementSelected(BoardElement& element, std::optional<Vec2> touch) = 0;
    /// True when something was open; it is closed then.
    virtual bool elementDeselected() = 0;
    /// Whether the point lies on one of the overlay's visible buttons.
    virtual bool isButton(Vec2 point, Vec2 touch) const = 0;
    /// The info bar's damage and speed line, for the element or for none.
    virtual void showInfo(const BoardElement* element) = 0;
};

/// The player's settings that the board and its elements read.
struct BoardSettings {
    bool isTowerDamageOn = true;
    /// "Random", "Lowest", "Strongest" or "Furthest"; anything else counts as "Random". New towers start with it.
    std::string defaultTargetingMode = "Random";
    /// A deselected tower keeps its range circle.
    bool displayAllRangeCircles = false;
};

}  // namespace drunvald
