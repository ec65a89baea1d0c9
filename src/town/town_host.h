#pragma once

#include <optional>
#include <string_view>

#include "engine/core/ref.h"
#include "town/rules/building_rules.h"

namespace drunvald {

/// A raise that the server has confirmed.
struct BuildingRaise {
    GridPos cell;
    int rank = 1;
    int lvl = 1;
    /// Of the item at work, at the new rank and level; nothing while the building is idle.
    std::optional<double> processingTime;
};

/// What the town's requests need of the town scene that shows the board: its selection, its buildings, the status
/// bar and the element overlay. The town scene implements it; replies that come after it is gone only touch the boxes.
class TownHost : public Mortal {
public:
    virtual ~TownHost() = default;

    /// The building spot that the player has selected, if any.
    virtual std::optional<GridPos> selectedSpot() const = 0;
    /// Puts up the confirmed building at the cell that its record names.
    virtual void placeBuilding(ElementId row, std::string_view serverRecord) = 0;
    /// Takes the destroyed building away and gives its spot back; rewrites the town's records.
    virtual void giveSpotBack(GridPos cell) = 0;
    /// Takes on the new rank and level and the new processing time, and rewrites the town's records.
    virtual void buildingRaised(const BuildingRaise& raise) = 0;
    virtual void showDiamonds(double diamonds) = 0;
    /// The element overlay shows the building afresh, if it is showing it.
    virtual void buildingChanged(GridPos cell) = 0;
    /// The shown progress of the building's work has moved; the panel's bar follows, if it shows that building.
    virtual void progressChanged(GridPos /*cell*/) {}
    /// The market tutorial's step: 0 when it is not running.
    virtual int marketTutorialStep() const { return 0; }
    virtual void setMarketTutorialStep(int /*step*/) {}
};

}  // namespace drunvald
