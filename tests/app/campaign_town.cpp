/*
 * Plays one round trip from the world map to the town and back by clicks, touches and key presses,
 * and records the outcome in a TownVisit. The order matters: greetings come before taps on the
 * map, the disenchanter is emptied before crystals are counted, and that count decides whether the
 * alchemist gets an order. Potions and crystals are counted in the game's state, not read off the
 * screen. A screen that leads to the wrong place throws, while a purchase or an order that cannot
 * be made only ends its own step.
 */
#include "tests/app/campaign_town.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "battle/battle_scene.h"
#include "battle/flow/conversation_window.h"
#include "board/grid/element_ids.h"
#include "board/rules/purchase.h"
#include "campaign/ui/world_map_scene.h"
#include "hud/upgrade_overlay.h"
#include "items/bag.h"
#include "items/item.h"
#include "items/ui/bag_popup.h"
#include "online/ui/navigation_overlay.h"
#include "tests/app/journey_support.h"
#include "tests/support/screenshots.h"
#include "town/ui/building_panel.h"

namespace drunvald {
namespace {

// A subtype, which means something only together with kMaterialType: kHealthPotion has the same
// value 1 under another type.
constexpr int kMagicCrystal = 1;
/// The rarity of the crystal that a healing potion takes.
constexpr int kCommon = 2;
constexpr int kConsumableType = 12;
constexpr int kHealthPotion = 1;
/// The potion recipe's tier: the alchemist learns it at its first level.
constexpr int kFirstTier = 1;
/// A building goes up in a few seconds of the town's time.
constexpr double kConstructionMs = 6000;
/// A touch held this long selects an item in the bag that fills a building's inputs.
constexpr double kLongTouchMs = 400;
/// How long the message of the mass-production switch stays.
constexpr double kInfoBoxMs = 2500;
/// The camera comes to rest on a point within this time.
constexpr double kCameraMs = 500;
/// Conversations and lessons that a visit may meet one after the other.
constexpr int kMostGreetings = 12;

// Rarity and tier are not compared, so healing potions of different rarities count together.
bool isHealthPotion(const Item& item) {
    return item.typeID == kConsumableType && item.subTypeID == kHealthPotion;
}

}  // namespace

std::string TownVisit::describe() const {
    std::string text = fmt::format(
        "potions taken {}, ordered {}{}, crystals for potions {}, other crystals {}, crystals disenchanted {}, pieces "
        "to disenchant {}",
        potionsTaken, potionsOrdered, stillWorking ? " (still working)" : "", crystalsForPotions, otherCrystals,
        crystalsFromDisenchanting, piecesToDisenchant);
    for (const ElementId kind : built) text += fmt::format(", built {}", kind);
    return text;
}

// Keeps a reference to the game and the bare pointer to the log, so both must outlive this object;
// a null log turns the summary line off.
CampaignTown::CampaignTown(OnlineGame& game, std::ostream* log) : game_(game), log_(log) {}

// The town runs in the same scene class as a battle, which is why enter() asks isTown() as well as
// the scene's name.
BattleScene& CampaignTown::town() const {
    return game_.scene<BattleScene>();
}

TownVisit CampaignTown::visit() {
    TownVisit visit;
    // Counted up before the first step, so that a failure on the way in already names its
    // screenshot after this visit.
    ++visits_;
    enter();
    saveScreenshot(game_, fmt::format("town_visit{}_arrival", visits_));
    meetTheTownsfolk();
    // The alchemist is bought first, since the crystals that drop make potions without the disenchanter, which turns
    // common gear into more of them.
    const bool alchemist = building(kAlchemistId) || buy(kAlchemistId, visit);
    // The disenchanter is tried only once the alchemist stands, and a purchase that fails is no
    // error: the visit goes on without it.
    if (alchemist && (building(kDisenchanterId) || buy(kDisenchanterId, visit))) {
        workTheDisenchanter(*building(kDisenchanterId), visit);
    }
    // Must follow the disenchanter's step, so that crystals just collected count for this visit's
    // potions: with none left in the bag and 4 collected, crystalsForPotions is 4.
    countCrystals(visit);
    if (alchemist) workTheAlchemist(*building(kAlchemistId), visit);
    leave();
    if (log_) *log_ << "  town: " << visit.describe() << "\n" << std::flush;
    return visit;
}

void CampaignTown::enter() {
    NavigationOverlay* column = shown<NavigationOverlay>(game_);
    if (!column) fail("the map shows no way into the town");
    game_.click(column->deselectedButton(NavigationOverlay::Place::Town));
    if (!game_.reach(BattleScene::kName) || !town().isTown()) fail("the town did not come");
    game_.play(2000);
}

// The alchemist's step leaves its panel open, so it is closed here before the navigation column is
// used.
void CampaignTown::leave() {
    closePanel();
    NavigationOverlay* column = shown<NavigationOverlay>(game_);
    if (!column) fail("the town shows no way to the map");
    game_.click(column->deselectedButton(NavigationOverlay::Place::Map));
    if (!game_.reach(WorldMapScene::kName)) fail("the town led not to the map");
    game_.play(1500);
    game_.closeLessons();
}

void CampaignTown::fail(const std::string& what) {
    saveScreenshot(game_, fmt::format("town_visit{}_failed", visits_));
    throw std::runtime_error(what + ": " + testing::PrintToString(game_.shownTexts()));
}

// Each pass deals with one conversation or one lesson, and the loop ends when neither is shown.
// The cap keeps a window that will not close from holding the test forever.
void CampaignTown::meetTheTownsfolk() {
    for (int greeting = 0; greeting < kMostGreetings; ++greeting) {
        if (ConversationWindow* talk = shown<ConversationWindow>(game_)) {
            const Button* last = lastAnswer(*talk);
            if (!last) break;
            game_.click(*last);
            game_.play(1200);
            continue;
        }
        // An OK text counts only while a popup is open.
        if (!game_.frame.popups.top() || !game_.findText("OK")) break;
        game_.press("OK", 1000);
    }
}

// Returns the first match in the board's order, borrowed from the board. buy() also uses it with
// kTownSpotId to find a free place to build.
BoardElement* CampaignTown::building(ElementId kind) const {
    Board* board = town().board();
    if (!board) return nullptr;
    for (const Ref<BoardElement>& element : board->blocks()) {
        if (element && element->id == kind) return element.get();
    }
    return nullptr;
}

void CampaignTown::tapOnMap(Vec2 mapPoint) {
    game_.waitForTheServer();
    town().centreCameraOn(mapPoint);
    game_.play(kCameraMs);
    // Converted only after the camera has come to rest, since the same map point lies elsewhere on
    // the screen while the camera moves.
    game_.click(town().map().physicsGroup.localToContent(mapPoint));
    game_.tick();
}

bool CampaignTown::buy(ElementId kind, TownVisit& visit) {
    const ElementRow* row = findItemByID(kind);
    const ElementPrice price = row ? priceOf(*row, 1, false) : ElementPrice{};
    const double diamonds = game_.state.localStorage.bagTab(1)["diamonds"].numberOr(0);
    BoardElement* spot = building(kTownSpotId);
    // Without a free spot or enough diamonds nothing is tapped; a price equal to the diamonds held
    // still passes.
    if (!spot || price.diamonds > diamonds) return false;
    // Copied before the purchase, because the building takes the spot's place on the board and is
    // looked up by this cell afterwards.
    const GridPos cell = spot->cell;
    tapOnMap(spot->position());
    const ChoiceControl* choice = town().upgradeOverlay()->choiceFor(kind);
    if (!choice || !choice->group->isVisible || !choice->button->isVisible) {
        game_.pressKey("escape");
        game_.tick();
        return false;
    }
    game_.click(*choice->button);
    game_.click(*choice->toggle);
    game_.play(kConstructionMs);
    meetTheTownsfolk();
    // Success is judged by what now stands on the cell, not by the clicks having gone through.
    const BoardElement* built = town().board()->getElementByCoordinates(cell);
    if (!built || built->id != kind) return false;
    visit.built.push_back(kind);
    return true;
}

BuildingPanelView* CampaignTown::openPanel(const BoardElement& element) {
    // The first opening may show the building's lesson over the panel, whose OK may close the panel too; a townsman
    // may begin to talk meanwhile.
    closePanel();
    for (int attempt = 0; attempt < 3; ++attempt) {
        meetTheTownsfolk();
        tapOnMap(element.position());
        game_.play(500);
        meetTheTownsfolk();
        BuildingPanelView* panel = shown<BuildingPanelView>(game_);
        // A panel counts only when it belongs to the building on this cell; otherwise the next
        // attempt greets and taps again.
        if (panel && panel->building() && panel->building()->cell == element.cell) return panel;
    }
    return nullptr;
}

void CampaignTown::closePanel() {
    for (int guard = 0; guard < 3 && shown<BuildingPanelView>(game_); ++guard) {
        game_.pressKey("escape");
        game_.play(500);
    }
}

void CampaignTown::workTheAlchemist(const BoardElement& alchemist, TownVisit& visit) {
    BuildingPanelView* panel = openPanel(alchemist);
    if (!panel) fail("the alchemist's panel did not open");
    const int before = healingPotionsInTheBag();
    saveScreenshot(game_, fmt::format("town_visit{}_alchemist", visits_));
    game_.click(panel->intoBagButton());
    game_.play(800);
    game_.waitForTheServer();
    // The difference across the click, so potions already in the bag are left out: 2 before and 5
    // after give 3.
    visit.potionsTaken = healingPotionsInTheBag() - before;
    // A progress bar that shows after collecting means an earlier order is still running, so no
    // new one is placed.
    if (panel->progressBar().isVisible) {
        visit.stillWorking = true;
        return;
    }
    // The potion recipe is the alchemist's first; its first product is the healing potion.
    if (panel->recipeSlots().empty() || !panel->recipeSlots().front()) return;
    game_.click(*panel->recipeSlots().front());
    game_.play(500);
    if (visit.crystalsForPotions < 1) return;
    if (!panel->massProductionSwitch().isVisible) return;
    // Clicked only when off, since a click on a switch that is on would turn it off.
    if (!panel->massProductionSwitch().isToggled()) {
        game_.click(panel->massProductionSwitch());
        game_.play(kInfoBoxMs);  // its message lies over the "Create" button until it fades
    }
    game_.waitForTheServer();
    saveScreenshot(game_, fmt::format("town_visit{}_recipe", visits_));
    game_.press(game_.frame.translate("Create"), 800);
    game_.waitForTheServer();
    saveScreenshot(game_, fmt::format("town_visit{}_making", visits_));
    // Inferred, not read from the panel: one potion for each matching crystal, so 3 crystals give
    // 3. Without a progress bar the order did not start and the number stays 0.
    if (panel->progressBar().isVisible) visit.potionsOrdered = visit.crystalsForPotions;
}

void CampaignTown::workTheDisenchanter(const BoardElement& disenchanter, TownVisit& visit) {
    BuildingPanelView* panel = openPanel(disenchanter);
    if (!panel) fail("the disenchanter's panel did not open");
    const int before = crystalCount();
    game_.click(panel->intoBagButton());
    game_.play(800);
    game_.waitForTheServer();
    visit.crystalsFromDisenchanting = crystalCount() - before;
    feedTheDisenchanter(*panel, visit);
    closePanel();
}

void CampaignTown::feedTheDisenchanter(BuildingPanelView& panel, TownVisit& visit) {
    const auto empty =
        std::ranges::find_if(panel.inputSlots(), [](const Ref<ItemSlot>& slot) { return slot && !slot->item; });
    if (empty == panel.inputSlots().end()) return;
    // The free inputs set the limit for the selection below; null slots are not counted.
    const int free = static_cast<int>(
        std::ranges::count_if(panel.inputSlots(), [](const Ref<ItemSlot>& slot) { return slot && !slot->item; }));
    game_.click(**empty);
    game_.play(800);
    BagPopup* bag = shown<BagPopup>(game_);
    if (!bag) return;
    // The bag shows only what the disenchanter takes; a held touch selects a piece, and closing the bag puts the
    // selection into the free inputs, whereupon the work begins.
    const Bounds grid = bag->grid().contentBounds();
    for (const Ref<BagCell>& cell : bag->cells()) {
        if (visit.piecesToDisenchant >= free) break;
        if (!cell || !cell->isVisible || !cell->item || !bag->itemMatchesFilters(cell->item)) continue;
        const Vec2 at = cell->contentBounds().centre();
        // A touch needs a point within the visible grid, so pieces whose centre lies outside it
        // are passed over.
        if (!grid.contains(at)) continue;
        game_.engine.input.sendTouch(TouchPhase::Began, at);
        game_.play(kLongTouchMs);
        game_.engine.input.sendTouch(TouchPhase::Ended, at);
        game_.tick();
        // Counts a piece only when the touch really selected it.
        if (cell && cell->isSelected) ++visit.piecesToDisenchant;
    }
    saveScreenshot(game_, fmt::format("town_visit{}_disenchanter_bag", visits_));
    game_.pressKey("escape");
    game_.play(1000);
    saveScreenshot(game_, fmt::format("town_visit{}_disenchanter", visits_));
}

// Counts crystals of every rarity and tier, unlike countCrystals(); an item without a count is a
// single one.
int CampaignTown::crystalCount() const {
    int count = 0;
    for (const Item& item : bagItems()) {
        if (item.typeID == kMaterialType && item.subTypeID == kMagicCrystal) count += item.count.value_or(1);
    }
    return count;
}

// Adds to the visit's two sums, so it may run only once per visit. A bag with 3 common and 4 basic
// crystals of the first tier gives 3 for potions and 4 others.
void CampaignTown::countCrystals(TownVisit& visit) const {
    const Item forPotions = craftNewItem(kMaterialType, kMagicCrystal, kCommon, kFirstTier);
    for (const Item& item : bagItems()) {
        if (item.typeID != kMaterialType || item.subTypeID != kMagicCrystal) continue;
        (isSameKind(item, forPotions) ? visit.crystalsForPotions : visit.otherCrystals) += item.count.value_or(1);
    }
}

int CampaignTown::healingPotionsInTheBag() const {
    int count = 0;
    for (const Item& item : bagItems()) {
        if (isHealthPotion(item)) count += item.count.value_or(1);
    }
    return count;
}

// A snapshot by value, so callers fetch it anew after each change. Tabs and slots are numbered
// from 1, and empty slots are skipped.
std::vector<Item> CampaignTown::bagItems() const {
    std::vector<Item> items;
    const Bag bag(game_.state, game_.state.globalData.bagTabCount);
    for (int tab = 1; tab <= game_.state.globalData.bagTabCount; ++tab) {
        const SlotRange range = bag.tab(tab);
        for (int slot = 1; slot <= range.size(); ++slot) {
            if (std::optional<Item> item = range.itemAt(slot)) items.push_back(std::move(*item));
        }
    }
    return items;
}

}  // namespace drunvald
