#pragma once

#include <functional>

#include "town/town_production.h"

namespace drunvald {

class BattleScene;
class BoardElement;
struct AccountServices;

/// The town's work in the battle scene: its requests to the server, the production of its buildings, and the scene
/// as the `TownHost` that both of them report to. Made only when the scene shows the town.
class TownWork final : public TownHost {
public:
    TownWork(BattleScene& scene, AccountServices& account);

    TownRequests& requests() { return requests_; }
    TownProduction& production() { return production_; }

    /// A board element as the town's rules see it.
    static TownBuilding buildingOf(const BoardElement& element);
    /// One tick of a town building's work.
    void buildingPerformAction(BoardElement& element);
    /// Asks the server for the row on the selected spot.
    void buildBuilding(const ElementRow& row);

    /// The building panel listens here for the progress of the building that it shows.
    std::function<void(GridPos)> onProgress;

    std::optional<GridPos> selectedSpot() const override;
    void placeBuilding(ElementId row, std::string_view serverRecord) override;
    void giveSpotBack(GridPos cell) override;
    void buildingRaised(const BuildingRaise& raise) override;
    void showDiamonds(double diamonds) override;
    void buildingChanged(GridPos cell) override;
    void progressChanged(GridPos cell) override;
    /// 1 while the market tutorial offers the first market for free.
    int marketTutorialStep() const override;
    /// Step 2: the free market is bought; the lesson moves on to the market's panel.
    void setMarketTutorialStep(int step) override;

    /// The board's side of the gift: the market that the server confirmed for nothing goes up as the gift, and its
    /// lesson comes once it stands.
    bool isMarketGift() const { return isMarketGift_; }
    void takeMarketGift() { isMarketGift_ = false; }
    void marketGiftBuilt();

private:
    BattleScene& scene_;
    /// The market that the server confirms next is the tutorial's gift.
    bool isMarketGift_ = false;
    TownRequests requests_;
    TownProduction production_;
};

}  // namespace drunvald
