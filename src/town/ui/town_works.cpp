/*
 * Joins the town's requests and production to the board and the building panel. The requests and
 * the production share one mirror and the same test mode. `tick` hands each town building on the
 * board to the production with this object as host, and the host callbacks then change the board,
 * save the town and redraw. Redrawing is limited to the cell of the board's current element, while
 * saving does not depend on the selection.
 */
#include "town/ui/town_works.h"

#include "board/grid/element_ids.h"
#include "board/stage/board.h"
#include "board/stage/board_element.h"
#include "frame/state/counter_sink.h"
#include "frame/ui/frame.h"
#include "online/account_services.h"

namespace drunvald {

// Members are built in the order the class declares them: `params_` has to stand before
// `requests_`, which reads its `goToMenu`, and `requests_` before `production_`, which is given it
// as its town. The parameter is moved from, so the body reads `params_`.
TownWorks::TownWorks(Services services, Params params)
    : services_(services),
      params_(std::move(params)),
      requests_(services.frame.state, services.requests, services.account.mirror,
                {.testMode = services.frame.state.globalData.testMode}, params_.goToMenu),
      production_({.state = services.frame.state,
                   .requests = services.requests,
                   .town = requests_,
                   .mirror = services.account.mirror,
                   .base = {.testMode = services.frame.state.globalData.testMode}}) {
    panel_ = params_.view.add<BuildingPanelView>(
        BuildingPanelServices{.frame = services.frame,
                              .town = requests_,
                              .production = production_,
                              .mirror = services.account.mirror,
                              .items = services.items,
                              .upload = services.account.upload},
        BuildingPanelParams{.view = params_.view,
                            .host = [this] { return static_cast<TownHost*>(this); },
                            .refresh = params_.refresh,
                            .deselect = [this] { services_.board.deselectElement({}, {}, true); },
                            .afterShade = params_.raiseNavigation,
                            .statusbar = params_.statusbar,
                            .adventureID = params_.adventureID});
}

// The panel's callbacks hold a bare `this`, so the panel has to leave the view before this object
// goes.
TownWorks::~TownWorks() {
    if (panel_) panel_->remove();
}

void TownWorks::tick() {
    for (const Ref<BoardElement>& element : services_.board.blocks()) {
        if (!element || !isTownBuildingId(element->id)) continue;
        const ElementRow* row = findItemByID(element->id);
        if (!row || !row->building) continue;
        // Rank and level are lifted to at least 1 for the call alone: an element with rank 0 is
        // worked as rank 1 and keeps its 0.
        production_.buildingPerformAction(
            {.cell = element->cell, .row = row, .rank = std::max(1, element->rank), .lvl = std::max(1, element->lvl)},
            this);
    }
}

// A selected town building is no free spot, so it gives the same empty result as no selection.
std::optional<GridPos> TownWorks::selectedSpot() const {
    const BoardElement* current = services_.board.currentElement();
    if (!current || isTownBuildingId(current->id)) return std::nullopt;
    return current->cell;
}

void TownWorks::placeBuilding(ElementId row, std::string_view serverRecord) {
    services_.board.placeConfirmedBuilding(row, serverRecord);
    if (params_.saveTown) params_.saveTown();
}

void TownWorks::giveSpotBack(GridPos cell) {
    // The board's sale acts on the selection and takes no cell, so it may run only while `cell` is
    // the selected one.
    if (isShown(cell)) services_.board.sellCurrentElement();
    if (params_.saveTown) params_.saveTown();
}

void TownWorks::buildingRaised(const BuildingRaise& raise) {
    if (BoardElement* element = services_.board.getElementByCoordinates(raise.cell)) {
        // Written before the save and the refresh, because `saveTown` takes the buildings from the
        // board.
        element->rank = raise.rank;
        element->lvl = raise.lvl;
    }
    if (params_.saveTown) params_.saveTown();
    buildingChanged(raise.cell);
}

void TownWorks::showDiamonds(double diamonds) {
    services_.board.counters.update({.id = CounterId::Diamonds, .value = diamonds});
}

void TownWorks::buildingChanged(GridPos cell) {
    if (isShown(cell) && params_.refresh) params_.refresh();
}

void TownWorks::progressChanged(GridPos cell) {
    if (isShown(cell) && panel_) panel_->updateProgressBar();
}

bool TownWorks::isShown(GridPos cell) const {
    const BoardElement* current = services_.board.currentElement();
    return current && current->cell == cell;
}

}  // namespace drunvald
