#pragma once

#include <functional>
#include <memory>

#include "town/town_production.h"
#include "town/town_requests.h"
#include "town/ui/building_panel.h"

namespace drunvald {

struct AccountServices;
class Board;
class Statusbar;

/// The town's work as the town scene runs it: its requests, the production of its buildings on the wall clock and the
/// building panel, joined to the board that shows the buildings. It is the town scene's `TownHost`.
class TownWorks final : public TownHost {
public:
    struct Services {
        Frame& frame;
        Requests& requests;
        AccountServices& account;
        ItemRequests& items;
        Board& board;
    };
    struct Params {
        Group& view;
        /// The element overlay's update.
        std::function<void()> refresh;
        /// Writes the board's buildings into the town's records.
        std::function<void()> saveTown;
        /// Brings the navigation column above the panel's shade; may be empty.
        std::function<void()> raiseNavigation;
        std::function<void()> goToMenu;
        Statusbar* statusbar = nullptr;
        AdventureId adventureID = 1;
    };

    TownWorks(Services services, Params params);
    ~TownWorks() override;

    BuildingPanel& panel() { return *panel_; }
    BuildingPanelView& panelView() { return *panel_; }
    TownRequests& requests() { return requests_; }
    TownProduction& production() { return production_; }

    /// One step of every building's work; what finished while the town was away is settled on the first.
    void tick();

    // The town scene for the requests
    std::optional<GridPos> selectedSpot() const override;
    void placeBuilding(ElementId row, std::string_view serverRecord) override;
    void giveSpotBack(GridPos cell) override;
    void buildingRaised(const BuildingRaise& raise) override;
    void showDiamonds(double diamonds) override;
    void buildingChanged(GridPos cell) override;
    void progressChanged(GridPos cell) override;

private:
    bool isShown(GridPos cell) const;

    Services services_;
    Params params_;
    TownRequests requests_;
    TownProduction production_;
    Ref<BuildingPanelView> panel_;
};

}  // namespace drunvald
