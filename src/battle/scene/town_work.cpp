/*
 * Ties the town's requests and production to the battle scene: ticks and build orders go in, and
 * the answers come back as changes to the board, the overlay and the saved state. An answer that
 * concerns a building names its cell, and the element is looked up again there, so no element
 * pointer is kept between a request and its answer. The scene may have no board, and the methods
 * that use one check for that. The free market of the tutorial spans several calls, joined by
 * `isMarketGift_` and the databox key `showMarketTutorial2`.
 */
#include "battle/scene/town_work.h"

#include <utility>

#include "battle/battle_scene.h"
#include "board/stage/board.h"
#include "frame/ui/description_popup.h"
#include "hud/upgrade_overlay.h"
#include "online/account_services.h"
#include "online/ui/main_menu_scene.h"

namespace drunvald {
namespace {

ProcessingBase processingBase(const GlobalData& global) {
    // Nothing sets a base time of the server's, so the default of the rules holds.
    return {.testMode = global.testMode};
}

}  // namespace

// `production_` is handed `requests_`, so `requests_` must stay declared before it in the class.
// The callback holds the scene by reference, so the scene must outlive this object.
TownWork::TownWork(BattleScene& scene, AccountServices& account)
    : scene_(scene),
      requests_(scene.frame.state, scene.requests, account.mirror, processingBase(scene.frame.state.globalData),
                [&scene] { scene.frame.engine.scenes.gotoScene(MainMenuScene::kName); }),
      production_({.state = scene.frame.state,
                   .requests = scene.requests,
                   .town = requests_,
                   .mirror = account.mirror,
                   .base = processingBase(scene.frame.state.globalData),
                   .checkItemAchievement = account.achievements.itemCheck()}) {}

TownBuilding TownWork::buildingOf(const BoardElement& element) {
    return {.cell = element.cell, .row = element.item, .rank = element.rank, .lvl = element.lvl};
}

void TownWork::buildingPerformAction(BoardElement& element) {
    production_.buildingPerformAction(buildingOf(element), this);
}

void TownWork::buildBuilding(const ElementRow& row) {
    requests_.buildBuilding(row, *this);
}

std::optional<GridPos> TownWork::selectedSpot() const {
    const Board* board = scene_.board();
    const BoardElement* spot = board ? board->currentElement() : nullptr;
    if (!spot || spot->id != kTownSpotId) return std::nullopt;
    return spot->cell;
}

// The gift flag is cleared only after the board call, so `isMarketGift()` still answers true while
// the board places the market.
void TownWork::placeBuilding(ElementId row, std::string_view serverRecord) {
    if (Board* board = scene_.board()) board->placeConfirmedBuilding(row, serverRecord);
    // A confirmation that the board could not place leaves no gift waiting for a later building.
    isMarketGift_ = false;
}

void TownWork::marketGiftBuilt() {
    if (!scene_.frame.state.databox["showMarketTutorial2"].isSet()) return;
    Frame& frame = scene_.frame;
    scene_
        .add<DescriptionPopup>(frame, DescriptionPopup::Params{.imagefile = "images/blocks/town/market.png",
                                                               .noFinger = true,
                                                               .alertText = frame.translate("Tutorial_market2")})
        .show();
}

int TownWork::marketTutorialStep() const {
    return scene_.showMarketTutorial() ? 1 : 0;
}

// Does nothing for a step other than 2 or once the tutorial is over. The databox key set here is
// what `marketGiftBuilt` later checks before it shows its popup.
void TownWork::setMarketTutorialStep(int step) {
    if (step != 2 || !scene_.showMarketTutorial()) return;
    scene_.endMarketTutorial();
    scene_.frame.state.databox.set("showMarketTutorial2", true);
    isMarketGift_ = true;
}

void TownWork::giveSpotBack(GridPos cell) {
    Board* board = scene_.board();
    BoardElement* building = board ? board->getElementByCoordinates(cell) : nullptr;
    if (!building) return;
    // `sellCurrentElement` takes no argument and works on the selection, so the building must be
    // selected first.
    if (board->currentElement() != building) board->selectElement(*building);
    board->sellCurrentElement();
}

void TownWork::buildingRaised(const BuildingRaise& raise) {
    Board* board = scene_.board();
    BoardElement* building = board ? board->getElementByCoordinates(raise.cell) : nullptr;
    if (!building) return;
    // Rank and level go onto the element before the saves below, so that the town is saved with
    // the raised values.
    building->rank = raise.rank;
    building->lvl = raise.lvl;
    production_.processingTimeChanged(raise.cell, raise.processingTime);
    scene_.saveTown();
    scene_.frame.state.townbox.saveBox();
}

void TownWork::showDiamonds(double /*diamonds*/) {
    scene_.update();
}

void TownWork::buildingChanged(GridPos cell) {
    const Board* board = scene_.board();
    const BoardElement* shown = board ? board->currentElement() : nullptr;
    UpgradeOverlay* overlay = scene_.upgradeOverlay();
    if (shown && overlay && shown->cell == cell) overlay->update();
}

void TownWork::progressChanged(GridPos cell) {
    // The listener may be unset, and calling an empty `std::function` would throw.
    if (onProgress) onProgress(cell);
}

}  // namespace drunvald
